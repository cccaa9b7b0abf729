// The process limit met while starting cases: fewer run at once from then on
// and every case still runs; the campaign stops only when none can start. The
// children are this test program, asked to run no test.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "campaign/caseScheduler.h"
#include "support/testSupport.h"

namespace kelva {
namespace {

using namespace test;

// fork() that fails with EAGAIN on the calls listed (counted from 1), as a process limit would.
std::function<int()> limitedFork(std::vector<int> failing, int& calls) {
    return [failing, &calls] {
        ++calls;
        for (const int f : failing)
            if (f == calls || f < 0) {
                errno = EAGAIN;
                return -1;
            }
        return static_cast<int>(::fork());
    };
}

caseScheduler noTestChildren(const tempFolder& dir, std::function<int()> forkProcess) {
    return caseScheduler([](int) { return std::vector<std::string>{"--gtest_filter=-*"}; },
                         [&dir](int k) { return dir.file("log" + std::to_string(k) + ".txt"); },
                         std::move(forkProcess));
}

TEST(caseScheduler, theProcessLimitMeansFewerAtOnceNotAStop) {
    tempFolder dir;
    int calls = 0;
    testing::internal::CaptureStdout();
    const std::vector<caseScheduler::outcome> failed =
        noTestChildren(dir, limitedFork({3}, calls)).run({0, 1, 2, 3, 4, 5}, 4);
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(failed.empty());
    EXPECT_EQ(calls, 7) << "six cases and the one refused start";
    EXPECT_NE(output.find("WARNING: The process limit is reached; running 2 cases at once from now on."),
              std::string::npos)
        << output;
}

TEST(caseSchedulerDeathTest, noCaseAbleToStartStopsTheCampaign) {
    tempFolder dir;
    int calls = 0;
    EXPECT_EXIT(noTestChildren(dir, limitedFork({-1}, calls)).run({0, 1}, 2), ::testing::ExitedWithCode(1),
                "");
}

}  // namespace
}  // namespace kelva
