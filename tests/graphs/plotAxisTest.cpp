// The axis every graph shares: round ticks covering the axis for ordinary
// ranges, and a few finite ticks at once for limits only a damaged state gives.
#include "graphs/plotAxis.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "support/paramName.h"
#include "support/testSupport.h"

namespace kelva {
namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();

struct axisCase {
    double low, high;
    int count;
    bool widen;
    double step, axisLow, axisHigh;
    int decimals;
};

class niceAxisTest : public ::testing::TestWithParam<axisCase> {};

// Steps of 1, 2 or 5 times a power of ten; ticks on multiples of the step
// that cover the axis without leaving it.
TEST_P(niceAxisTest, ticksAreRoundMultiplesOfTheStepCoveringTheAxis) {
    const axisCase& c = GetParam();
    const plotAxis a = plotAxis::niceAxis(c.low, c.high, c.count, c.widen);
    EXPECT_DOUBLE_EQ(a.step, c.step);
    EXPECT_DOUBLE_EQ(a.low, c.axisLow);
    EXPECT_DOUBLE_EQ(a.high, c.axisHigh);
    EXPECT_EQ(a.decimals, c.decimals);
    ASSERT_GE(a.ticks.size(), 2u);
    const double tolerance = 1e-9 * a.step;
    EXPECT_GE(a.ticks.front(), a.low - tolerance);
    EXPECT_LT(a.ticks.front() - a.step, a.low - tolerance);
    EXPECT_LE(a.ticks.back(), a.high + tolerance);
    EXPECT_GT(a.ticks.back() + a.step, a.high + tolerance);
    for (std::size_t i = 0; i < a.ticks.size(); ++i) {
        EXPECT_NEAR(a.ticks[i] / a.step, std::round(a.ticks[i] / a.step), 1e-9) << i;
        if (i > 0) {
            EXPECT_NEAR(a.ticks[i] - a.ticks[i - 1], a.step, tolerance) << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(ranges, niceAxisTest,
                         ::testing::Values(axisCase{0, 440, 8, false, 100, 0, 440, 0},
                                           axisCase{52.42, 198.79, 6, true, 50, 50, 200, 0},
                                           axisCase{0, 0.9, 5, true, 0.2, 0, 1, 1},
                                           axisCase{-3.2, 7.1, 5, true, 5, -5, 10, 0},
                                           axisCase{0.0012, 0.0047, 6, false, 0.001, 0.0012, 0.0047, 3},
                                           axisCase{5, 5, 4, false, 0.2, 4.75, 5.25, 1},
                                           axisCase{0, 0, 4, true, 0.5, -1, 1, 1}),
                         [](const ::testing::TestParamInfo<axisCase>& info) {
                             const axisCase& k = info.param;
                             return test::paramName(info.index, test::describe(k.low, "to", k.high, k.count, "ticks",
                                                                               k.widen ? "widened" : "kept"));
                         });

// Limits no plot has but a damaged state can give: not finite, a band a
// few units in the last place wide far from zero, the ends of the doubles.
struct hostileLimits {
    const char* label;
    double low, high;
};
const std::vector<hostileLimits> hostile = {
    {"NaN", nan, nan},
    {"NaN and a value", nan, 3.0},
    {"infinite", -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()},
    {"a few ulps at 1e6", 1e6, std::nextafter(std::nextafter(1e6, 2e6), 2e6)},
    {"a few ulps at -3e12", -3e12, std::nextafter(-3e12, 0.0)},
    {"largest doubles", -std::numeric_limits<double>::max(), std::numeric_limits<double>::max()},
    {"subnormal", 0.0, std::numeric_limits<double>::denorm_min()},
};

// Each axis comes back at once with a finite step, a few ticks inside it and
// a sane number of decimals. The computation runs in a child with an alarm
// first, so that an endless tick loop fails the test instead of hanging it.
TEST(niceAxis, hostileLimitsGiveAFewTicksAtOnce) {
    const test::runResult child = test::runInChild([] {
        ::alarm(10);
        for (const hostileLimits& h : hostile)
            for (const bool widen : {false, true}) plotAxis::niceAxis(h.low, h.high, 6, widen);
    });
    ASSERT_EQ(child.exitCode, 0) << "niceAxis did not return (killed by the alarm or a crash)";
    for (const hostileLimits& h : hostile) {
        for (const bool widen : {false, true}) {
            const plotAxis a = plotAxis::niceAxis(h.low, h.high, 6, widen);
            EXPECT_TRUE(std::isfinite(a.step) && a.step > 0.0) << h.label << ": step " << a.step;
            EXPECT_TRUE(std::isfinite(a.low) && std::isfinite(a.high) && a.low < a.high)
                << h.label << ": " << a.low << " to " << a.high;
            EXPECT_GE(a.ticks.size(), 2u) << h.label;
            EXPECT_LE(a.ticks.size(), 10u) << h.label;
            for (const double t : a.ticks) {
                EXPECT_GE(t, a.low - 1e-9 * a.step) << h.label;
                EXPECT_LE(t, a.high + 1e-9 * a.step) << h.label;
            }
            EXPECT_GE(a.decimals, 0) << h.label;
            EXPECT_LE(a.decimals, 17) << h.label;
        }
    }
}

}  // namespace
}  // namespace kelva
