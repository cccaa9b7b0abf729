// The running statistics behind -range: numerically stable mean and deviation
// far from zero, NaN values left out and counted, and the table they write.
#include "statistics/rangeStatistics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <vector>

namespace kelva {
namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// A large tension with small changes on top: the naive mean of squares minus
// the squared mean loses every digit of the deviation here; the running
// update must keep it to the precision of a two-pass computation.
TEST(rangeStatistics, meanAndDeviationStayAccurateFarFromZero) {
    for (const double offset : {0.0, 1e6, 1e9}) {
        rangeStatistics::accumulator a;
        std::vector<double> values;
        unsigned state = 12345;
        for (int i = 0; i < 1000; ++i) {
            state = state * 1103515245u + 12345u;  // a fixed pseudo-random sequence
            values.push_back(offset + static_cast<double>(state % 10000) / 10000.0);
            a.add(values.back(), i);
        }
        double mean = 0.0;
        for (double v : values) mean += (v - offset) / values.size();
        double squares = 0.0;
        for (double v : values) squares += (v - offset - mean) * (v - offset - mean);
        const double deviation = std::sqrt(squares / values.size());
        EXPECT_EQ(a.count, 1000) << offset;
        EXPECT_NEAR(a.mean - offset, mean, 1e-6) << offset;
        EXPECT_NEAR(a.standardDeviation(), deviation, 1e-6 * deviation) << offset;
    }
}

TEST(rangeStatistics, nanValuesAreLeftOutAndCounted) {
    rangeStatistics::accumulator a;
    const std::vector<double> values = {nan, 4.0, nan, 2.0, 6.0};
    for (std::size_t i = 0; i < values.size(); ++i) a.add(values[i], 10.0 + i);
    EXPECT_EQ(a.count, 3);
    EXPECT_EQ(a.nanCount, 2);
    EXPECT_DOUBLE_EQ(a.mean, 4.0);
    EXPECT_DOUBLE_EQ(a.standardDeviation(), std::sqrt(8.0 / 3.0));
    EXPECT_EQ(a.minimum, 2.0);
    EXPECT_EQ(a.timeOfMinimum, 13.0);
    EXPECT_EQ(a.maximum, 6.0);
    EXPECT_EQ(a.timeOfMaximum, 14.0);

    rangeStatistics::accumulator single;
    single.add(5.0, 1.0);
    EXPECT_EQ(single.standardDeviation(), 0.0);
    EXPECT_TRUE(std::isnan(rangeStatistics::accumulator{}.standardDeviation()));
}

// Two points over two times, the second point NaN at both: the header names
// the run and counts the NaN values, the rows follow the column names, and a
// point without values shows NaN rather than zeros.
TEST(rangeStatistics, writesHeaderAndRowsWithNaNForPointsWithoutValues) {
    rangeStatistics r("line7", {0.0, 12.5}, 3, 4);
    const double tensionsAt2[] = {100.0, nan};
    const double strainsAt2[] = {0.001, nan};
    const double tensionsAt1[] = {300.0, nan};
    const double strainsAt1[] = {0.003, 0.002};
    EXPECT_EQ(r.add(2.0, tensionsAt2, strainsAt2), 2);
    EXPECT_EQ(r.add(1.0, tensionsAt1, strainsAt1), 1);
    EXPECT_EQ(r.times(), 2);
    EXPECT_EQ(r.firstTime(), 1.0);
    EXPECT_EQ(r.lastTime(), 2.0);

    std::ostringstream table;
    r.writeTable(table);
    EXPECT_EQ(table.str(),
              "% line7: range over 2 output times, t = 1 to 2 s; NaN values left out: tension 2, strain 1\n"
              "% s[m]\tTmin[N]\ttTmin[s]\tTmean[N]\tTstd[N]\tTmax[N]\ttTmax[s]"
              "\tepsMin[-]\ttEpsMin[s]\tepsMean[-]\tepsStd[-]\tepsMax[-]\ttEpsMax[s]\n"
              "0\t100\t2\t200\t100\t300\t1\t0.001\t2\t0.002\t0.001\t0.003\t1\n"
              "12.5\tNaN\tNaN\tNaN\tNaN\tNaN\tNaN\t0.002\t1\t0.002\t0\t0.002\t1\n");

    std::ostringstream ends;
    rangeStatistics::writeEndHeader(ends, {r});
    r.writeEndRows(ends);
    EXPECT_EQ(ends.str(),
              "% End tension of every cable over 2 output times, t = 1 to 2 s; NaN values left out: 2\n"
              "% vertex\ts[m]\tTmin[N]\ttTmin[s]\tTmean[N]\tTstd[N]\tTmax[N]\ttTmax[s]\t% cable end\n"
              "3\t0\t100\t2\t200\t100\t300\t1\t% line7 start\n"
              "4\t12.5\tNaN\tNaN\tNaN\tNaN\tNaN\tNaN\t% line7 end\n");
}

}  // namespace
}  // namespace kelva
