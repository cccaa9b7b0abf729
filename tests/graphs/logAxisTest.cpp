// The logarithmic axis shared by the damage and the life graphs: limits at 1,
// 2 or 5 times a power of ten closest around the data, reaching at most the
// given decades from the end that is kept.
#include "graphs/logAxis.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace kelva {
namespace {

struct axisCase {
    double smallest, largest;
    double low, high;
};

void expectLimits(const axisCase& c, int decades, logAxis::kept end) {
    const logAxis a = logAxis::around(std::min(c.smallest, c.largest), std::max(c.smallest, c.largest), decades, end);
    EXPECT_DOUBLE_EQ(a.low, c.low) << c.smallest << " " << c.largest;
    EXPECT_DOUBLE_EQ(a.high, c.high) << c.smallest << " " << c.largest;
}

// A damage: the highest always shows, the smallest at most ten decades below it.
TEST(logAxis, keepingTheTopClosesAroundTheDataAtOneTwoOrFive) {
    for (const axisCase& c : {axisCase{2e-7, 3e-3, 2e-7, 5e-3}, axisCase{1e-4, 1e-2, 1e-4, 1e-2},
                              axisCase{5.5e-3, 6e-3, 5e-3, 1e-2}, axisCase{1e-3, 1e-3, 1e-3, 2e-3},
                              axisCase{1.62e-7, 1.01e-7, 1e-7, 2e-7}, axisCase{1e-30, 0.5, 5e-11, 0.5},
                              axisCase{0.0, 3.0, 2.0, 5.0}, axisCase{0.0, 0.0, 0.1, 1.0}})
        expectLimits(c, 10, logAxis::kept::top);
}

// A life: the shortest always shows, the longest at most eight decades above it.
TEST(logAxis, keepingTheBottomClosesAroundTheDataAtOneTwoOrFive) {
    for (const axisCase& c : {axisCase{37.0, 5000.0, 20.0, 5000.0}, axisCase{3.0, 2e12, 2.0, 5e8},
                              axisCase{150.0, 150.0, 100.0, 200.0}, axisCase{100.0, 100.0, 100.0, 200.0},
                              axisCase{0.0, 0.0, 0.1, 1.0}})
        expectLimits(c, 8, logAxis::kept::bottom);
}

// Plain numbers within three decades of 1, powers of ten beyond.
TEST(logAxis, labelsArePlainNumbersWithinThreeDecades) {
    const std::pair<double, const char*> cases[] = {
        {200.0, "200"},
        {500.0, "500"},
        {1000.0, "1000"},
        {5000.0, "5000"},
        {1.0, "1"},
        {0.002, "0.002"},
        {0.0015, "0.0015"},
        {1e4, "10<tspan dy=\"-7\" font-size=\"10\">4</tspan>"},
        {2e-4, "2×10<tspan dy=\"-7\" font-size=\"10\">-4</tspan>"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(logAxis::label(value), text) << value;
}

}  // namespace
}  // namespace kelva
