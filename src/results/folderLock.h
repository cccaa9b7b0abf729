// An advisory lock on a results folder, held for the whole of one command:
// -clean holds it alone, the reading commands share it, so that no cleaning
// rewrites a file another run is reading or cleaning. It is a flock on the
// folder itself, opened for reading only, so that read-only folders (archives)
// can be locked too; it binds only programs that ask for it (every run of
// kelvaPost does), and it goes with the process. A run that cannot get the
// lock within the wait bound stops with a message naming the folder.
#pragma once

#include <string>

namespace kelva {

class folderLock {
public:
    enum class kind { shared, exclusive };
    // How long a run waits for a lock another run holds.
    static constexpr double defaultWaitSeconds = 10.0;

    // Waits at most waitSeconds for the lock, then ends the run with exit
    // code 1. A folder that cannot be opened is not locked: the command
    // reports what is missing itself.
    folderLock(const std::string& folder, kind k, double waitSeconds = defaultWaitSeconds);
    ~folderLock();
    folderLock(const folderLock&) = delete;
    folderLock& operator=(const folderLock&) = delete;

    bool held() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

}  // namespace kelva
