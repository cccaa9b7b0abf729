// A new file that will take the place of a target: created beside it, hidden
// and named after it (".<name>.part<pid>-<n>", so that a leftover of a killed
// run says what it was), exclusively and without following a link, so that it
// is never a file that was already there. Its descriptor serves a writer that
// writes itself; a library that opens files by name (HDF5) is given path()
// after the descriptor is closed. The file takes the target's place by
// rename, which replaces a link or another non-regular file standing there
// instead of writing through it or waiting on it.
//
// A temporary that is never committed is removed: by the destructor, and for
// a run that ends through a fatal report (which ends the process without
// unwinding) when the process exits.
#pragma once

#include <cerrno>
#include <string>
#include <vector>

namespace kelva {

class temporaryFile {
public:
    // Creates the temporary; error() tells when it could not be.
    explicit temporaryFile(std::string target);
    ~temporaryFile();
    temporaryFile(temporaryFile&& other) noexcept;
    temporaryFile& operator=(temporaryFile&& other) noexcept;
    temporaryFile(const temporaryFile&) = delete;
    temporaryFile& operator=(const temporaryFile&) = delete;

    // errno of the creation, 0 when the temporary exists.
    int error() const { return m_error; }
    const std::string& path() const { return m_path; }
    const std::string& target() const { return m_target; }
    // Open for writing until closeFile(); -1 after.
    int fd() const { return m_fd; }

    // Closes the descriptor: 0 or the errno of a close that failed.
    int closeFile();
    // Closes and renames the temporary over the target: 0 or the errno of the
    // step that failed, the temporary then removed and the target as it was.
    int commit();
    // Closes and removes the temporary, if it is still there.
    void discard() noexcept;
    // The temporary was put in place by someone else (a replacementSet):
    // nothing is left to remove.
    void release() noexcept;

    // A name beside target of the given kind ("part" for temporaries) that
    // tells the target, the process and an attempt number.
    static std::string nameBeside(const std::string& target, const std::string& kind, int attempt);
    // Files beside target named by nameBeside with this kind by any process:
    // the leftovers of earlier runs, and the files of this one.
    struct besideName {
        std::string path;
        long owner;  // the process that made it
    };
    static std::vector<besideName> namedBeside(const std::string& target, const std::string& kind);
    // Runs make for nameBeside(target, kind, 0), 1, ... while it fails with
    // EEXIST; the name made, or empty with errno set.
    template <class Make>
    static std::string makeBeside(const std::string& target, const std::string& kind, Make&& make);

private:
    // Registers a path to be removed when the process exits, and forgets it again.
    static void removeAtExit(const std::string& path);
    static void keepAtExit(const std::string& path);

    std::string m_target;
    std::string m_path;
    int m_fd = -1;
    int m_error = 0;
};

template <class Make>
std::string temporaryFile::makeBeside(const std::string& target, const std::string& kind, Make&& make) {
    // A name already taken (a leftover, a file of another run) is never reused.
    for (int attempt = 0; attempt <= 1000; ++attempt) {
        std::string name = nameBeside(target, kind, attempt);
        if (make(name)) return name;
        if (errno != EEXIST) return {};
    }
    return {};
}

}  // namespace kelva
