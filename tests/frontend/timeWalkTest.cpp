// The three walks through the output times, seen through the index table of
// -vtk: all stored times, listed times, and a fixed step.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "support/commandCase.h"
#include "support/paramName.h"

namespace kelva {
namespace {

using namespace test;

struct walkCase {
    std::vector<double> stored;
    std::vector<std::string> options;
    std::vector<std::string> outputTimes;  // as written to timeOfIndex.txt
};

class timeWalkTest : public ::testing::TestWithParam<walkCase> {};

TEST_P(timeWalkTest, outputsTheSelectedTimesInOrder) {
    resultsFolder f;
    f.times = GetParam().stored;
    commandCase c(f);
    std::vector<std::string> options{"-vtk"};
    options.insert(options.end(), GetParam().options.begin(), GetParam().options.end());
    const runResult result = c.run(options);
    EXPECT_EQ(result.exitCode, 0);

    const std::vector<std::string>& times = GetParam().outputTimes;
    std::string table = "time\tindex\n";
    for (std::size_t i = 0; i < times.size(); ++i) table += times[i] + "\t" + std::to_string(i) + "\n";
    EXPECT_EQ(readText(c.file("VTK/timeOfIndex.txt")), table);
    EXPECT_NE(result.output.find("Printed " + std::to_string(times.size()) + " VTK files"), std::string::npos)
        << result.output;
}

INSTANTIATE_TEST_SUITE_P(
    modes, timeWalkTest,
    ::testing::Values(walkCase{{0, 1, 2}, {}, {"0", "1", "2"}},
                      // every record of a restarted run, in file order
                      walkCase{{0, 1, 2, 1, 2, 3}, {}, {"0", "1", "2", "1", "2", "3"}},
                      walkCase{{0}, {}, {"0"}},
                      walkCase{{0, 1, 2}, {"-times", "(-1,2)"}, {"0", "1", "2"}},
                      walkCase{{0, 1, 2}, {"-dt", "0"}, {"0", "1", "2"}},
                      walkCase{{0, 0.5, 1}, {"-dt", "0.25"}, {"0", "0.25", "0.5", "0.75"}},
                      walkCase{{0}, {"-dt", "0.5"}, {}},
                      walkCase{{0, 1, 2}, {"-times", "2 0 1.5", "-dt", "0.5"}, {"2", "0", "1.5"}}),
    [](const ::testing::TestParamInfo<walkCase>& info) {
        return paramName(info.index, describe("stored", info.param.stored, info.param.options));
    });

// A step too small to move the time on would repeat one output for ever,
// even where the walk is short enough to be allowed.
TEST(timeWalk, stepThatCannotAdvanceEndsTheRun) {
    resultsFolder f;
    f.times = {1, 1.000000000000001};  // a few units of the last place apart
    commandCase c(f);
    const runResult result = c.run({"-vtk", "-dt", "1e-17"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.output.rfind("WARNING: The step given with -dt (1e-17) is below the smallest stored step", 0), 0u)
        << result.output;
    const std::string stalled =
        "\nFATAL ERROR: The step given with -dt (1e-17) does not advance the output time beyond 1. Exiting "
        "kelvaPost.x\n";
    ASSERT_GE(result.output.size(), stalled.size());
    EXPECT_EQ(result.output.substr(result.output.size() - stalled.size()), stalled);
}

// A step far below the stored one writes the same few records over and over:
// beyond 100 outputs per stored time the run stops before writing anything.
TEST(timeWalk, stepGivingFarMoreOutputsThanStoredTimesEndsTheRunFirst) {
    resultsFolder f;
    f.times = {0, 0.5, 1};
    commandCase c(f);
    for (const std::string command : {"-vtk", "-print", "-range"}) {
        for (const auto& [dt, count] : {std::pair<std::string, std::string>{"1e-300", "2147483647 or more"},
                                        std::pair<std::string, std::string>{"0.003", "334"}}) {
            const runResult result = c.run({command, "-dt", dt});
            EXPECT_EQ(result.exitCode, 1) << command << dt;
            EXPECT_EQ(result.output, "WARNING: The step given with -dt (" + dt +
                                         ") is below the smallest stored step (0.5); neighbouring outputs repeat "
                                         "the same stored record.\n"
                                         "FATAL ERROR: The step given with -dt (" + dt + ") would give " + count +
                                         " outputs from the 3 stored times in time.dat, more than 100 per stored "
                                         "time. Nothing was written; choose a larger step. Exiting kelvaPost.x\n")
                << command;
            EXPECT_FALSE(std::filesystem::exists(c.file("VTK"))) << command;
            EXPECT_FALSE(std::filesystem::exists(c.file("processed"))) << command;
        }
    }
    // 100 outputs per stored time are still written, with the warning.
    const runResult result = c.run({"-vtk", "-dt", "0.00334"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.output.rfind("WARNING: The step given with -dt (0.00334) is below the smallest stored step", 0),
              0u)
        << result.output;
    EXPECT_NE(result.output.find("Printed 300 VTK files"), std::string::npos) << result.output;
}

// A list whose first time is negative is ignored as a whole; silently
// outputting every stored time instead would pass for what was asked.
TEST(timeWalk, negativeFirstTimeIgnoresTheListWithAWarning) {
    resultsFolder f;
    f.times = {0, 1, 2};
    commandCase c(f);
    writeText(c.file("times.txt"), "-0.5\n1\n");
    const std::vector<std::pair<std::vector<std::string>, std::string>> calls = {
        {{"-times", "(-1,2)"}, "-times (-1)"}, {{"-timeList", c.file("times.txt")}, "-timeList (-0.5)"}};
    for (const auto& [options, given] : calls) {
        std::vector<std::string> args = {"-vtk"};
        args.insert(args.end(), options.begin(), options.end());
        const runResult result = c.run(args);
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_EQ(result.output, "WARNING: The first time given with " + given +
                                     " is negative, so the whole list is ignored and every stored time is "
                                     "output.\nPrinted 3 VTK files of all cables in folder " +
                                     c.dir.str() + "/VTK\n");
    }
}

}  // namespace
}  // namespace kelva
