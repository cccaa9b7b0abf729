// The pairwise update of running statistics against one pass over all values.
#include "statistics/pooledStatistics.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace kelva {
namespace {

using accumulator = rangeStatistics::accumulator;

// Builds an accumulator over values[first, last), giving each value its index as its time, so the
// times of the extremes from separate pieces can be compared with one pass over everything; an
// empty range adds nothing.
accumulator onePass(const std::vector<double>& values, std::size_t first, std::size_t last) {
    accumulator a;
    for (std::size_t i = first; i < last; ++i) a.add(values[i], static_cast<double>(i));
    return a;
}

TEST(pooledStatisticsTest, piecesCombineToOnePassOverAllValues) {
    std::mt19937 draws(7);
    std::normal_distribution<double> tension(5e6, 2e5);  // a large mean tests the update's cancellation
    std::vector<double> values(1000);
    for (double& v : values) v = tension(draws);
    // Splits into uneven pieces, including empty and single-value pieces.
    for (const std::vector<std::size_t>& cuts : std::vector<std::vector<std::size_t>>{
             {0, 500, 1000}, {0, 1, 1000}, {0, 0, 300, 301, 1000}, {0, 999, 1000}, {0, 100, 200, 700, 1000}}) {
        // The pooled result starts empty, so the first combine joins an empty accumulator with a
        // piece, and cuts such as {0, 0, 300} also pool empty pieces.
        accumulator pooled;
        for (std::size_t p = 0; p + 1 < cuts.size(); ++p)
            pooled = pooledStatistics::combine(pooled, onePass(values, cuts[p], cuts[p + 1]));
        const accumulator all = onePass(values, 0, values.size());
        EXPECT_EQ(pooled.count, all.count);
        // With a mean near 5e6, this relative tolerance allows about 5e-6 N.
        EXPECT_NEAR(pooled.mean, all.mean, 1e-12 * all.mean);
        EXPECT_NEAR(pooled.standardDeviation(), all.standardDeviation(), 1e-9 * all.standardDeviation());
        EXPECT_EQ(pooled.minimum, all.minimum);
        EXPECT_EQ(pooled.timeOfMinimum, all.timeOfMinimum);
        EXPECT_EQ(pooled.maximum, all.maximum);
        EXPECT_EQ(pooled.timeOfMaximum, all.timeOfMaximum);
    }
}

// Both pieces hold 4.0 and 2.0, so the pooled extremes must take their times from the first
// argument (2.0 and 1.0), not 7.0 and 8.0.
TEST(pooledStatisticsTest, tiesKeepTheEarlierPiece) {
    accumulator a, b;
    a.add(2.0, 1.0);
    a.add(4.0, 2.0);
    b.add(4.0, 7.0);
    b.add(2.0, 8.0);
    const accumulator pooled = pooledStatistics::combine(a, b);
    EXPECT_EQ(pooled.timeOfMaximum, 2.0);
    EXPECT_EQ(pooled.timeOfMinimum, 1.0);
}

}  // namespace
}  // namespace kelva
