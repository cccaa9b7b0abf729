/*
 * Records the file replacements of a cleaning in cleaning.journal inside the folder, so a cleaning
 * cut short can be completed by a later run. write creates the journal exclusively, then syncs
 * both the file and the folder. finish removes a journal that is incomplete, since it dates from
 * before any replacement. A complete journal is replayed entry by entry: the original or its tmp_
 * copy must match the listed size and checksum, and the copy is renamed into place when needed.
 * The journal is removed only once every entry is satisfied.
 */
#include "results/cleaningJournal.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "results/checksum.h"

namespace kelva {

namespace {

namespace fs = std::filesystem;

const char* const header = "kelvaPost cleaning journal 1";
const char* const footer = "end";

std::string compose(const std::vector<cleaningJournal::entry>& entries) {
    std::ostringstream text;
    text << header << "\n";
    for (const auto& e : entries)
        text << e.originalSize << " " << e.repairedSize << " " << std::hex << e.checksum << std::dec << " " << e.name
             << "\n";
    text << footer << "\n";
    return text.str();
}

bool writeAll(int fd, const std::string& text) {
    const char* at = text.data();
    std::size_t left = text.size();
    // write may store fewer bytes than asked, so the call loops; an interrupted call is retried,
    // and a return of zero counts as failure.
    while (left > 0) {
        const ssize_t n = ::write(fd, at, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        at += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

// The folder's own entry of the journal must reach the disk before any rename does.
void syncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// The entries of a complete journal; false for one cut short or not a journal.
bool parse(const std::string& path, std::vector<cleaningJournal::entry>& entries) {
    std::ifstream in(path, std::ios::binary);
    std::string line;
    if (!std::getline(in, line) || line != header) return false;
    while (std::getline(in, line)) {
        // The footer line makes a journal complete: one cut short before it parses as false.
        if (line == footer) return true;
        std::istringstream fields(line);
        cleaningJournal::entry e;
        if (!(fields >> e.originalSize >> e.repairedSize >> std::hex >> e.checksum >> std::dec)) return false;
        // Skips the single space before the name, which is the rest of the line and may contain
        // spaces. A name with a slash rejects the journal, so every entry names a file directly
        // inside the folder.
        fields.get();
        std::getline(fields, e.name);
        if (e.name.empty() || e.name.find('/') != std::string::npos) return false;
        entries.push_back(e);
    }
    return false;
}

bool holdsCopy(const std::string& path, const cleaningJournal::entry& e) {
    std::error_code ec;
    // symlink_status keeps a symlink from counting as the copy, and the size is compared first so
    // a file of the wrong size is not read in full.
    if (!fs::is_regular_file(fs::symlink_status(path, ec)) || fs::file_size(path, ec) != e.repairedSize || ec)
        return false;
    std::uint64_t sum = 0;
    return checksum::ofFile(path, sum) && sum == e.checksum;
}

}  // namespace

std::string cleaningJournal::pathIn(const std::string& folder) { return folder + "/cleaning.journal"; }

bool cleaningJournal::write(const std::string& folder, const std::vector<entry>& entries, std::string& reason) {
    const std::string path = pathIn(folder);
    // O_EXCL makes creation fail when a journal is already present, so an existing one is never
    // overwritten; O_NOFOLLOW refuses a symlink in its place.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        reason = "could not create the journal " + path + ": " + std::strerror(errno);
        return false;
    }
    const bool written = writeAll(fd, compose(entries)) && ::fsync(fd) == 0;
    // errno is saved before close, which may change it.
    const int error = errno;
    ::close(fd);
    if (!written) {
        // A journal that could not be written in full is removed.
        std::remove(path.c_str());
        reason = "could not write the journal " + path + ": " + std::strerror(error);
        return false;
    }
    syncFolder(folder);
    return true;
}

cleaningJournal::outcome cleaningJournal::finish(const std::string& folder) {
    const std::string path = pathIn(folder);
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(path, ec))) return outcome::none;
    std::vector<entry> entries;
    if (!parse(path, entries)) {
        // An unparsable journal is removed only when it is a regular file; anything else in its
        // place stops the run before any result file is touched.
        if (!fs::is_regular_file(fs::symlink_status(path, ec)) || !fs::remove(path, ec)) {
            std::cout << "FATAL ERROR: " << path << " is in the way of the cleaning's journal; no result file was "
                      << "changed." << std::endl;
            return outcome::failed;
        }
        std::cout << "WARNING: Removed " << path
                  << ", the journal of a cleaning interrupted before it replaced any file." << std::endl;
        return outcome::none;
    }
    std::cout << "Finishing the interrupted cleaning recorded in " << path << " ..." << std::endl;
    for (const entry& e : entries) {
        const std::string original = folder + "/" + e.name;
        const std::string copy = folder + "/tmp_" + e.name;
        // An original that already matches was replaced before the interruption; otherwise the
        // tmp_ copy must match and is renamed over the original.
        if (holdsCopy(original, e)) continue;
        if (holdsCopy(copy, e) && std::rename(copy.c_str(), original.c_str()) == 0) continue;
        std::cout << "FATAL ERROR: Could not finish the interrupted cleaning recorded in " << path << ": neither "
                  << original << " nor " << copy
                  << " holds the repaired copy it lists. The journal is kept; no further file was changed."
                  << std::endl;
        return outcome::failed;
    }
    // The journal is removed only after every entry holds its repaired copy.
    fs::remove(path, ec);
    return outcome::finished;
}

}  // namespace kelva
