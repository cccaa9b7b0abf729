#include "results/folderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <sstream>
#include <thread>

#include "input/printer.h"

namespace kelva {

namespace {

// Often enough that a waiting run starts soon after the other one ends.
constexpr auto retryInterval = std::chrono::milliseconds(20);

[[noreturn]] void reportHeld(const std::string& folder, double waitSeconds) {
    std::ostringstream text;
    text << "FATAL ERROR: Another run of kelvaPost holds the results folder " << folder << "; gave up after waiting "
         << waitSeconds << " s for it. Run again once that run has ended.";
    printer::fatalMessage(text.str());
}

}  // namespace

folderLock::folderLock(const std::string& folder, kind k, double waitSeconds) {
    m_fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_fd < 0) return;
    const int operation = (k == kind::exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(waitSeconds);
    while (::flock(m_fd, operation) != 0) {
        const int error = errno;
        if (error == EINTR) continue;
        if (error != EWOULDBLOCK || std::chrono::steady_clock::now() >= deadline) {
            ::close(m_fd);
            m_fd = -1;
            // A file system without locks cannot serialise anything; only a held lock stops the run.
            if (error != EWOULDBLOCK) return;
            reportHeld(folder, waitSeconds);
        }
        std::this_thread::sleep_for(retryInterval);
    }
}

folderLock::~folderLock() {
    if (m_fd >= 0) ::close(m_fd);
}

}  // namespace kelva
