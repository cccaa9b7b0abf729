/*
 * Classifies what stands at a path using stat, which follows links, and turns anything but a
 * regular file into a fatal message. problem returns "" for a regular file, "the file is missing"
 * for ENOENT, the strerror text for any other stat failure, and otherwise a phrase built from
 * kindOf. The two require variants differ only in whether a missing file passes.
 */
#include "results/storedFile.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "input/printer.h"

namespace kelva {

namespace {

std::string kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

[[noreturn]] void report(const std::string& path, const std::string& problem) {
    printer::fatalMessage("FATAL ERROR: Could not read " + path + ": " + problem + ".");
}

}  // namespace

std::string storedFile::problem(const std::string& path) {
    struct stat status {};
    // Followed through links: a link to a regular file is read as that file.
    if (::stat(path.c_str(), &status) != 0)
        return errno == ENOENT ? "the file is missing" : std::string(std::strerror(errno));
    if (S_ISREG(status.st_mode)) return "";
    const std::string kind = kindOf(status.st_mode);
    // Avoids repeating the phrase: a FIFO gives "it is a FIFO, not a regular file", while a kind
    // kindOf does not name gives just "it is not a regular file".
    return "it is " + kind + (kind == "not a regular file" ? "" : ", not a regular file");
}

void storedFile::requireRegularOrMissing(const std::string& path) {
    const std::string found = problem(path);
    // Compares against the exact text that problem returns for ENOENT.
    if (!found.empty() && found != "the file is missing") report(path, found);
}

void storedFile::require(const std::string& path) {
    const std::string found = problem(path);
    if (!found.empty()) report(path, found);
}

}  // namespace kelva
