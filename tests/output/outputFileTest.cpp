// Files written through a temporary that replaces the target only when whole.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include "input/printer.h"
#include "output/outputFile.h"
#include "support/testSupport.h"

namespace kelva {
namespace {

using namespace test;
namespace fs = std::filesystem;

// Collects the bare name of each entry in the folder and sorts them. A test can then compare the
// whole folder with an expected list, and any leftover temporary shows up as an extra name.
std::vector<std::string> namesIn(const tempFolder& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir.path())) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// The target name is a symbolic link to another file. After the write, a regular file holds the
// new bytes under that name, the linked file still holds its old bytes, and no temporary remains
// beside them.
TEST(outputFile, aLinkUnderTheTargetNameIsReplacedNotWrittenThrough) {
    tempFolder dir;
    writeText(dir.file("victim"), "kept");
    fs::create_symlink(dir.file("victim"), dir.file("table.dat"));
    outputFile::write(dir.file("table.dat"), [](std::ostream& out) { out << "new"; });
    EXPECT_EQ(readText(dir.file("victim")), "kept");
    EXPECT_FALSE(fs::is_symlink(dir.file("table.dat")));
    EXPECT_EQ(readText(dir.file("table.dat")), "new");
    EXPECT_EQ(namesIn(dir), (std::vector<std::string>{"table.dat", "victim"}));
}

// Until a commit, readers of the target still see the earlier bytes. An outputFile that leaves
// scope uncommitted keeps those bytes and removes its temporary, so the target is the only entry
// left.
TEST(outputFile, targetIsUntouchedUntilCommitAndWhenNeverCommitted) {
    tempFolder dir;
    writeText(dir.file("table.dat"), "old");
    {
        outputFile file(dir.file("table.dat"));
        file.stream() << "half";
        EXPECT_EQ(readText(dir.file("table.dat")), "old");
    }
    EXPECT_EQ(readText(dir.file("table.dat")), "old");
    EXPECT_EQ(namesIn(dir), std::vector<std::string>{"table.dat"});
}

// A fatal report ends the process without unwinding; its temporaries go anyway.
TEST(outputFile, fatalReportLeavesNoTemporary) {
    tempFolder dir;
    // The fatal report ends the process, so it runs in a child. The parent then checks the exit
    // code and that the folder holds nothing.
    const runResult result = runInChild([&] {
        outputFile file(dir.file("table.dat"));
        file.stream() << "half";
        printer::fatalMessage("FATAL ERROR: stop");
    });
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(namesIn(dir).empty());
}

TEST(outputFile, failuresEndTheRunNamingTheTarget) {
    tempFolder dir;
    fs::create_directory(dir.file("folder"));
    // A folder under the target name makes the write fail. The child ends with code 1 and a
    // message naming the target and the system's error text, and no temporary is left beside the
    // folder.
    const runResult taken = runInChild([&] { outputFile::write(dir.file("folder"), [](std::ostream& out) { out << 1; }); });
    EXPECT_EQ(taken.exitCode, 1);
    EXPECT_EQ(taken.output, "FATAL ERROR: Could not write " + dir.file("folder") + ": Is a directory\n");
    EXPECT_EQ(namesIn(dir), std::vector<std::string>{"folder"});
    // A target whose folder does not exist already fails when the outputFile is constructed,
    // before anything is written.
    const runResult missing = runInChild([&] { outputFile file(dir.file("none/table.dat")); });
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(missing.output, "FATAL ERROR: Could not write " + dir.file("none/table.dat") + ": No such file or directory\n");
}

TEST(outputFile, modeFollowsTheUmask) {
    tempFolder dir;
    // 0640 is read-write for everyone with the bits of 027 taken away. Getting exactly that shows
    // the file's mode comes from the mask; the old mask is restored before any assertion.
    const mode_t old = ::umask(027);
    outputFile::write(dir.file("table.dat"), [](std::ostream& out) { out << "x"; });
    ::umask(old);
    struct stat status {};
    ASSERT_EQ(::stat(dir.file("table.dat").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0640u);
}

// Larger than the buffer: every byte arrives, in order.
TEST(outputFile, longTextArrivesWhole) {
    tempFolder dir;
    std::string text;
    // The numbers 0 to 199999 with newlines come to 1288890 bytes, far more than one buffer.
    // Because each line differs, a lost, repeated or reordered chunk breaks the equality.
    for (int i = 0; i < 200000; ++i) text += std::to_string(i) + "\n";
    outputFile::write(dir.file("table.dat"), [&](std::ostream& out) { out << text; });
    EXPECT_EQ(readText(dir.file("table.dat")), text);
}

}  // namespace
}  // namespace kelva
