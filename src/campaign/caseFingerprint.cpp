/*
 * Builds the text that a case's stored partial results are compared against to decide whether they
 * must be made again. of writes the program version, the absolute folder, the option text, and one
 * size-and-time line for each regular file directly in the folder. namedFiles adds a checksum line
 * for the value of every option whose value is a FILE; these options are found through
 * runOptions::shaping.
 */
#include "campaign/caseFingerprint.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <sys/stat.h>
#include <vector>

#include "campaign/campaignFile.h"
#include "options/optionSpelling.h"
#include "options/runOptions.h"
#include "results/checksum.h"
#include "results/storedFile.h"

namespace kelva {

namespace {

namespace fs = std::filesystem;

// Size and modification time in nanoseconds; a copy or a rewrite of the
// records changes at least one of them.
std::string stamp(const fs::path& file) {
    struct stat info {};
    // A file that disappears or cannot be stat'ed still gets a line, marked unreadable instead of
    // carrying a size and time.
    if (::stat(file.c_str(), &info) != 0) return "unreadable";
    std::ostringstream out;
    out << info.st_size << ' ' << info.st_mtim.tv_sec << '.' << info.st_mtim.tv_nsec;
    return out.str();
}

// The option takes a file as its value, as its help line says.
bool namesFile(const std::string& argument) {
    for (const optionSpelling& o : runOptions::shaping())
        if ((argument == o.name || (*o.alias != '\0' && argument == o.alias)) && std::string(o.value) == "FILE")
            return true;
    return false;
}

}  // namespace

std::string caseFingerprint::namedFiles(const std::vector<std::string>& arguments) {
    std::ostringstream out;
    // The loop stops at i + 1 < size, so a FILE option given last, with no value after it, is
    // never looked up.
    for (std::size_t i = 0; i + 1 < arguments.size(); ++i) {
        if (!namesFile(arguments[i])) continue;
        const std::string& path = arguments[i + 1];
        std::uint64_t sum = 0;
        out << "\nnamed " << arguments[i] << ' ' << path << ' ';
        if (storedFile::problem(path).empty() && checksum::ofFile(path, sum))
            out << std::hex << sum << std::dec;
        else
            out << "unreadable";
    }
    return out.str();
}

std::string caseFingerprint::of(const campaignCase& c, const std::string& options) {
    // The path is absolute and normalized, so "./x/../case1" and "case1" from the same working
    // directory give the same folder line.
    const fs::path folder = fs::absolute(c.folder).lexically_normal();
    std::vector<std::string> names;
    std::error_code error;
    // Because the error code is passed, a folder that cannot be listed yields no file lines
    // instead of throwing.
    for (const fs::directory_entry& e : fs::directory_iterator(folder, error))
        if (e.is_regular_file(error)) names.push_back(e.path().filename().string());
    // The names are sorted so that the order in which the directory lists them cannot change the
    // fingerprint.
    std::sort(names.begin(), names.end());
    std::ostringstream out;
    out << "program kelvaPost " << KELVA_VERSION << "\nfolder " << folder.string() << "\noptions" << options << "\n";
    for (const std::string& name : names) out << "file " << name << ' ' << stamp(folder / name) << "\n";
    return out.str();
}

}  // namespace kelva
