/*
 * Drives timeKeeper the way the post-processor's command line does. select puts the options behind
 * a fixed "kelvaPost.x results -vtk" prefix as argc/argv and hands them with a case reader to
 * getOutputTimes. It then calls chooseOutputMode, so every selection test makes those two calls in
 * that order. Parameterised tables fix the parsed times, the step dt and the mode for each flag
 * mix, with dt -1 whenever no step was taken. Runs that end the program go through runInChild and
 * are judged by exit code and exact console text, while readTimeRange and chooseOutputMode are
 * also driven alone, on a written time.dat and on hand-set fields.
 */
#include "commands/timeKeeper.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "input/reader.h"
#include "support/paramName.h"
#include "support/testSupport.h"

namespace kelva {
namespace {

using test::runInChild;
using test::tempFolder;
using test::writeText;

// A command line "kelvaPost.x <folder> -vtk <options>" as argc/argv.
class commandLine {
public:
    // The three fixed words come first, so the options always start at argv[3], appended in the
    // order given.
    explicit commandLine(const std::vector<std::string>& options) : m_args{"kelvaPost.x", "results", "-vtk"} {
        m_args.insert(m_args.end(), options.begin(), options.end());
        // m_argv is filled only after every string is in place, since pointers taken earlier could
        // be left dangling when m_args grows.
        for (auto& a : m_args) m_argv.push_back(a.data());
    }
    int argc() const { return static_cast<int>(m_args.size()); }
    // The pointers lead into m_args, so argv() is usable only while this object lives and its
    // strings stay unchanged.
    char** argv() { return m_argv.data(); }

private:
    std::vector<std::string> m_args;
    std::vector<char*> m_argv;
};

// The times and mode chosen for one command line, with a reader on a folder
// without a case. Runs that end in a child process pass a folder made by the
// parent, since a child that exits leaves its own folders behind.
timeKeeper select(const std::vector<std::string>& options, const std::string& caseFolder) {
    reader caseReader(caseFolder);
    commandLine line(options);
    timeKeeper keeper;
    const std::vector<double> times = keeper.getOutputTimes(line.argc(), line.argv(), caseReader);
    // getOutputTimes both returns the list and stores it in outputTimes; this check keeps the two
    // in step for every test that goes through select.
    EXPECT_EQ(times, keeper.outputTimes);
    // Called only after the times are parsed, since the mode is picked from outputTimes and dt.
    keeper.chooseOutputMode();
    return keeper;
}

timeKeeper select(const std::vector<std::string>& options) {
    // The temporary folder lives until select has returned the keeper.
    tempFolder noCase("kelva_times");
    return select(options, noCase.str());
}

// One row: the options, then the times, dt and outputMode expected after select.
struct selectionCase {
    std::vector<std::string> options;
    std::vector<double> times;
    double dt;
    int mode;
};

class outputTimesTest : public ::testing::TestWithParam<selectionCase> {};

TEST_P(outputTimesTest, parsesFlagsAndChoosesMode) {
    const timeKeeper keeper = select(GetParam().options);
    EXPECT_EQ(keeper.outputTimes, GetParam().times);
    EXPECT_EQ(keeper.dt, GetParam().dt);
    EXPECT_EQ(keeper.outputMode, GetParam().mode);
}

// Rows show that the number reader skips brackets, commas, semicolons, colons, quotes and white
// space and stops at the first word that is no number ("1,2,x,3" gives 1 and 2). A given list
// leaves dt at -1 whichever side of it -dt stands, and a list starting below zero falls back to
// mode 0. -dt alone gives mode 2 only for a positive step, and an unreadable step reads as 0.
INSTANTIATE_TEST_SUITE_P(
    flags, outputTimesTest,
    ::testing::Values(selectionCase{{"-times", "(0,0.1,0.2)"}, {0, 0.1, 0.2}, -1, 1},
                      selectionCase{{"-times", "0 0.5 1"}, {0, 0.5, 1}, -1, 1},
                      selectionCase{{"-times", "( 0.5 , 0.1 )"}, {0.5, 0.1}, -1, 1},
                      selectionCase{{"-times", "{1;2:3}[4]<5>'6'\"7\""}, {1, 2, 3, 4, 5, 6, 7}, -1, 1},
                      selectionCase{{"-times", "1,2,x,3"}, {1, 2}, -1, 1},
                      selectionCase{{"-times", "(-1,2)"}, {-1, 2}, -1, 0},
                      selectionCase{{"-times", "(-1,2)", "-dt", "0.25"}, {-1, 2}, -1, 0},
                      selectionCase{{"-dt", "0.1", "-times", "(0.3)"}, {0.3}, -1, 1},
                      selectionCase{{"-dt", "0.25"}, {}, 0.25, 2},
                      selectionCase{{"-dt", "0"}, {}, 0, 0},
                      selectionCase{{"-dt", "-1"}, {}, -1, 0},
                      selectionCase{{"-dt", "abc"}, {}, 0, 0},
                      selectionCase{{}, {}, -1, 0}),
    [](const ::testing::TestParamInfo<selectionCase>& info) {
        const auto& options = info.param.options;
        // Rows are named by index and options, with "noFlag" for the empty row.
        return test::paramName(info.index, options.empty() ? "noFlag" : test::describe(options));
    });

TEST(outputTimes, timeListFileWinsOverDtAndLosesToTimes) {
    tempFolder folder("kelva_times");
    const std::string list = folder.file("list.txt");
    // Read line by line this gives 0.5, 0, 1, 2, 3 and then stops at "x", so the 4 after it is
    // never taken.
    writeText(list, "0.5\n 0\n1 2\t3\nx 4\n");
    EXPECT_EQ(select({"-timeList", list}).outputTimes, (std::vector<double>{0.5, 0, 1, 2, 3}));
    // A list file after -dt still leaves the step at -1.
    EXPECT_EQ(select({"-dt", "0.1", "-timeList", list}).dt, -1.0);
    // With both list flags, the -times list is the one kept.
    EXPECT_EQ(select({"-timeList", list, "-times", "(7)"}).outputTimes, (std::vector<double>{7}));
}

TEST(outputTimes, timeListIsRelativeToTheWorkingDirectory) {
    tempFolder folder("kelva_times");
    writeText(folder.file("times.txt"), "0.25\n");
    // The working directory changes only in the child, so the parent's stays as it was; the child
    // reports through its exit code, 0 for the expected list and 2 otherwise.
    const auto result = runInChild([&folder] {
        std::filesystem::current_path(folder.path());
        const bool found = select({"-timeList", "times.txt"}).outputTimes == std::vector<double>{0.25};
        std::exit(found ? 0 : 2);
    });
    EXPECT_EQ(result.exitCode, 0);
}

// Expected fatal text when a list flag yields no times; it must match the printed text byte for
// byte, spelling and spacing included.
std::string missingTimes(const std::string& flag, const std::string& argument) {
    return "FATAL ERROR: Death is imminent, or there is something missing after " + flag +
           " flag. The following argunment was: " + argument +
           "\nCould not find any outputTimes. \n Exiting kelvaPost.x\n";
}

TEST(outputTimes, listWithoutTimesEndsTheRun) {
    tempFolder folder("kelva_times");
    writeText(folder.file("empty.txt"), "");
    writeText(folder.file("words.txt"), "start 0 1\n");
    // An unreadable word, an empty bracket pair, a file that does not exist, an empty file and a
    // file starting with a word all leave the list empty.
    const std::vector<std::pair<std::string, std::string>> cases = {{"-times", "abc"},
                                                                    {"-times", "()"},
                                                                    {"-timeList", folder.file("missing.txt")},
                                                                    {"-timeList", folder.file("empty.txt")},
                                                                    {"-timeList", folder.file("words.txt")}};
    for (const auto& c : cases) {
        const std::string& flag = c.first;
        const std::string& argument = c.second;
        // The parent's folder is passed so the child makes no temporary folder of its own.
        const auto result = runInChild([&] { select({flag, argument}, folder.str()); });
        EXPECT_EQ(result.exitCode, 1) << argument;
        EXPECT_EQ(result.output, missingTimes(flag, argument)) << argument;
    }
}

TEST(outputTimes, valueFlagGivenLastEndsTheRun) {
    tempFolder noCase("kelva_times");
    // Each value flag is given as the last argument, with nothing after it.
    for (const std::string flag : {"-times", "-timeList", "-dt"}) {
        const auto result = runInChild([&] { select({flag}, noCase.str()); });
        EXPECT_EQ(result.exitCode, 1) << flag;
        EXPECT_EQ(result.output, "FATAL ERROR: The flag " + flag + " expects a value after it.\n") << flag;
    }
}

struct rangeCase {
    const char* content;  // nullptr: no time.dat
    double start;
    double end;
    int count;  // numbers read
};

class timeRangeTest : public ::testing::TestWithParam<rangeCase> {};

// The range is read number after number: blank lines and line ends are white
// space, every number of a line counts, and the first text that is no number
// ends the reading.
TEST_P(timeRangeTest, firstAndLastStoredTime) {
    tempFolder folder("kelva_times");
    // Rows without content write no time.dat at all.
    if (GetParam().content != nullptr) writeText(folder.file("time.dat"), GetParam().content);
    timeKeeper keeper;
    keeper.readTimeRange(folder.str());
    EXPECT_EQ(keeper.startTime, GetParam().start);
    EXPECT_EQ(keeper.endTime, GetParam().end);
    EXPECT_EQ(keeper.storedTimes(), GetParam().count);
}

// Start and end are the first and last numbers read, not the smallest and largest ("0.5 0.25 1"
// gives 0.5 and 1). A single number leaves the end at -1, and "inf" and "1e" stop the reading like
// any other text. A missing or empty file leaves both at -1 and the count at 0.
INSTANTIATE_TEST_SUITE_P(files, timeRangeTest,
                         ::testing::Values(rangeCase{"0\n0.1\n0.2\n", 0, 0.2, 3}, rangeCase{"0.5\n0.25\n1\n", 0.5, 1, 3},
                                           rangeCase{"0\n1\n2\n1\n2\n3\n", 0, 3, 6}, rangeCase{"0\n", 0, -1, 1},
                                           rangeCase{"0", 0, -1, 1}, rangeCase{"0\r\n1.5\r\n", 0, 1.5, 2},
                                           rangeCase{"0\n1\nabc\n", 0, 1, 2}, rangeCase{"", -1, -1, 0},
                                           rangeCase{nullptr, -1, -1, 0}, rangeCase{"\n0\n \t\n\n1\n\n", 0, 1, 2},
                                           rangeCase{"0 5\n1\n", 0, 1, 3}, rangeCase{"0\n1 restart\n2\n", 0, 1, 2},
                                           rangeCase{"0\ninf\n2\n", 0, -1, 1}, rangeCase{"0\n1e\n2\n", 0, -1, 1}),
                         [](const ::testing::TestParamInfo<rangeCase>& info) {
                             const char* content = info.param.content;
                             // A row is named by its content, or by "empty" or "noFile" when there
                             // is nothing to show.
                             return test::paramName(info.index, content ? (*content ? content : "empty") : "noFile");
                         });

struct modeCase {
    std::vector<double> times;
    double dt;
    int mode;
};

class outputModeTest : public ::testing::TestWithParam<modeCase> {};

// chooseOutputMode runs on hand-set fields, with no command line parsed.
TEST_P(outputModeTest, listThenStepThenAllStored) {
    timeKeeper keeper;
    keeper.outputTimes = GetParam().times;
    keeper.dt = GetParam().dt;
    keeper.chooseOutputMode();
    EXPECT_EQ(keeper.outputMode, GetParam().mode);
}

// NaN as a first time, to check that such a list is not used.
const double nan = std::numeric_limits<double>::quiet_NaN();

// Order of choice: a list whose first time is finite and not negative gives mode 1 whatever
// follows ({0.5, -1}). Otherwise a positive dt gives mode 2, and otherwise the mode is 0.
INSTANTIATE_TEST_SUITE_P(choices, outputModeTest,
                         ::testing::Values(modeCase{{0}, -1, 1}, modeCase{{0.5, -1}, 0.1, 1}, modeCase{{-0.1}, 0.1, 2},
                                           modeCase{{nan}, -1, 0}, modeCase{{nan, 1}, 0.5, 2}, modeCase{{}, 0.25, 2},
                                           modeCase{{}, 0, 0}, modeCase{{}, -1, 0}, modeCase{{-1, 2}, -1, 0}),
                         [](const ::testing::TestParamInfo<modeCase>& info) {
                             // Named by both times and dt, since several rows share one of them.
                             return test::paramName(info.index,
                                                    test::describe("times", info.param.times, "dt", info.param.dt));
                         });

}  // namespace
}  // namespace kelva
