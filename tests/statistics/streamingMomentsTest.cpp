// The streaming moments against a two-pass computation far from zero, and
// their undefined cases.
#include "statistics/streamingMoments.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace kelva {
namespace {

// Central moments of the values by two passes, the deviations taken from a
// mean computed about the offset, so the reference loses nothing to it.
struct twoPass {
    double mean = 0.0, m2 = 0.0, m3 = 0.0, m4 = 0.0;

    twoPass(const std::vector<double>& values, double offset) {
        const double n = static_cast<double>(values.size());
        double shifted = 0.0;
        for (double v : values) shifted += v - offset;
        shifted /= n;
        mean = offset + shifted;
        for (double v : values) {
            const double d = (v - offset) - shifted;
            m2 += d * d / n;
            m3 += d * d * d / n;
            m4 += d * d * d * d / n;
        }
    }
};

// A tension of 1e6 N (or more) with small, skewed variations on top: raw
// power sums would lose every digit of the higher moments here. What is left
// is the resolution of the values themselves: a deviation of about sigma
// holds only eps * offset / sigma of relative precision.
TEST(streamingMoments, matchTwoPassMomentsOfALongSeriesFarFromZero) {
    for (const double offset : {0.0, 1e6, 1e9}) {
        std::mt19937_64 random(7);
        std::exponential_distribution<double> skewed(0.1);  // mean 10 N, skewness 2, kurtosis 9
        std::normal_distribution<double> noise(0.0, 3.0);
        std::vector<double> values;
        streamingMoments m;
        for (int k = 0; k < 200000; ++k) {
            values.push_back(offset + skewed(random) + noise(random));
            m.add(values.back());
        }
        const twoPass reference(values, offset);
        const double resolution =
            1e-10 + 100.0 * std::numeric_limits<double>::epsilon() * offset / std::sqrt(reference.m2);
        EXPECT_EQ(m.count(), 200000);
        EXPECT_NEAR(m.mean(), reference.mean, 1e-13 * offset + 1e-12) << offset;
        EXPECT_NEAR(m.variance(), reference.m2, resolution * reference.m2) << offset;
        EXPECT_NEAR(m.skewness(), reference.m3 / std::pow(reference.m2, 1.5), 10.0 * resolution) << offset;
        EXPECT_NEAR(m.kurtosis(), reference.m4 / (reference.m2 * reference.m2), 10.0 * resolution) << offset;
        EXPECT_GT(m.skewness(), 1.0) << offset;  // the skewed part is seen at all
    }
}

TEST(streamingMoments, minimumAndMaximumAreThoseOfTheValues) {
    streamingMoments m;
    for (double v : {3.0, -1.5, 7.25, 7.0, -1.0}) m.add(v);
    EXPECT_EQ(m.minimum(), -1.5);
    EXPECT_EQ(m.maximum(), 7.25);
}

// No values: every figure NaN. One value or a constant series far from
// zero: no variance, so skewness and kurtosis are NaN, not 0/0 noise.
TEST(streamingMoments, withoutVarianceSkewnessAndKurtosisAreNaN) {
    const streamingMoments none;
    for (double x : {none.mean(), none.variance(), none.standardDeviation(), none.skewness(), none.kurtosis(),
                     none.minimum(), none.maximum()})
        EXPECT_TRUE(std::isnan(x));
    for (const int count : {1, 1000}) {
        streamingMoments constant;
        for (int k = 0; k < count; ++k) constant.add(1234567.891);
        EXPECT_EQ(constant.mean(), 1234567.891) << count;
        EXPECT_EQ(constant.standardDeviation(), 0.0) << count;
        EXPECT_TRUE(std::isnan(constant.skewness())) << count;
        EXPECT_TRUE(std::isnan(constant.kurtosis())) << count;
    }
}

}  // namespace
}  // namespace kelva
