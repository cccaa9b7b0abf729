// The advisory lock of a results folder: cleaning alone, reading together, and
// a run that cannot get the lock stops after its wait bound.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>

#include "results/folderLock.h"
#include "support/testSupport.h"

namespace kelva {
namespace {

using test::runInChild;
using test::tempFolder;

// A lock held by this process on the folder, as another run would hold it.
class heldByOtherRun {
public:
    heldByOtherRun(const std::string& folder, int operation) : m_fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY)) {
        EXPECT_EQ(::flock(m_fd, operation | LOCK_NB), 0);
    }
    ~heldByOtherRun() { ::close(m_fd); }
    heldByOtherRun(const heldByOtherRun&) = delete;
    heldByOtherRun& operator=(const heldByOtherRun&) = delete;

private:
    int m_fd;
};

// Takes the lock in a child process with a short bound; its exit code and output.
test::runResult lockInChild(const std::string& folder, folderLock::kind k) {
    return runInChild([&] {
        const folderLock lock(folder, k, 0.3);
        if (!lock.held()) std::exit(3);
    });
}

TEST(folderLock, cleaningAloneReadingTogether) {
    struct lockCase {
        const char* name;
        int held;  // by the other run
        folderLock::kind wanted;
        bool granted;
    };
    const std::vector<lockCase> cases = {
        {"reader beside a reader", LOCK_SH, folderLock::kind::shared, true},
        {"cleaning beside a reader", LOCK_SH, folderLock::kind::exclusive, false},
        {"reader beside a cleaning", LOCK_EX, folderLock::kind::shared, false},
        {"cleaning beside a cleaning", LOCK_EX, folderLock::kind::exclusive, false},
    };
    for (const lockCase& c : cases) {
        SCOPED_TRACE(c.name);
        tempFolder folder;
        const heldByOtherRun other(folder.str(), c.held);
        const auto start = std::chrono::steady_clock::now();
        const test::runResult run = lockInChild(folder.str(), c.wanted);
        const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (c.granted) {
            EXPECT_EQ(run.exitCode, 0) << run.output;
            EXPECT_EQ(run.output, "");
        } else {
            EXPECT_EQ(run.exitCode, 1);
            EXPECT_EQ(run.output, "FATAL ERROR: Another run of kelvaPost holds the results folder " + folder.str() +
                                      "; gave up after waiting 0.3 s for it. Run again once that run has ended.\n");
            EXPECT_GE(waited, 0.3);
        }
    }
}

// Needs no write access: an archived folder that nobody may write is locked too.
TEST(folderLock, readOnlyFolderIsLocked) {
    tempFolder folder;
    std::filesystem::permissions(folder.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    {
        const folderLock lock(folder.str(), folderLock::kind::exclusive, 0.3);
        EXPECT_TRUE(lock.held());
        EXPECT_EQ(lockInChild(folder.str(), folderLock::kind::shared).exitCode, 1);
    }
    // Released with the lock object.
    EXPECT_EQ(lockInChild(folder.str(), folderLock::kind::exclusive).exitCode, 0);
    std::filesystem::permissions(folder.path(), std::filesystem::perms::owner_all);
}

}  // namespace
}  // namespace kelva
