// The pair cables.h5 and cables.xmf is replaced whole or not at all: a run
// that is killed (in a step or between the two renames), stopped by a fatal
// report, or that cannot write (a read-only file or folder, a full disk)
// leaves the earlier pair byte for byte, or none, and the next run clears
// what it left; links and FIFOs at the names are replaced, never written
// through or waited on; folders at the names are refused before any work.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "support/commandCase.h"
#include "support/addressSanitizer.h"

namespace kelva {
namespace {

using namespace test;
namespace fs = std::filesystem;

// Three stored times of one cable, in text so that a record can be cut short.
resultsFolder threeTimes() {
    resultsFolder f;
    f.binary = false;
    f.times = {0.0, 1.0, 2.0};
    f.modal = strainPerRecord(f, {0.01, 0.02, 0.03});
    return f;
}

// The size and a hash of a file's bytes: what a failed comparison prints.
std::string fingerprint(const std::string& bytes) {
    return std::to_string(bytes.size()) + " bytes, hash " + std::to_string(std::hash<std::string>{}(bytes));
}

// Every entry of a VTK/ folder that belongs to the pair, its temporaries
// included, with the fingerprint of its regular files (a link as its target's name).
std::map<std::string, std::string> pairEntries(const std::string& folder) {
    std::map<std::string, std::string> entries;
    if (!fs::is_directory(folder)) return entries;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename();
        if (name.find("cables.") == std::string::npos) continue;
        if (entry.is_symlink())
            entries[name] = "-> " + fs::read_symlink(entry.path()).string();
        else
            entries[name] = entry.is_regular_file() ? fingerprint(readText(entry.path())) : "(not a regular file)";
    }
    return entries;
}

std::map<std::string, std::string> pairEntries(const commandCase& c) { return pairEntries(c.file("VTK")); }

// The hidden names among them: what a run leaves beside the pair.
std::vector<std::string> leftovers(const std::map<std::string, std::string>& entries) {
    std::vector<std::string> names;
    for (const auto& [name, bytes] : entries)
        if (name.front() == '.') names.push_back(name);
    return names;
}

std::size_t stepsListed(const std::string& document) {
    std::size_t steps = 0;
    for (std::size_t at = document.find("<Time "); at != std::string::npos; at = document.find("<Time ", at + 1))
        ++steps;
    return steps;
}

// The pair of a run of every stored time, in place and alone.
void expectCompletePair(const commandCase& c) {
    EXPECT_EQ(leftovers(pairEntries(c)), std::vector<std::string>{});
    for (const std::string name : {"VTK/cables.h5", "VTK/cables.xmf"})
        ASSERT_TRUE(fs::is_regular_file(fs::symlink_status(c.file(name)))) << name << " is no regular file";
    EXPECT_EQ(stepsListed(readText(c.file("VTK/cables.xmf"))), 3u);
}

// Record 2 (time 1) cut short: a run that reaches time 1 stops there.
void cutSecondRecord(const commandCase& c) {
    std::vector<std::string> lines = readLines(c.file("cable1.dat"));
    lines[1] = lines[1].substr(0, lines[1].size() / 2);
    writeText(c.file("cable1.dat"), lines[0] + "\n" + lines[1] + "\n" + lines[2] + "\n");
}

// A hook library preloaded into the program.
std::function<void()> preloaded(const char* hook, const std::string& variable, int n) {
    return [=] {
        ::setenv("LD_PRELOAD", hook, 1);
        // A sanitized build insists on its own runtime coming first.
        const char* asan = std::getenv("ASAN_OPTIONS");
        ::setenv("ASAN_OPTIONS", (std::string(asan ? asan : "") + ":verify_asan_link_order=0").c_str(), 1);
        ::setenv(variable.c_str(), std::to_string(n).c_str(), 1);
    };
}

constexpr int killed = 128 + SIGKILL;

// Killed in the middle of the second step (flush 1 follows the creation of
// the file, flush k + 2 ends step k): the earlier pair, or none, is all there
// is under the final names; the next run removes the temporaries.
TEST(xdmfPair, aRunKilledInAStepLeavesTheEarlierPairAndTheNextRunClearsItsTemporaries) {
    for (const bool earlier : {true, false}) {
        SCOPED_TRACE(earlier ? "over an earlier pair" : "without one");
        commandCase c(threeTimes());
        if (earlier) {
            ASSERT_EQ(c.run({"-xdmf", "-times", "(2)"}).exitCode, 0);
        }
        const auto before = pairEntries(c);
        const runResult run =
            runPrepared(c.dir.str(), {"-xdmf"}, preloaded(KELVA_FLUSH_HOOK, "KELVA_HOOK_KILL_AT_FLUSH", 3));
        ASSERT_EQ(run.exitCode, killed) << run.output;
        auto after = pairEntries(c);
        EXPECT_FALSE(leftovers(after).empty()) << "the killed run was not writing its temporaries";
        for (const std::string& name : leftovers(after)) after.erase(name);
        EXPECT_EQ(after, before);
        const runResult again = c.run({"-xdmf"});
        ASSERT_EQ(again.exitCode, 0) << again.output;
        expectCompletePair(c);
    }
}

// Killed right after the first of the two renames: cables.h5 is the new one
// beside the old cables.xmf until the next run, which puts the old
// cables.h5 back before it starts (and here fails on its own, so that what
// it put back is what stays).
TEST(xdmfPair, aRunKilledBetweenTheRenamesIsUndoneByTheNextRun) {
    commandCase c(threeTimes());
    ASSERT_EQ(c.run({"-xdmf", "-times", "(0)"}).exitCode, 0);
    const auto before = pairEntries(c);
    const runResult run = runPrepared(c.dir.str(), {"-xdmf", "-times", "(2,1)"},
                                      preloaded(KELVA_RENAME_HOOK, "KELVA_HOOK_KILL_AFTER_RENAME", 1));
    ASSERT_EQ(run.exitCode, killed) << run.output;
    EXPECT_NE(fingerprint(readText(c.file("VTK/cables.h5"))), before.at("cables.h5"));
    EXPECT_EQ(fingerprint(readText(c.file("VTK/cables.xmf"))), before.at("cables.xmf"));
    cutSecondRecord(c);
    EXPECT_EQ(c.run({"-xdmf"}).exitCode, 1);
    EXPECT_EQ(pairEntries(c), before);
}

// A record that cannot be read ends the run while the writer's thread is
// writing the step before: the run ends with the usual message alone, and
// the earlier pair stays as it was, with no temporary beside it.
TEST(xdmfPair, aFatalReportDuringTheWalkLeavesTheEarlierPair) {
    commandCase c(threeTimes());
    ASSERT_EQ(c.run({"-xdmf", "-times", "(2)"}).exitCode, 0);
    const auto before = pairEntries(c);
    cutSecondRecord(c);
    const runResult result = c.run({"-xdmf"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.output, "FATAL ERROR: Could not read record 2 (time 1) of " + c.file("cable1.dat") +
                                 ": its line does not hold the values of one record of cable cable1.\n");
    EXPECT_EQ(pairEntries(c), before);
}

struct standIn {
    std::string name;  // in VTK/
    std::string kind;  // link or fifo
};

// A link at either name (its target outside) and a FIFO at either name
// (which an open for writing would wait on for ever: the alarm ends such a
// run) are replaced by the new file.
TEST(xdmfPair, linksAndFifosAtTheNamesAreReplacedNeverOpened) {
    const std::vector<standIn> rows = {
        {"cables.h5", "link"}, {"cables.xmf", "link"}, {"cables.h5", "fifo"}, {"cables.xmf", "fifo"}};
    for (const standIn& row : rows) {
        SCOPED_TRACE(row.kind + " at " + row.name);
        commandCase c(threeTimes());
        tempFolder outside("kelva_outside");
        writeText(outside.file("victim"), "victim");
        fs::create_directory(c.file("VTK"));
        const std::string path = c.file("VTK/" + row.name);
        if (row.kind == "link")
            fs::create_symlink(outside.file("victim"), path);
        else
            ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
        const runResult result = runPrepared(c.dir.str(), {"-xdmf"}, [] { ::alarm(30); });
        EXPECT_EQ(result.exitCode, 0) << result.output;
        EXPECT_EQ(fingerprint(readText(outside.file("victim"))), fingerprint("victim"));
        expectCompletePair(c);
    }
}

struct blocker {
    std::string made;     // what is made: a file at VTK, folders elsewhere
    std::string failing;  // the file the message names
    std::string reason;
};

// Nothing can be put in place of a folder, and nothing written without VTK/:
// the run ends naming the file before the walk, and leaves nothing behind.
TEST(xdmfPair, foldersWhereTheFilesBelongEndTheRunNamingThem) {
    const std::vector<blocker> rows = {{"VTK", "VTK/cables.h5", "Not a directory"},
                                       {"VTK/cables.h5", "VTK/cables.h5", "Is a directory"},
                                       {"VTK/cables.xmf", "VTK/cables.xmf", "Is a directory"}};
    for (const blocker& row : rows) {
        SCOPED_TRACE(row.made);
        commandCase c(resultsFolder{});
        if (row.made == "VTK")
            writeText(c.file(row.made), "a file where the folder belongs");
        else
            fs::create_directories(c.file(row.made));
        const runResult result = c.run({"-xdmf"});
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.output, "FATAL ERROR: Could not write " + c.file(row.failing) + ": " + row.reason + "\n");
        EXPECT_EQ(leftovers(pairEntries(c)), std::vector<std::string>{});
    }
}

// The one line a run that cannot write ends with, naming a file of the pair.
void expectOneFatalLine(const runResult& result, const std::string& folder, const std::string& reason = "") {
    EXPECT_EQ(result.exitCode, 1) << result.output;
    const std::string start = "FATAL ERROR: Could not write " + folder + "/VTK/cables.";
    EXPECT_EQ(result.output.rfind(start, 0), 0u) << result.output;
    ASSERT_FALSE(result.output.empty());
    EXPECT_EQ(result.output.find('\n'), result.output.size() - 1) << result.output;
    EXPECT_EQ(result.output.find("HDF5"), std::string::npos) << result.output;
    if (!reason.empty()) {
        ASSERT_GE(result.output.size(), reason.size() + 3);
        EXPECT_EQ(result.output.substr(result.output.size() - reason.size() - 3), ": " + reason + "\n");
    }
}

const char* const cannotMount = "cannot mount here; needs unshare (util-linux) and user namespaces";

// cables.xmf read-only (a read-only mount of the file, which stops root as
// well) over a complete earlier pair, or all of VTK/ read-only: nothing of
// the pair changes. Mounting needs user namespaces; skipped without.
TEST(xdmfPair, aReadOnlyDocumentOrFolderLeavesTheEarlierPair) {
    for (const std::string mounted : {"VTK/cables.xmf", "VTK"}) {
        SCOPED_TRACE(mounted);
        commandCase c(threeTimes());
        ASSERT_EQ(c.run({"-xdmf", "-times", "(2)"}).exitCode, 0);
        const auto before = pairEntries(c);
        const runResult result = runUnshared(
            "mount --bind \"$1\" \"$1\" && mount -o remount,bind,ro \"$1\" || exit 77\n"
            "exec \"$2\" \"$3\" -xdmf",
            {c.file(mounted), KELVA_EXE, c.dir.str()});
        if (result.exitCode == skipped) GTEST_SKIP() << cannotMount;
        expectOneFatalLine(result, c.dir.str(), mounted == "VTK" ? "Read-only file system" : "");
        EXPECT_EQ(pairEntries(c), before);
    }
}

// A full disk meets the writer's thread in the middle of the run (or the
// program itself, where no thread can be started): one line, exit code 1,
// none of the library's diagnostics, and the earlier pair as it was. The
// results folder is copied onto a small file system that is then filled up
// to a few pages, and copied back out for the checks.
TEST(xdmfPair, aFullDiskEndsTheRunWithOneLineAndLeavesTheEarlierPair) {
    for (const bool threaded : {true, false}) {
        SCOPED_TRACE(threaded ? "on the writer's thread" : "without a second thread");
#ifdef KELVA_ADDRESS_SANITIZER
        // AddressSanitizer reserves far more address space than the limit allows.
        if (!threaded) continue;
#endif
        resultsFolder f = threeTimes();
        f.times.clear();
        for (int k = 0; k < 60; ++k) f.times.push_back(0.1 * k);
        f.modal = strainPerRecord(f, std::vector<double>(60, 0.01));
        commandCase c(f);
        ASSERT_EQ(c.run({"-xdmf", "-times", "(0)"}).exitCode, 0);
        const auto before = pairEntries(c);
        tempFolder mount("kelva_mount");
        tempFolder after("kelva_after");
        const runResult result = runUnshared(
            "mount -t tmpfs -o size=4m tmpfs \"$1\" || exit 77\n"
            "cp -a \"$2\" \"$1/r\" || exit 78\n"
            "free=$(df -k --output=avail \"$1\" | tail -n 1)\n"
            "head -c $(( (free - 64) * 1024 )) /dev/zero > \"$1/filler\" || exit 78\n"
            "if [ \"$5\" = alone ]; then ulimit -s 1048576 && ulimit -v 524288 || exit 78; fi\n"
            "\"$3\" \"$1/r\" -xdmf; status=$?\n"
            "cp -a \"$1/r/VTK\" \"$4/\"; exit $status",
            {mount.str(), c.dir.str(), KELVA_EXE, after.str(), threaded ? "threaded" : "alone"});
        if (result.exitCode == skipped) GTEST_SKIP() << cannotMount;
        expectOneFatalLine(result, mount.str() + "/r", "No space left on device");
        EXPECT_EQ(pairEntries(after.file("VTK")), before);
    }
}

}  // namespace
}  // namespace kelva
