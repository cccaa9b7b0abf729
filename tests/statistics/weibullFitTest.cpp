// The Weibull fit by probability-weighted moments: known distributions
// recovered from many peaks, the pair form of lambda2 against the usual
// 2 b1 - b0, the cases without a fit, and the quantiles of the largest of N
// peaks against F(x)^N evaluated directly.
#include "statistics/weibullFit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace kelva {
namespace {

// Peaks drawn from F(x) = 1 - exp(-(x / scale)^shape) by inverting F.
std::vector<double> weibullPeaks(double shape, double scale, int count, unsigned seed) {
    std::mt19937_64 random(seed);
    std::uniform_real_distribution<double> uniform(0.0, 1.0);
    std::vector<double> peaks;
    for (int i = 0; i < count; ++i) peaks.push_back(scale * std::pow(-std::log1p(-uniform(random)), 1.0 / shape));
    return peaks;
}

// Over many seeds the estimates spread by about 0.9 / sqrt(N) (shape) and at
// most 1.3 / sqrt(N) (scale, largest for small shapes) relative to the true
// values; four such spreads allow for the one seed used here.
TEST(weibullFit, recoversShapeAndScaleFromManyPeaks) {
    const int count = 20000;
    const double spread = 1.0 / std::sqrt(static_cast<double>(count));
    for (const double shape : {0.8, 1.0, 1.5, 2.5}) {
        const weibullFit fit(weibullPeaks(shape, 1000.0, count, 11));
        ASSERT_TRUE(fit.valid()) << shape;
        EXPECT_NEAR(fit.shape(), shape, 4.0 * 0.9 * spread * shape) << shape;
        EXPECT_NEAR(fit.scale(), 1000.0, 4.0 * 1.3 * spread * 1000.0) << shape;
    }
}

// b0 = mean, b1 = sum (i - 1) / (N - 1) p_(i) / N over the sorted peaks.
TEST(weibullFit, lambda2OverPairsIsTwoB1MinusB0) {
    for (const int count : {2, 3, 10, 101}) {
        std::vector<double> peaks = weibullPeaks(1.3, 50.0, count, 5);
        const weibullFit fit(peaks);  // unsorted on purpose
        std::sort(peaks.begin(), peaks.end());
        const double n = static_cast<double>(count);
        double b0 = 0.0, b1 = 0.0;
        for (int i = 0; i < count; ++i) {
            b0 += peaks[i] / n;
            b1 += static_cast<double>(i) / (n - 1.0) * peaks[i] / n;
        }
        EXPECT_NEAR(fit.lambda1(), b0, 1e-13 * b0) << count;
        EXPECT_NEAR(fit.lambda2(), 2.0 * b1 - b0, 1e-12 * b0) << count;
    }
}

// lambda2 / lambda1 = 1/2 is the exponential distribution: shape 1, scale lambda1.
TEST(weibullFit, peaksOfAnExponentialHaveShapeOne) {
    const weibullFit fit({5.0, 1.0, 2.0});  // lambda1 = 8/3, lambda2 = 4/3
    ASSERT_TRUE(fit.valid());
    EXPECT_NEAR(fit.shape(), 1.0, 1e-15);
    EXPECT_NEAR(fit.scale(), 8.0 / 3.0, 1e-14);
}

TEST(weibullFit, noFitWithoutSpreadOrWithTooMuch) {
    struct testCase {
        std::string what;
        std::vector<double> peaks;
    };
    const testCase cases[] = {
        {"no peak", {}},
        {"one peak", {3.0}},
        {"equal peaks: lambda2 exactly 0", std::vector<double>(1001, 707.1067811865476)},
        {"lambda2 = lambda1", {0.0, 0.0, 0.0, 10.0}},
        {"lambda2 > lambda1 cannot come from peaks >= 0, but is refused", {-5.0, 0.0, 1.0, 10.0}},
    };
    for (const testCase& c : cases) {
        const weibullFit fit(c.peaks);
        EXPECT_FALSE(fit.valid()) << c.what;
        for (double x : {fit.shape(), fit.scale(), fit.largestQuantile(0.5, 100.0)})
            EXPECT_TRUE(std::isnan(x)) << c.what;
    }
    EXPECT_EQ(weibullFit(cases[2].peaks).lambda2(), 0.0);
    EXPECT_EQ(weibullFit({3.0}).lambda1(), 3.0);
}

// F(x)^N with F(x) = 1 - exp(-(x / scale)^shape), evaluated directly.
double largestCdf(double x, double shape, double scale, double count) {
    return std::pow(-std::expm1(-std::pow(x / scale, shape)), count);
}

// The x at which the direct F(x)^N reaches q, by bisection of log x (a
// fraction of a peak in the target duration puts x many decades below scale).
double bisect(double q, double shape, double scale, double count) {
    double low = 1e-250 * scale, high = scale;
    while (largestCdf(high, shape, scale, count) < q) high *= 2.0;
    for (int i = 0; i < 200; ++i) {
        const double middle = std::sqrt(low * high);
        (largestCdf(middle, shape, scale, count) < q ? low : high) = middle;
    }
    return std::sqrt(low * high);
}

TEST(weibullFit, largestQuantileSolvesTheDirectDistributionOfTheLargest) {
    const weibullFit fit(weibullPeaks(1.7, 2000.0, 500, 3));
    ASSERT_TRUE(fit.valid());
    for (const double count : {0.01, 0.5, 1.0, 10.0, 1080.0, 1e5}) {
        for (const double q : {std::exp(-1.0), 0.9, 0.01, 0.999}) {
            const double x = fit.largestQuantile(q, count);
            EXPECT_NEAR(x, bisect(q, fit.shape(), fit.scale(), count), 1e-8 * x) << count << " " << q;
        }
    }
}

// Where q^(1/N) rounds to within a few units of 1, 1 - q^(1/N) written as it
// reads would keep only a digit or two; 1 - q^(1/N) -> -ln(q) / N then, and
// the quantile tends to scale (ln N - ln(-ln q))^(1/shape).
TEST(weibullFit, largestQuantileKeepsItsDigitsForHugeCounts) {
    const weibullFit fit({1.0, 2.0, 4.0, 9.0});
    ASSERT_TRUE(fit.valid());
    for (const double count : {1e12, 1e15, 1e30}) {
        for (const double q : {std::exp(-1.0), 0.9}) {
            const double limit = fit.scale() * std::pow(std::log(count) - std::log(-std::log(q)), 1.0 / fit.shape());
            EXPECT_NEAR(fit.largestQuantile(q, count), limit, 1e-12 * limit) << count << " " << q;
        }
    }
}

}  // namespace
}  // namespace kelva
