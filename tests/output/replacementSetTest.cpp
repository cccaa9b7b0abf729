// Files replaced together: all targets or none get their new files, and the
// leftovers of a run are cleared by the next one.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <map>

#include "output/replacementSet.h"
#include "support/testSupport.h"

namespace kelva {
namespace {

using namespace test;
namespace fs = std::filesystem;

// Every entry of the folder with its bytes.
std::map<std::string, std::string> entriesOf(const tempFolder& dir) {
    std::map<std::string, std::string> entries;
    for (const auto& entry : fs::directory_iterator(dir.path())) entries[entry.path().filename()] = readText(entry.path());
    return entries;
}

void fill(const temporaryFile& file, const std::string& text) {
    ASSERT_EQ(file.error(), 0);
    ASSERT_EQ(::write(file.fd(), text.data(), text.size()), static_cast<ssize_t>(text.size()));
}

TEST(replacementSet, everyTargetGetsItsNewFile) {
    tempFolder dir;
    writeText(dir.file("a"), "old a");
    const replacementSet set({dir.file("a"), dir.file("b")});
    std::vector<temporaryFile> files = set.makeTemporaries();
    ASSERT_EQ(files.size(), 2u);
    fill(files[0], "new a");
    fill(files[1], "new b");
    EXPECT_EQ(entriesOf(dir).size(), 3u);  // the old a and two temporaries
    std::string failed;
    EXPECT_EQ(replacementSet::commit(files, failed), 0);
    EXPECT_EQ(entriesOf(dir), (std::map<std::string, std::string>{{"a", "new a"}, {"b", "new b"}}));
}

// The second rename fails (its temporary was taken away): the first target
// gets its earlier state back, a file or nothing.
TEST(replacementSet, aFailedRenamePutsTheEarlierTargetsBack) {
    for (const bool aExisted : {true, false}) {
        SCOPED_TRACE(aExisted ? "a existed" : "a did not exist");
        tempFolder dir;
        if (aExisted) writeText(dir.file("a"), "old a");
        writeText(dir.file("b"), "old b");
        const auto before = entriesOf(dir);
        const replacementSet set({dir.file("a"), dir.file("b")});
        std::vector<temporaryFile> files = set.makeTemporaries();
        fill(files[0], "new a");
        fill(files[1], "new b");
        ::unlink(files[1].path().c_str());
        std::string failed;
        EXPECT_EQ(replacementSet::commit(files, failed), ENOENT);
        EXPECT_EQ(failed, dir.file("b"));
        EXPECT_EQ(entriesOf(dir), before);
    }
}

// What a run killed at any point leaves beside the targets, by the names it
// uses, and what the next run's recover makes of it: the earlier targets
// back wherever the later temporary outlived an earlier one, else the
// targets as they are; no leftover stays.
TEST(replacementSet, recoverUndoesAHalfDoneReplacementAndClearsLeftovers) {
    struct killedState {
        const char* when;
        std::map<std::string, std::string> targets;  // a and b as the kill left them
        std::vector<std::string> left;               // kind and target of what stands beside them
        std::map<std::string, std::string> recovered;
    };
    const std::map<std::string, std::string> oldPair = {{"a", "old a"}, {"b", "old b"}};
    const std::vector<killedState> rows = {
        {"while writing", oldPair, {"part a", "part b"}, oldPair},
        {"between the renames", {{"a", "new a"}, {"b", "old b"}}, {"prev a", "prev b", "part b"}, oldPair},
        {"between the renames, no earlier a", {{"a", "new a"}, {"b", "old b"}}, {"none a", "prev b", "part b"},
         {{"b", "old b"}}},
        {"after the renames", {{"a", "new a"}, {"b", "new b"}}, {"prev a", "prev b"},
         {{"a", "new a"}, {"b", "new b"}}},
    };
    for (const killedState& row : rows) {
        SCOPED_TRACE(row.when);
        tempFolder dir;
        for (const auto& [name, bytes] : row.targets) writeText(dir.file(name), bytes);
        for (const std::string& left : row.left) {
            const std::string kind = left.substr(0, 4);
            const std::string target = left.substr(5);
            // Made by a process that has ended: an owner number no process has.
            const std::string name = temporaryFile::nameBeside(dir.file(target), kind, 0);
            const std::string ownPid = std::to_string(::getpid());
            const std::string other = name.substr(0, name.rfind(ownPid)) + "999999999-0";
            writeText(other, kind == "prev" ? "old " + target : "");
        }
        replacementSet({dir.file("a"), dir.file("b")}).recover();
        EXPECT_EQ(entriesOf(dir), row.recovered);
    }
}

}  // namespace
}  // namespace kelva
