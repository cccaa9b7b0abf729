/*
 * Implements the helpers the fuzz targets share. Fatal reports of the library become a thrown
 * processEnd, one temporary scratch folder is made per process and removed at exit, and files are
 * written whole and compared byte for byte. A fuzz input is cut into sections, and causalKeep
 * rebuilds the causality rule of time files so that a target can compare the library's choice of
 * records with it. freshFolder and freshResultsFolder empty their folder on every call, so callers
 * write their files after calling them.
 */
#include "fuzzSupport.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <limits>
#include <sstream>

#include "input/printer.h"
#include "results/timeTolerance.h"

namespace kelva::fuzz {

namespace fs = std::filesystem;

namespace {

// Throwing instead of exiting lets the target catch the exit code and check it, and keeps the
// process alive for the next input.
void throwProcessEnd(int code) { throw processEnd{code}; }

std::string makeScratchFolder() {
    std::string pattern = (fs::temp_directory_path() / "kelvaFuzz.XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place with a unique suffix and creates the folder; every
    // target depends on it, so failure aborts.
    if (mkdtemp(pattern.data()) == nullptr) {
        std::perror("mkdtemp");
        std::abort();
    }
    return pattern;
}

}  // namespace

void surviveFatalReports() { printer::setExitHandler(throwProcessEnd); }

const std::string& scratchFolder() {
    // Never destroyed, so that the removal at exit still knows the path.
    static const std::string* folder = [] {
        auto* path = new std::string(makeScratchFolder());
        // Calling scratchFolder here returns the already initialised pointer, and the error code
        // keeps a failed removal from throwing during exit.
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(scratchFolder(), ec);
        });
        return path;
    }();
    return *folder;
}

std::string freshFolder(const std::string& path) {
    std::error_code ec;
    fs::remove_all(path, ec);
    fs::create_directories(path);
    return path;
}

void writeFile(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    require(static_cast<bool>(out), "could not write the scratch file " + path);
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool fileExists(const std::string& path) {
    std::error_code ec;
    // symlink_status does not follow a link, so a link counts as present even when its target is
    // missing.
    return fs::symlink_status(path, ec).type() != fs::file_type::not_found;
}

std::vector<std::string> sections(std::string_view text, std::size_t count) {
    static constexpr std::string_view separator = "#--\n";
    std::vector<std::string> parts;
    std::size_t start = 0;
    // Stopping at count - 1 parts leaves any further separators inside the last part:
    // "a#--\nb#--\nc" with count 2 gives "a" and "b#--\nc".
    while (parts.size() + 1 < count) {
        const std::size_t at = text.find(separator, start);
        if (at == std::string_view::npos) break;
        parts.emplace_back(text.substr(start, at - start));
        start = at + separator.size();
    }
    parts.emplace_back(text.substr(std::min(start, text.size())));
    // Pads missing parts with empty strings: "a" with count 3 gives "a", "", "".
    parts.resize(count);
    return parts;
}

std::vector<std::string> inputSections(const std::uint8_t* data, std::size_t size, std::size_t count) {
    return sections(std::string(reinterpret_cast<const char*>(data), size), count);
}

std::istringstream controlLine(const std::string& line, bool& binary) {
    std::istringstream in(line);
    std::string format;
    in >> format;
    // An empty line gives an empty word, which also selects binary.
    binary = format != "t";
    return in;
}

std::string oneCableCase(bool binary, const std::string& numerics, const std::string& others) {
    return std::string("dimensionNumber = 3\nprint.format = ") + (binary ? "binary" : "ascii") + "\nprint.mode = 0\n" +
           numerics +
           "cable1.startVertex = 1\ncable1.endVertex = 2\ncable1.length = 100\ncable1.mesh.N = 1\n"
           "cable1.typeNumber = 1\ncableType1.gamma0 = 10\ncableType1.rho = 7850\ncableType1.diameter = 0.1\n"
           "cableType1.materialModel.type = biLinear\ncableType1.materialModel.EA = 1e6\n" +
           others;
}

std::string freshResultsFolder(const std::string& caseText) {
    const std::string folder = freshFolder(scratchFolder() + "/results");
    writeFile(folder + "/setup.txt", caseText);
    return folder;
}

void writeAll(const std::vector<storedFile>& files) {
    for (const storedFile& f : files) writeFile(f.path, f.original);
}

bool unchanged(const std::vector<storedFile>& files) {
    return std::all_of(files.begin(), files.end(), [](const storedFile& f) { return readFile(f.path) == f.original; });
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}

bool isBlank(const std::string& line) {
    return std::all_of(line.begin(), line.end(), [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
}

std::vector<bool> causalKeep(const std::string& timeFile) {
    std::vector<double> T;
    for (const std::string& line : linesOf(timeFile)) {
        if (isBlank(line)) continue;
        std::istringstream in(line);
        double t = 0.0;
        T.push_back(in >> t ? t : std::numeric_limits<double>::infinity());
    }
    const timeTolerance tolerance(T);
    std::vector<bool> keep(T.size(), false);
    for (std::size_t s = 0; s < T.size();) {
        std::size_t j = s;
        // The scan runs over all later records, not only adjacent ones: times 0, 1, 0 give s = 0
        // matching i = 2, so only record 2 is kept and record 1 is dropped; times 0, 1, 1, 2 keep
        // records 0, 2 and 3.
        for (std::size_t i = s; i < T.size(); ++i)
            if (std::fabs(T[i] - T[s]) < tolerance.at(T[s]) || T[i] == T[s]) j = i;
        keep[j] = true;
        // j is never below s, so the walk always advances.
        s = j + 1;
    }
    return keep;
}

std::string keptTimeLines(const std::string& timeFile, const std::vector<bool>& keep) {
    std::string out;
    std::size_t record = 0;
    for (const std::string& line : linesOf(timeFile)) {
        if (isBlank(line)) continue;
        // record counts only non-blank lines, matching the indices of causalKeep; the size check
        // covers a keep shorter than the file.
        if (record < keep.size() && keep[record]) out += line + "\n";
        ++record;
    }
    return out;
}

std::string keptLines(const std::string& file, const std::vector<bool>& keep) {
    std::istringstream in(file);
    std::string out;
    std::string line;
    // Unlike keptTimeLines, blank lines count here, and reading stops after keep.size() lines.
    for (std::size_t i = 0; i < keep.size() && std::getline(in, line); ++i)
        if (keep[i]) out += line + "\n";
    return out;
}

void require(bool holds, const std::string& what) {
    if (holds) return;
    // The message reaches stderr before abort, which libFuzzer reports as a crash and saves the
    // input for.
    std::cerr << "\nFUZZ CHECK FAILED: " << what << std::endl;
    std::abort();
}

}  // namespace kelva::fuzz
