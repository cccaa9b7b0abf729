// Shared pieces of the fuzz targets: surviving the fatal reports of the
// library, a scratch folder per fuzzing process, whole-file reads and writes,
// the splitting of one input into sections, and the checks whose failure
// libFuzzer reports as a crash.
#pragma once

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace kelva::fuzz {

// Thrown instead of ending the process when the library makes a fatal report.
struct processEnd {
    int code;
};

// Makes every fatal report throw processEnd (once per process).
void surviveFatalReports();

// The libFuzzer initialisation of a target that needs nothing beyond
// surviving the fatal reports.
#define KELVA_FUZZ_SURVIVE_FATAL_REPORTS()                  \
    extern "C" int LLVMFuzzerInitialize(int*, char***) { \
        ::kelva::fuzz::surviveFatalReports();            \
        return 0;                                        \
    }

// A folder of this process under the system temp directory, removed at exit.
const std::string& scratchFolder();

// Empties a folder (created when missing) and returns its path.
std::string freshFolder(const std::string& path);

void writeFile(const std::string& path, std::string_view bytes);
std::string readFile(const std::string& path);
bool fileExists(const std::string& path);

// The parts of text between the separators "#--\n" (anywhere, so that a
// binary part needs no line end before the next one), at most count of them;
// missing parts are empty.
std::vector<std::string> sections(std::string_view text, std::size_t count);

// The sections of a fuzz input (see sections).
std::vector<std::string> inputSections(const std::uint8_t* data, std::size_t size, std::size_t count);

// A control line whose first word picks the result format ("t": text, any
// other: binary); the stream is left after that word.
std::istringstream controlLine(const std::string& line, bool& binary);

// A case of one cable "cable1" of type 1 (100 m, one element, bi-linear, from
// vertex 1 to vertex 2) in three dimensions, its results stored in binary or
// text form; numerics holds the lines before the cable's, others those after.
std::string oneCableCase(bool binary, const std::string& numerics, const std::string& others = "");

// A file of a results folder and the bytes it was written with.
struct storedFile {
    std::string path;
    std::string original;
};

// An emptied results folder of this process holding setup.txt with caseText;
// returns its path.
std::string freshResultsFolder(const std::string& caseText);

// Writes every file with its original bytes.
void writeAll(const std::vector<storedFile>& files);

// True when every file still holds its original bytes.
bool unchanged(const std::vector<storedFile>& files);

// The lines of a text, as std::getline splits them.
std::vector<std::string> linesOf(const std::string& text);

// A line of white space only: no record of a time file.
bool isBlank(const std::string& line);

// The causality rule of time files written out directly: blank lines hold no
// record; from every record s on, keep the last record whose time is the same
// stored time as that of record s, and go on after it. A line without a
// number matches no other line.
std::vector<bool> causalKeep(const std::string& timeFile);

// The lines of a time file whose records are kept (blank lines dropped), each
// ended by a line feed.
std::string keptTimeLines(const std::string& timeFile, const std::vector<bool>& keep);

// The kept lines, each ended by a line feed.
std::string keptLines(const std::string& file, const std::vector<bool>& keep);

// Reports the broken property and aborts, so that libFuzzer records the input.
void require(bool holds, const std::string& what);

}  // namespace kelva::fuzz
