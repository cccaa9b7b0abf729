// Stored times as the commands read them: steps of any size, blank lines in
// time.dat, and several runs on one folder at once.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <map>
#include <string>
#include <vector>

#include "support/commandCase.h"

namespace kelva {
namespace {

using namespace test;
namespace fs = std::filesystem;

// Every regular file of the folder with its bytes, s-plots left out.
std::map<std::string, std::string> storedFiles(const commandCase& c) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(c.dir.path()))
        if (entry.is_regular_file() && entry.path().filename().string().find("_sPlot") == std::string::npos)
            files[entry.path().filename()] = readText(entry.path());
    return files;
}

// One cable whose record k holds the strain strains[k - 1], text form, so that
// every record can be recognised in the tables.
resultsFolder strainRecords(const std::vector<double>& times, const std::vector<double>& strains) {
    resultsFolder f;
    f.binary = false;
    f.times = times;
    f.modal = strainPerRecord(f, strains);
    return f;
}

// The strain at the first point of every row of -print's strain table.
std::vector<double> printedStrains(const commandCase& c) {
    std::vector<double> strains;
    for (const std::string& row : readLines(c.file("processed/cable1_strain.dat"))) strains.push_back(numbersOf(row).at(1));
    return strains;
}

// A run stored every nanosecond: its times strictly increase, so cleaning
// leaves it as it is, and every listed time finds its own record.
TEST(storedTimes, nanosecondStepsAreDistinctTimes) {
    commandCase c(strainRecords({0, 1e-9, 2e-9, 3e-9, 4e-9}, {0.01, 0.02, 0.03, 0.04, 0.05}));
    const auto before = storedFiles(c);
    const runResult clean = c.run({"-clean"});
    EXPECT_EQ(clean.exitCode, 0);
    EXPECT_EQ(clean.output, "");
    EXPECT_EQ(storedFiles(c), before);

    const runResult print = c.run({"-print", "-var", "2", "-times", "(3e-9,1e-9,4e-9)"});
    EXPECT_EQ(print.exitCode, 0);
    EXPECT_EQ(print.output.find("WARNING"), std::string::npos) << print.output;
    const std::vector<double> strains = printedStrains(c);
    ASSERT_EQ(strains.size(), 3u);
    EXPECT_NEAR(strains[0], 0.04, 1e-12);
    EXPECT_NEAR(strains[1], 0.02, 1e-12);
    EXPECT_NEAR(strains[2], 0.05, 1e-12);
}

// Blank lines (empty or only blanks) are white space to every command.
TEST(storedTimes, blankLinesInTheTimeFileHoldNoRecord) {
    commandCase c(strainRecords({0, 1, 2, 1, 2, 3}, {0.01, 0.02, 0.03, 0.04, 0.05, 0.06}));
    writeText(c.file("time.dat"), "0\n\n1\n2\n  \t\n1\n2\n3\n\n");
    const std::string cable1 = readText(c.file("cable1.dat"));

    const runResult vtk = c.run({"-vtk"});
    EXPECT_EQ(vtk.exitCode, 0) << vtk.output;
    EXPECT_EQ(readText(c.file("VTK/timeOfIndex.txt")), "time\tindex\n0\t0\n1\t1\n2\t2\n1\t3\n2\t4\n3\t5\n");

    const runResult print = c.run({"-print", "-var", "2", "-times", "(3,0)"});
    EXPECT_EQ(print.exitCode, 0) << print.output;
    EXPECT_EQ(printedStrains(c), (std::vector<double>{0.06, 0.01}));

    const runResult clean = c.run({"-clean"});
    EXPECT_EQ(clean.exitCode, 0) << clean.output;
    EXPECT_EQ(clean.output, "time file was not causal, cleaning all output files...\nCleaning files of cable : cable1 ... \n");
    EXPECT_EQ(readText(c.file("time.dat")), "0\n1\n2\n3\n");
    const std::vector<std::string> lines = readLines(c.file("cable1.dat"));
    ASSERT_EQ(lines.size(), 4u);
    std::vector<std::string> before;
    for (std::size_t at = 0, end; (end = cable1.find('\n', at)) != std::string::npos; at = end + 1)
        before.push_back(cable1.substr(at, end - at));
    EXPECT_EQ(lines, (std::vector<std::string>{before[0], before[3], before[4], before[5]}));
}

// A folder in order whose time.dat holds blank lines: only time.dat is rewritten.
TEST(storedTimes, cleaningRemovesTheBlankLinesOfAFolderInOrder) {
    commandCase c(strainRecords({0, 1, 2}, {0.01, 0.02, 0.03}));
    writeText(c.file("time.dat"), "\n0\n1\n \n2\n");
    auto expected = storedFiles(c);
    expected["time.dat"] = "0\n1\n2\n";
    const runResult clean = c.run({"-clean"});
    EXPECT_EQ(clean.exitCode, 0);
    EXPECT_EQ(clean.output, "time file held blank lines, rewriting it without them...\n");
    EXPECT_EQ(storedFiles(c), expected);
}

// Line ends of CR LF and text after a time: a time asked for finds its line,
// the walk over the stored times reads on number after number and so ends at
// the text, and the folder is in order, so cleaning leaves it as it is.
TEST(storedTimes, textAfterATimeEndsTheWalkOverTheStoredTimes) {
    commandCase c(strainRecords({0, 1, 2}, {0.01, 0.02, 0.03}));
    writeText(c.file("time.dat"), "0\r\n1 restart\r\n2\r\n");
    const auto before = storedFiles(c);

    const runResult vtk = c.run({"-vtk"});
    EXPECT_EQ(vtk.exitCode, 0) << vtk.output;
    EXPECT_EQ(readText(c.file("VTK/timeOfIndex.txt")), "time\tindex\n0\t0\n1\t1\n");

    const runResult print = c.run({"-print", "-var", "2", "-times", "(2,0)"});
    EXPECT_EQ(print.exitCode, 0) << print.output;
    EXPECT_EQ(print.output.find("WARNING"), std::string::npos) << print.output;
    EXPECT_EQ(printedStrains(c), (std::vector<double>{0.03, 0.01}));

    const runResult clean = c.run({"-clean"});
    EXPECT_EQ(clean.exitCode, 0);
    EXPECT_EQ(clean.output, "");
    EXPECT_EQ(storedFiles(c), before);
}

// ---- several runs at once ----

// A run that crashed after time 2 and restarted at 1, with one body.
resultsFolder restartedRun() {
    resultsFolder f;
    f.times = {0, 1, 2, 3, 4, 1, 2, 3, 4, 5};
    f.cables = {cableNamed("cable1", std::vector<storedElement>(8))};
    f.bodies = {storedBody{}};
    return f;
}

// Many cleanings started at once on the same folder: one cleans it, the
// others then find it in order; no record is lost or filtered twice.
TEST(concurrentRuns, cleaningsAtOnceCleanTheFolderOnce) {
    commandCase reference(restartedRun());
    ASSERT_EQ(reference.run({"-clean"}).exitCode, 0);
    const auto cleaned = storedFiles(reference);
    for (int trial = 0; trial < 4; ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        commandCase c(restartedRun());
        std::vector<std::future<runResult>> runs;
        for (int i = 0; i < 4; ++i)
            runs.push_back(std::async(std::launch::async, [&c] { return c.run({"-clean"}); }));
        int cleanings = 0;
        for (auto& run : runs) {
            const runResult result = run.get();
            EXPECT_EQ(result.exitCode, 0) << result.output;
            if (result.output.find("not causal") != std::string::npos) ++cleanings;
        }
        EXPECT_EQ(cleanings, 1);
        const auto now = storedFiles(c);
        ASSERT_EQ(now.size(), cleaned.size());
        for (const auto& [name, bytes] : cleaned)
            EXPECT_TRUE(now.count(name) && now.at(name) == bytes) << name << " is not as one cleaning leaves it";
    }
}

// A reading command waits for a cleaning that holds the folder, and gives up
// after its bound with a message naming the folder; it writes nothing.
TEST(concurrentRuns, readerGivesUpOnAFolderHeldByACleaning) {
    commandCase c(restartedRun());
    const int fd = ::open(c.dir.str().c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    const auto start = std::chrono::steady_clock::now();
    const runResult print = c.run({"-print"});
    const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ::close(fd);
    EXPECT_EQ(print.exitCode, 1);
    EXPECT_EQ(print.output, "FATAL ERROR: Another run of kelvaPost holds the results folder " + c.dir.str() +
                                "; gave up after waiting 10 s for it. Run again once that run has ended.\n");
    EXPECT_GE(waited, 10.0);
    EXPECT_FALSE(fs::exists(c.file("processed")));
}

}  // namespace
}  // namespace kelva
