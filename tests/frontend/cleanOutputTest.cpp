// -clean end to end on folders left by a crashed and restarted run (times
// 0, 1, 2, 1, 2, 3) and on causal folders, in binary and text form.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/commandCase.h"

namespace kelva {
namespace {

using namespace test;

const std::vector<double> restartedTimes = {0, 1, 2, 1, 2, 3};
// The restart at time 1 supersedes records 2 and 3.
const std::vector<int> keptRecords = {1, 4, 5, 6};

resultsFolder restartedRun(bool binary) {
    resultsFolder f;
    f.binary = binary;
    f.times = restartedTimes;
    f.cables = {cableNamed("cable1", std::vector<storedElement>(2)), cableNamed("cable2", {storedElement{2, 0, 0}})};
    f.bodies = {storedBody{}};
    return f;
}

// Every record file of the folder with the bytes of one of its records.
std::map<std::string, std::size_t> recordFiles(const resultsFolder& f) {
    std::map<std::string, std::size_t> files;
    for (const auto& c : f.cables) {
        const int nQ = c.nQ(f.qPointsAdded);
        files[c.outputName() + ".dat"] = 8 * modalRecordSize(f.dim, c.nModes());
        for (const auto& suffix : derivedSuffixes())
            files[c.outputName() + suffix + ".dat"] =
                8 * (isVectorQuantity(suffix) ? vectorRecordSize(f.dim, nQ) : scalarRecordSize(nQ));
    }
    for (const auto& b : f.bodies) files[b.name + ".dat"] = 8 * bodyRecordSize;
    return files;
}

// The given records (from 1) of a file: fixed-size binary records, or lines.
std::string recordsOf(const std::string& text, bool binary, std::size_t recordBytes, const std::vector<int>& records) {
    std::vector<std::string> all;
    if (binary) {
        for (std::size_t at = 0; at < text.size(); at += recordBytes) all.push_back(text.substr(at, recordBytes));
    } else {
        std::size_t at = 0;
        for (std::size_t end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
            all.push_back(text.substr(at, end + 1 - at));
    }
    std::string kept;
    for (int k : records) kept += all.at(k - 1);
    return kept;
}

std::map<std::string, std::string> contents(const commandCase& c) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(c.dir.path()))
        files[entry.path().filename()] = readText(entry.path());
    return files;
}

const std::string cleaningMessage =
    "time file was not causal, cleaning all output files...\n"
    "Cleaning files of cable : cable1 ... \n"
    "Cleaning files of cable : cable2 ... \n";

class restartedRunTest : public ::testing::TestWithParam<bool> {};

// Every record file keeps exactly the records of the kept times, byte for
// byte; the files of the bodies are binary in both forms.
TEST_P(restartedRunTest, keepsTheLastRunOfEveryTime) {
    const bool binary = GetParam();
    commandCase c(restartedRun(binary));
    const auto before = contents(c);
    const runResult result = c.run({"-c"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.output, cleaningMessage);

    EXPECT_EQ(readText(c.file("time.dat")), "0\n1\n2\n3\n");
    for (const auto& [name, recordBytes] : recordFiles(c.results)) {
        const bool binaryFile = binary || name == "rigidBody1.dat";
        const std::string& original = before.at(name);
        if (binaryFile) {
            ASSERT_EQ(original.size(), restartedTimes.size() * recordBytes) << name;
            EXPECT_EQ(readText(c.file(name)).size(), original.size() - 2 * recordBytes) << name;
        }
        EXPECT_EQ(readText(c.file(name)), recordsOf(original, binaryFile, recordBytes, keptRecords)) << name;
    }
    for (const std::string cable : {"cable1", "cable2"}) {
        EXPECT_EQ(readText(c.file(cable + "_mesh.dat")), before.at(cable + "_mesh.dat"));
        EXPECT_TRUE(std::filesystem::exists(c.file(cable + "_sPlot.dat"))) << cable;
    }
    for (const auto& [name, text] : contents(c)) EXPECT_NE(name.rfind("tmp_", 0), 0u) << name;

    // Cleaned once, the folder is causal.
    const auto cleaned = contents(c);
    const runResult again = c.run({"-clean"});
    EXPECT_EQ(again.exitCode, 0);
    EXPECT_EQ(again.output, "");
    EXPECT_EQ(contents(c), cleaned);
}

INSTANTIATE_TEST_SUITE_P(forms, restartedRunTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "binary" : "text"; });

ino_t inodeOf(const std::string& path) {
    struct stat s{};
    EXPECT_EQ(::stat(path.c_str(), &s), 0) << path;
    return s.st_ino;
}

TEST(cleanOutput, causalFolderIsLeftAsItIsApartFromTheSPlots) {
    resultsFolder f = restartedRun(true);
    f.times = {0, 1, 2};
    commandCase c(f);
    const auto before = contents(c);
    std::map<std::string, ino_t> inodes;
    for (const auto& [name, text] : before) inodes[name] = inodeOf(c.file(name));

    const runResult result = c.run({"-clean"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.output, "");
    for (const auto& [name, text] : before) {
        EXPECT_EQ(readText(c.file(name)), text) << name;
        EXPECT_EQ(inodeOf(c.file(name)), inodes[name]) << name << " was replaced";
    }
    // The s-plot: 0, then the arc length of every point of the 100 m cable.
    const std::vector<double> sPlot = numbersOf(readText(c.file("cable1_sPlot.dat")));
    ASSERT_EQ(sPlot.size(), 1u + f.cables[0].nQ(f.qPointsAdded));
    EXPECT_EQ(sPlot[0], 0.0);
    EXPECT_EQ(sPlot[1], 0.0);
    EXPECT_NEAR(sPlot.back(), cableLength, 1e-9);
    EXPECT_TRUE(std::filesystem::exists(c.file("cable2_sPlot.dat")));
}

// In one call the commands run -vtk, -print, -clean: the first two see the
// uncleaned records, the restarted ones included. The physical settings are
// set once per run, so the later systems report that they keep them.
TEST(cleanOutput, runsAfterTheOtherCommandsOfTheSameCall) {
    resultsFolder f;
    f.binary = false;
    f.times = restartedTimes;
    f.modal = strainPerRecord(f, {0.01, 0.02, 0.03, 0.04, 0.05, 0.06});
    commandCase c(f);
    const runResult result = c.run({"-c", "-p", "-var", "2", "-vtk"});
    EXPECT_EQ(result.exitCode, 0);
    const std::string keepsGlobals = "Warning: You are attempting to redefine your static global definitions. Are you "
                                     "sure thats a good idea?... well, you can't!\n";
    EXPECT_EQ(result.output, "Printed 6 VTK files of all cables in folder " + c.dir.str() + "/VTK\n" + keepsGlobals +
                                 "Printing variables: \n\tstrain\n\tsPlot\n"
                                 "Printed 6 outputfiles of all cables\n" +
                                 keepsGlobals +
                                 "time file was not causal, cleaning all output files...\n"
                                 "Cleaning files of cable : cable1 ... \n");
    EXPECT_EQ(readText(c.file("VTK/timeOfIndex.txt")), "time\tindex\n0\t0\n1\t1\n2\t2\n1\t3\n2\t4\n3\t5\n");
    const std::vector<std::string> vtk = readLines(c.file("VTK/cable1.vtk.3"));
    EXPECT_NEAR(numbersOf(vtk.back()).at(0), 40000.0, 0.01) << "record 4 of the uncleaned files";
    const std::vector<std::string> strainRows = readLines(c.file("processed/cable1_strain.dat"));
    ASSERT_EQ(strainRows.size(), 6u);
    EXPECT_NEAR(numbersOf(strainRows[3]).at(1), 0.04, 1e-9);
    EXPECT_EQ(readText(c.file("time.dat")), "0\n1\n2\n3\n");
    EXPECT_EQ(readLines(c.file("cable1.dat")).size(), 4u);
}

}  // namespace
}  // namespace kelva
