/*
 * Makes hidden files beside a target, named "." + name + "." + kind + "<pid>-<attempt>". A
 * process-wide list holds each temporary not yet committed, and a static destructor unlinks those
 * left when the process exits. commit closes the file, renames it over the target and takes it off
 * the list; discard closes and unlinks it. namedBeside lists the existing names of one kind with
 * the pid that made them, for replacementSet's recovery.
 */
#include "output/temporaryFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "output/writtenFiles.h"

namespace kelva {

namespace {

// Temporaries not yet committed. A fatal report ends the process through
// exit, which skips the destructors of the open files but runs this one.
struct temporaryList {
    // Added by removeAtExit, taken out by keepAtExit.
    std::vector<std::string> paths;
    ~temporaryList() {
        for (const std::string& p : paths) ::unlink(p.c_str());
    }
};

temporaryList& liveTemporaries() {
    // A function-local static, destroyed at exit after its first use, when it unlinks what
    // remains.
    static temporaryList list;
    return list;
}

std::pair<std::string, std::string> folderAndName(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    // A name with no slash lies in "."; for "/x" the folder is "", and nameBeside still gives
    // "/.x…".
    if (slash == std::string::npos) return {".", path};
    return {path.substr(0, slash), path.substr(slash + 1)};
}

// The hidden prefix of every name beside target of this kind. The target's
// name is cut to leave room for the suffix within the longest name a file
// system allows.
std::string prefixOf(const std::string& name, const std::string& kind) {
    // For "data.txt" and kind "part" this is ".data.txt.part"; nameBeside then adds, for example,
    // "1234-0".
    return "." + name.substr(0, 200) + "." + kind;
}

// The owner of "<pid>-<attempt>", or -1 when rest is not of that form.
long ownerOf(const std::string& rest) {
    const std::size_t dash = rest.find('-');
    const auto digits = [](const std::string& s) {
        // Under 12 digits the number fits in a long. strtol stops at the dash, so "1234-7" gives
        // 1234 and "12a-3" gives -1.
        return !s.empty() && s.size() < 12 && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (dash == std::string::npos || !digits(rest.substr(0, dash)) || !digits(rest.substr(dash + 1))) return -1;
    return std::strtol(rest.c_str(), nullptr, 10);
}

}  // namespace

std::string temporaryFile::nameBeside(const std::string& target, const std::string& kind, int attempt) {
    const auto [folder, name] = folderAndName(target);
    return folder + "/" + prefixOf(name, kind) + std::to_string(::getpid()) + "-" + std::to_string(attempt);
}

std::vector<temporaryFile::besideName> temporaryFile::namedBeside(const std::string& target, const std::string& kind) {
    const auto [folder, name] = folderAndName(target);
    const std::string prefix = prefixOf(name, kind);
    std::vector<besideName> found;
    DIR* dir = ::opendir(folder.c_str());
    // A folder that cannot be opened gives an empty list.
    if (dir == nullptr) return found;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string entryName = entry->d_name;
        if (entryName.compare(0, prefix.size(), prefix) != 0) continue;
        const long owner = ownerOf(entryName.substr(prefix.size()));
        if (owner >= 0) found.push_back({folder + "/" + entryName, owner});
    }
    ::closedir(dir);
    return found;
}

void temporaryFile::removeAtExit(const std::string& path) { liveTemporaries().paths.push_back(path); }

void temporaryFile::keepAtExit(const std::string& path) {
    std::vector<std::string>& paths = liveTemporaries().paths;
    const auto at = std::find(paths.begin(), paths.end(), path);
    if (at != paths.end()) paths.erase(at);
}

temporaryFile::temporaryFile(std::string target) : m_target(std::move(target)) {
    m_path = makeBeside(m_target, "part", [this](const std::string& name) {
        // O_EXCL and O_NOFOLLOW make the open fail rather than reuse a file or link already under
        // that name; 0666 is narrowed by the umask.
        m_fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        return m_fd >= 0;
    });
    // An empty path means no file was made; the error is taken from errno.
    if (m_path.empty()) {
        m_error = errno;
        return;
    }
    // Registered, so a fatal exit still removes it.
    removeAtExit(m_path);
}

temporaryFile::~temporaryFile() { discard(); }

// The source is left with an empty path and fd -1, so its destructor does nothing.
temporaryFile::temporaryFile(temporaryFile&& other) noexcept
    : m_target(std::move(other.m_target)),
      m_path(std::exchange(other.m_path, std::string())),
      m_fd(std::exchange(other.m_fd, -1)),
      m_error(other.m_error) {}

temporaryFile& temporaryFile::operator=(temporaryFile&& other) noexcept {
    if (this != &other) {
        discard();
        m_target = std::move(other.m_target);
        m_path = std::exchange(other.m_path, std::string());
        m_fd = std::exchange(other.m_fd, -1);
        m_error = other.m_error;
    }
    return *this;
}

int temporaryFile::closeFile() {
    // Closing twice is harmless: the second call returns 0.
    if (m_fd < 0) return 0;
    const int result = ::close(m_fd);
    m_fd = -1;
    return result == 0 ? 0 : errno;
}

int temporaryFile::commit() {
    int error = closeFile();
    // The rename runs only after the close succeeded.
    if (error == 0 && std::rename(m_path.c_str(), m_target.c_str()) != 0) error = errno;
    if (error != 0) {
        discard();
        return error;
    }
    writtenFiles::note(m_target);
    // The path now names the target, so it leaves the exit list without being unlinked.
    release();
    return 0;
}

void temporaryFile::discard() noexcept {
    closeFile();
    if (m_path.empty()) return;
    ::unlink(m_path.c_str());
    release();
}

void temporaryFile::release() noexcept {
    // Leaves the file on disk; only ownership ends.
    keepAtExit(m_path);
    m_path.clear();
}

}  // namespace kelva
