// The reversals of a series, and the claim the short-term statistics rest
// on: the up-crossings of a level and the peaks between them are the same
// whether the full series or only its reversals are counted.
#include "statistics/reversalSeries.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "statistics/levelCrossings.h"

namespace kelva {
namespace {

std::vector<double> reversalsOf(const std::vector<double>& series) {
    reversalSeries r;
    for (double v : series) r.add(v);
    EXPECT_EQ(r.samples(), static_cast<long>(series.size()));
    std::vector<double> out;
    for (std::size_t i = 0; i < r.size(); ++i) out.push_back(r[i]);
    return out;
}

TEST(reversalSeries, keepsTheFirstValueTheTurningPointsAndTheLastValue) {
    struct testCase {
        std::vector<double> series;
        std::vector<double> reversals;
    };
    const testCase cases[] = {
        {{}, {}},
        {{5}, {5}},
        {{5, 5, 5}, {5}},
        {{1, 2, 3, 4}, {1, 4}},
        {{1, 3, 2, 2, 5, 5, 4, 6}, {1, 3, 2, 5, 4, 6}},  // a plateau at a turn counts once
        {{0, 1, 1, 2, 1, 0, 0, -1}, {0, 2, -1}},          // a plateau within a rise is no turn
        {{2, 2, 1, 3}, {2, 1, 3}},
    };
    for (const testCase& c : cases) EXPECT_EQ(reversalsOf(c.series), c.reversals) << c.series.size();
}

struct crossingsAndPeaks {
    long upCrossings;
    std::vector<double> peaks;
};

crossingsAndPeaks count(const std::vector<double>& series, double level) {
    levelCrossings c(level);
    for (double v : series) c.add(v);
    return {c.upCrossings(), c.peaks()};
}

// Random series of several kinds, integer-valued ones among them (a walk
// drawn back towards 0, a rounded sine) so that values equal to the level
// and plateaus occur; the level at the mean, at
// sample values and between them.
TEST(reversalSeries, reversalsCrossEveryLevelAndPeakAsTheFullSeries) {
    std::mt19937_64 random(2024);
    std::normal_distribution<double> normal(0.0, 1.0);
    std::uniform_int_distribution<int> step(-2, 2);
    const std::vector<std::pair<std::string, std::function<double(int, double)>>> kinds = {
        {"white noise", [&](int, double) { return 1e6 + normal(random); }},
        {"integer walk", [&](int, double previous) { return std::round(0.9 * previous) + step(random); }},
        {"sine and noise",
         [&](int k, double) { return 5e4 + 1e3 * std::sin(0.07 * k) + 2e2 * std::sin(0.9 * k) + normal(random); }},
        {"rounded sine", [&](int k, double) { return std::round(8.0 * std::sin(0.05 * k) + normal(random)); }},
    };
    for (const auto& [name, next] : kinds) {
        for (int trial = 0; trial < 20; ++trial) {
            std::vector<double> series;
            double previous = 0.0;
            for (int k = 0; k < 3000; ++k) series.push_back(previous = next(k, previous));
            const std::vector<double> reversals = reversalsOf(series);
            ASSERT_LT(reversals.size(), series.size()) << name;
            double mean = 0.0;
            for (double v : series) mean += v / static_cast<double>(series.size());
            std::vector<double> levels = {mean, series[series.size() / 2], series.front(),
                                          *std::max_element(series.begin(), series.end()),
                                          *std::min_element(series.begin(), series.end())};
            for (const double level : levels) {
                const crossingsAndPeaks full = count(series, level);
                const crossingsAndPeaks reduced = count(reversals, level);
                EXPECT_EQ(reduced.upCrossings, full.upCrossings) << name << " trial " << trial << " level " << level;
                EXPECT_EQ(reduced.peaks, full.peaks) << name << " trial " << trial << " level " << level;
            }
            EXPECT_GT(count(series, mean).upCrossings, 2) << name;  // the comparison has something to compare
        }
    }
}

}  // namespace
}  // namespace kelva
