#include "campaign/caseProgress.h"

#include <gtest/gtest.h>

namespace kelva {
namespace {

// Five cases two at once: the estimate is the cases left at the mean time so
// far, shared by as many as run at once (never more than are left).
TEST(caseProgress, estimatesFromTheCasesDoneAndTheNumberAtOnce) {
    caseProgress p(5, 2);
    EXPECT_EQ(p.finished("calm1", 0, 10.0), "[1/5] calm1: done in 10.0 s; about 20 s left");  // 4 * 10 / 2
    EXPECT_EQ(p.finished("calm2", 0, 30.0), "[2/5] calm2: done in 30.0 s; about 30 s left");  // 3 * 20 / 2
    EXPECT_EQ(p.finished("rough1", 1, 2.0), "[3/5] rough1: failed with exit code 1 after 2.00 s; about 14 s left");
    EXPECT_EQ(p.finished("rough2", 0, 158.0), "[4/5] rough2: done in 158 s; about 50 s left");  // 1 * 50 / 1
    EXPECT_EQ(p.finished("rough3", 0, 1.0), "[5/5] rough3: done in 1.00 s; none left");
}

TEST(caseProgress, givesDurationsWithTwoOrThreeSignificantDigits) {
    const std::pair<double, const char*> cases[] = {
        {0.0073, "0.0073 s"}, {0.00012345, "0.00012 s"}, {0.25, "0.25 s"}, {0.996, "1.00 s"},
        {1.0, "1.00 s"},      {12.34, "12.3 s"},         {158.0, "158 s"},  {3725.4, "3725 s"},
        {0.0, "0 s"},
    };
    for (const auto& [seconds, text] : cases) EXPECT_EQ(caseProgress::duration(seconds), text) << seconds;
}

TEST(caseProgress, saysTheTimeLeftInUnitsAReaderTakesIn) {
    const std::pair<double, const char*> cases[] = {
        {0.2, "about 1 s left"},     {59.0, "about 59 s left"},    {59.6, "about 1 min left"},
        {150.0, "about 3 min left"}, {5399.0, "about 90 min left"}, {5400.0, "about 1.5 h left"},
    };
    for (const auto& [seconds, text] : cases) EXPECT_EQ(caseProgress::left(seconds), text) << seconds;
}

}  // namespace
}  // namespace kelva
