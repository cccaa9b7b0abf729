// Up-crossings of a level and the peaks between them, on series small enough
// to count by hand.
#include "statistics/levelCrossings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelva {
namespace {

TEST(levelCrossings, countsUpCrossingsAndTheLargestValueBetweenThem) {
    struct testCase {
        std::string what;
        std::vector<double> series;
        double level;
        long upCrossings;
        // Each peak is measured from the level and lies between two consecutive up-crossings, so a
        // series with n up-crossings yields n - 1 peaks.
        std::vector<double> peaks;
    };
    const testCase cases[] = {
        {"three crossings, the last onto the level", {-1, 2, -1, 3, 1, -2, 0, -1}, 0.0, 3, {2, 3}},
        {"from the level up is no crossing, onto it is", {-1, 0, 1, -1, 0, 2}, 0.0, 2, {1}},
        {"values before the first and after the last crossing make no peak", {9, -1, 1, -1, 4, -1, 9}, 0.0, 3, {1, 4}},
        {"a peak may come long after the crossing", {-1, 1, 0.5, 0.8, 7, 3, -4, 2}, 0.0, 2, {7}},
        {"a peak above a level far from zero", {99, 101, 98, 102, 95, 105, 99, 101}, 100.0, 4, {1, 2, 5}},
        {"one crossing makes no peak", {3, 1, 2, -1}, 1.5, 1, {}},
        {"never below the level", {1, 2, 1, 3}, 1.0, 0, {}},
        {"no values", {}, 0.0, 0, {}},
    };
    for (const testCase& c : cases) {
        // A fresh counter for each case, because the counts build up over every value added.
        levelCrossings crossings(c.level);
        for (double v : c.series) crossings.add(v);
        EXPECT_EQ(crossings.upCrossings(), c.upCrossings) << c.what;
        EXPECT_EQ(crossings.peaks(), c.peaks) << c.what;
    }
}

}  // namespace
}  // namespace kelva
