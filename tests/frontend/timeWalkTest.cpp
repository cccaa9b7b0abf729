// The three walks through the output times, seen through the index table of
// -vtk: all stored times, listed times, and a fixed step.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/commandCase.h"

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
                      walkCase{{0, 1, 2}, {"-times", "2 0 1.5", "-dt", "0.5"}, {"2", "0", "1.5"}}));

// A step too small to move the time on would repeat one output for ever.
TEST(timeWalk, stepThatCannotAdvanceEndsTheRun) {
    resultsFolder f;
    f.times = {1, 2};
    commandCase c(f);
    const runResult result = c.run({"-vtk", "-dt", "1e-300"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.output,
              "FATAL ERROR: The step given with -dt (1e-300) does not advance the output time beyond 1. Exiting "
              "kelvaPost.x\n");
}

}  // namespace
}  // namespace kelva
