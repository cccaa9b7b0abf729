// Where the commands write and what they open: links where outputs go are
// replaced, never written through; a run that stops leaves no half-written
// table; a read-only archived folder is read without creating anything in
// it; something other than a regular file where a stored file belongs, and
// objects whose files would collide, end the run with a message naming them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "support/commandCase.h"

namespace kelva {
namespace {

using namespace test;
namespace fs = std::filesystem;

// One straight cable of two elements and a body, stored at three times.
resultsFolder storedRun() {
    resultsFolder f;
    f.cables = {cableNamed("cable1", std::vector<storedElement>(2))};
    f.bodies = {storedBody{}};
    f.modal = strainPerRecord(f, {0.01, 0.02, 0.03});
    return f;
}

// Every entry of a folder (links as links) with the bytes of its regular files.
std::map<std::string, std::string> entriesOf(const fs::path& dir) {
    std::map<std::string, std::string> entries;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename();
        if (entry.is_symlink())
            entries[name] = "-> " + fs::read_symlink(entry.path()).string();
        else
            entries[name] = entry.is_regular_file() ? readText(entry.path()) : "(folder)";
    }
    return entries;
}

void expectNoTemporaries(const fs::path& dir) {
    for (const auto& entry : fs::directory_iterator(dir))
        EXPECT_NE(entry.path().filename().string().front(), '.') << entry.path() << " was left";
}

// The program is ended by SIGALRM instead of waiting for ever.
const auto withinSeconds = [](unsigned seconds) { return [seconds] { ::alarm(seconds); }; };

TEST(safeWrites, linksWhereOutputsGoAreReplacedAndLinkedFoldersWork) {
    commandCase c(storedRun());
    tempFolder elsewhere("kelva_disk");
    tempFolder outside("kelva_outside");
    writeText(outside.file("victim"), "victim");
    // processed/ on another disk, reached through a link.
    fs::create_directory_symlink(elsewhere.path(), c.file("processed"));
    fs::create_directory(c.file("VTK"));
    const std::vector<std::string> linked = {"VTK/cable1.vtk.0",           "VTK/timeOfIndex.txt",
                                             "VTK/cable1.vtk.series",      "processed/cable1_tension.dat",
                                             "processed/outputTime.dat",   "processed/cable1_range.svg",
                                             "processed/cable1_range.dat", "processed/ends.dat",
                                             "cable1_sPlot.dat"};
    for (const std::string& name : linked) fs::create_symlink(outside.file("victim"), c.file(name));
    const runResult result = c.run({"-vtk", "-print", "-clean", "-range"});
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_EQ(readText(outside.file("victim")), "victim");
    for (const std::string& name : linked) {
        EXPECT_FALSE(fs::is_symlink(c.file(name))) << name;
        EXPECT_FALSE(readText(c.file(name)).empty()) << name;
    }
    EXPECT_TRUE(fs::is_symlink(c.file("processed")));
    EXPECT_EQ(readLines(elsewhere.file("outputTime.dat")).size(), 3u);
    for (const fs::path& dir : {c.dir.path(), c.dir.path() / "VTK", elsewhere.path()}) expectNoTemporaries(dir);
}

// A record that does not belong to its time ends the walk at the second time:
// the tables of an earlier run stay whole, and no temporary is left.
TEST(safeWrites, runStoppedMidWalkLeavesEarlierTablesWhole) {
    commandCase c(storedRun());
    ASSERT_EQ(c.run({"-print", "-vtk"}).exitCode, 0);
    const auto before = entriesOf(c.dir.path() / "processed");
    const auto vtkBefore = readText(c.file("VTK/timeOfIndex.txt"));
    std::vector<double> values = readBinaryFile(c.file("cable1.dat"));
    values.at(121) = 7.0;  // the time of record 2
    writeText(c.file("cable1.dat"), std::string(reinterpret_cast<const char*>(values.data()), 8 * values.size()));
    const runResult result = c.run({"-print", "-vtk"});
    EXPECT_EQ(result.exitCode, 1) << result.output;
    EXPECT_EQ(entriesOf(c.dir.path() / "processed"), before);
    EXPECT_EQ(readText(c.file("VTK/timeOfIndex.txt")), vtkBefore);
    expectNoTemporaries(c.dir.path() / "VTK");
}

// Archived read-only (a read-only bind mount, which binds root as well), with
// VTK/ and processed/ linked to writable folders: every reading command runs
// and nothing in the folder changes. Needs user namespaces; skipped without.
TEST(safeWrites, readOnlyArchiveIsProcessedByEveryReadingCommand) {
    resultsFolder f = storedRun();
    f.binary = false;
    commandCase c(f);
    fs::remove(c.file("cable1_velocity.dat"));  // not needed for reading
    tempFolder vtk("kelva_vtk");
    tempFolder processed("kelva_processed");
    fs::create_directory_symlink(vtk.path(), c.file("VTK"));
    fs::create_directory_symlink(processed.path(), c.file("processed"));
    const auto before = entriesOf(c.dir.path());
    const runResult result = runUnshared(
        "mount --bind \"$1\" \"$1\" && mount -o remount,bind,ro \"$1\" || exit 77\n"
        "\"$2\" \"$1\" -vtk && \"$2\" \"$1\" -print -var 1 && \"$2\" \"$1\" -range",
        {c.dir.str(), KELVA_EXE});
    if (result.exitCode == skipped) GTEST_SKIP() << "cannot mount here";
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_NE(result.output.find("Printed 3 VTK files"), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("Printed 3 outputfiles"), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("Printed range statistics over 3 output times"), std::string::npos)
        << result.output;
    EXPECT_EQ(entriesOf(c.dir.path()), before);
    EXPECT_TRUE(fs::exists(vtk.file("cable1.vtk.2")));
    EXPECT_TRUE(fs::exists(processed.file("ends.dat")));
}

// Missing files are never created: a record file that is needed ends the run
// naming it, a derived file that the reading commands do not read is not needed.
TEST(safeWrites, missingFilesAreNeverCreated) {
    commandCase c(storedRun());
    fs::remove(c.file("cable1_position.dat"));
    EXPECT_EQ(c.run({"-vtk", "-print", "-range"}).exitCode, 0);
    EXPECT_FALSE(fs::exists(c.file("cable1_position.dat")));
    // (A folder without time.dat is no results folder: its own message is checked with the folder checks.)
    for (const char* name : {"cable1.dat", "rigidBody1.dat"}) {
        commandCase d(storedRun());
        fs::remove(d.file(name));
        const runResult result = d.run({"-vtk"});
        EXPECT_EQ(result.exitCode, 1) << name;
        EXPECT_NE(result.output.find("FATAL ERROR: Could not read "), std::string::npos) << result.output;
        EXPECT_NE(result.output.find(d.file(name) + ": the file is missing."), std::string::npos) << result.output;
        EXPECT_FALSE(fs::exists(d.file(name))) << name;
    }
}

struct notRegularCase {
    std::string file;
    std::string kind;  // fifo, folder or device
};

void PrintTo(const notRegularCase& row, std::ostream* out) { *out << row.file << " as " << row.kind; }

class notRegularFiles : public ::testing::TestWithParam<notRegularCase> {};

TEST_P(notRegularFiles, endTheRunNamingTheFileWithoutWaiting) {
    const notRegularCase& row = GetParam();
    commandCase c(storedRun());
    const std::string path = c.file(row.file);
    fs::remove(path);
    if (row.kind == "fifo") {
        ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
    }
    if (row.kind == "folder") fs::create_directory(path);
    if (row.kind == "device") fs::create_symlink("/dev/zero", path);
    const std::string what = row.kind == "fifo" ? "a FIFO" : row.kind == "folder" ? "a folder" : "a device";
    for (const char* command : {"-vtk", "-clean"}) {
        const runResult result = runPrepared(c.dir.str(), {command}, withinSeconds(30));
        EXPECT_EQ(result.exitCode, 1) << command;
        EXPECT_EQ(result.output, "FATAL ERROR: Could not read " + path + ": it is " + what + ", not a regular file.\n")
            << command;
    }
}

INSTANTIATE_TEST_SUITE_P(
    table, notRegularFiles,
    ::testing::Values(notRegularCase{"setup.txt", "fifo"}, notRegularCase{"setup.txt", "folder"},
                      notRegularCase{"time.dat", "fifo"}, notRegularCase{"time.dat", "folder"},
                      notRegularCase{"cable1_mesh.dat", "fifo"}, notRegularCase{"cable1.dat", "fifo"},
                      notRegularCase{"cable1.dat", "folder"}, notRegularCase{"cable1.dat", "device"},
                      notRegularCase{"cable1_tension.dat", "fifo"}, notRegularCase{"rigidBody1.dat", "fifo"}),
    [](const auto& info) {
        std::string name = info.param.file + "_" + info.param.kind;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

struct collisionCase {
    std::vector<std::string> cables;
    std::string message;  // {F} stands for the folder
};

TEST(safeWrites, collidingNamesStopTheRunBeforeAnythingIsWritten) {
    const std::vector<collisionCase> cases = {
        {{"cable1", "cable1_mesh"},
         "cable \"cable1\" and cable \"cable1_mesh\" would both use the file {F}/cable1_mesh.dat"},
        {{"cable1", "cable1_strain"},
         "cable \"cable1\" and cable \"cable1_strain\" would both use the file {F}/cable1_strain.dat"},
        {{"cable1Object2", "cable2Object2"},  // both store their results as cablet2
         "cable \"cable1Object2\" and cable \"cable2Object2\" would both use the file {F}/cablet2.dat"},
    };
    for (const collisionCase& row : cases) {
        resultsFolder f;
        f.cables.clear();
        for (const std::string& name : row.cables) f.cables.push_back(cableNamed(name, std::vector<storedElement>(2)));
        commandCase c(f);
        const auto before = entriesOf(c.dir.path());
        const runResult result = c.run({"-vtk", "-print", "-clean"});
        std::string expected = "FATAL ERROR: " + row.message + ". Rename one of them in setup.txt.\n";
        expected.replace(expected.find("{F}"), 3, c.dir.str());
        EXPECT_EQ(result.exitCode, 1) << row.message;
        EXPECT_EQ(result.output, expected);
        EXPECT_EQ(entriesOf(c.dir.path()), before) << row.message;
    }
}

TEST(safeWrites, nameWithASlashStopsTheRun) {
    resultsFolder f;
    f.caseText = composeCase(f);
    for (std::size_t at; (at = f.caseText.find("cable1.")) != std::string::npos;) f.caseText.replace(at, 6, "cable1/x");
    commandCase c(f);
    const runResult result = c.run({"-vtk"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.output,
              "FATAL ERROR: The name of cable \"cable1/x\" holds a '/' or a zero byte, so its files would not lie in "
              "the results folder. Rename it in setup.txt.\n");
    EXPECT_FALSE(fs::exists(c.file("VTK")));
}

// Debian's Python parses the series file as JSON and the range graph as XML.
TEST(safeWrites, namesWithControlCharactersAndBytesThatAreNotUtf8GiveWellFormedOutput) {
    if (!fs::exists("/usr/bin/python3")) GTEST_SKIP() << "/usr/bin/python3 is not installed";
    const std::string name = "cable1\x01\x7f\xff\xc3";
    resultsFolder f;
    f.cables = {cableNamed(name, std::vector<storedElement>(2))};
    commandCase c(f);
    const runResult result = c.run({"-vtk", "-range"});
    ASSERT_EQ(result.exitCode, 0) << result.output;
    fs::copy_file(c.file("VTK/" + name + ".vtk.series"), c.file("series.json"));
    fs::copy_file(c.file("processed/" + name + "_range.svg"), c.file("graph.svg"));
    const std::string check = "timeout 60 /usr/bin/python3 -c 'import json, sys, xml.etree.ElementTree as x; "
                              "s = json.load(open(sys.argv[1], \"rb\")); x.parse(sys.argv[2]); "
                              "sys.exit(0 if len(s[\"files\"]) == 3 else 3)' " +
                              c.file("series.json") + " " + c.file("graph.svg");
    EXPECT_EQ(std::system(check.c_str()), 0);
}

}  // namespace
}  // namespace kelva
