// The parametric bootstrap of the most probable maximum: its quantiles are
// numpy's default, its 0.9 intervals cover the true MPM about nine times in
// ten over many synthetic records, it draws the same numbers from the same
// seed, and it counts the resamples whose fit fails.
#include "statistics/parametricBootstrap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "statistics/bootstrapStream.h"
#include "statistics/weibullDistribution.h"

namespace kelva {
namespace {

// numpy.quantile([3, 1, 4, 2, 10], p) with the default linear method.
TEST(parametricBootstrap, quantilesInterpolateBetweenOrderStatistics) {
    const std::vector<double> sorted = {1.0, 2.0, 3.0, 4.0, 10.0};
    const std::pair<double, double> cases[] = {{0.0, 1.0}, {0.05, 1.2}, {0.5, 3.0}, {0.9, 7.6}, {0.95, 8.8}, {1.0, 10.0}};
    for (const auto& [p, expected] : cases) EXPECT_NEAR(parametricBootstrap::quantile(sorted, p), expected, 1e-12) << p;
    EXPECT_EQ(parametricBootstrap::quantile({5.0}, 0.95), 5.0);
    EXPECT_TRUE(std::isnan(parametricBootstrap::quantile({}, 0.5)));
}

std::vector<double> weibullPeaks(const weibullDistribution& d, int count, std::uint64_t seed) {
    bootstrapStream stream(seed);
    std::vector<double> peaks;
    for (int i = 0; i < count; ++i) peaks.push_back(d.inverse(stream.next()));
    return peaks;
}

// 200 records of 200 peaks each from one Weibull, N = 1000 peaks in the
// target: the share of 0.9 intervals that hold the true MPM is a binomial
// share of 200 around 0.9 (its spread about 0.02) when the intervals are right.
TEST(parametricBootstrap, intervalsCoverTheTrueMostProbableMaximum) {
    const weibullDistribution truth{0.0, 1000.0, 1.3};
    const double count = 1000.0;
    const double trueMpm = truth.largestQuantile(extremeEstimate::mostProbableQuantile, count);
    int covered = 0;
    for (int record = 0; record < 200; ++record) {
        const extremeEstimate e = extremeEstimate::of(fitKind::weibull, {weibullPeaks(truth, 200, 1000 + record), 0.0, count});
        const mpmInterval i = parametricBootstrap::of(e, 0.9, 200, bootstrapStream::seedOf(0, record));
        ASSERT_EQ(i.kept + i.failed, 200);
        ASSERT_LT(i.low, i.mpm);
        ASSERT_GT(i.high, i.mpm);
        covered += i.low <= trueMpm && trueMpm <= i.high;
    }
    EXPECT_GE(covered, 168);
    EXPECT_LE(covered, 192);
}

TEST(parametricBootstrap, theSameSeedDrawsTheSameInterval) {
    for (const fitKind kind : {fitKind::weibull, fitKind::weibull3, fitKind::gpd}) {
        const extremeEstimate e = extremeEstimate::of(kind, {weibullPeaks({50.0, 300.0, 1.6}, 150, 4), 1e5, 800.0});
        ASSERT_TRUE(e.valid()) << peakModel::name(kind);
        const mpmInterval a = parametricBootstrap::of(e, 0.8, 150, 99);
        const mpmInterval b = parametricBootstrap::of(e, 0.8, 150, 99);
        const mpmInterval c = parametricBootstrap::of(e, 0.8, 150, 100);
        EXPECT_EQ(a.low, b.low) << peakModel::name(kind);
        EXPECT_EQ(a.high, b.high) << peakModel::name(kind);
        EXPECT_NE(a.low, c.low) << peakModel::name(kind);
        EXPECT_EQ(a.mpm, e.mpm());
        EXPECT_LT(a.low, a.mpm) << peakModel::name(kind);
        EXPECT_GT(a.high, a.mpm) << peakModel::name(kind);
        // A wider level holds the narrower one.
        const mpmInterval wide = parametricBootstrap::of(e, 0.95, 150, 99);
        EXPECT_LE(wide.low, a.low);
        EXPECT_GE(wide.high, a.high);
    }
}

// Four values are the fewest a three-parameter fit takes; many resamples of
// four fail (a shape or scale that is no number above 0) and are counted.
TEST(parametricBootstrap, failedResamplesAreLeftOutAndCounted) {
    const extremeEstimate e = extremeEstimate::of(fitKind::weibull3, {{10.0, 11.0, 13.0, 19.0}, 0.0, 100.0});
    ASSERT_TRUE(e.valid());
    const mpmInterval i = parametricBootstrap::of(e, 0.9, 400, 5);
    EXPECT_GT(i.failed, 0);
    EXPECT_EQ(i.kept + i.failed, 400);
    const mpmInterval none = parametricBootstrap::of(extremeEstimate(), 0.9, 400, 5);
    EXPECT_TRUE(std::isnan(none.low) && std::isnan(none.high) && std::isnan(none.mpm));
    EXPECT_EQ(none.kept + none.failed, 0);
}

TEST(parametricBootstrap, gumbelIntervalOfTheSeedsMaxima) {
    const gumbelFit fit = gumbelFit::ofMaxima({2.1e5, 2.3e5, 2.2e5, 2.6e5, 2.15e5});
    const mpmInterval a = parametricBootstrap::ofGumbel(fit, 0.9, 1000, 3);
    EXPECT_EQ(a.mpm, fit.mpm);
    EXPECT_EQ(a.kept, 1000);
    EXPECT_LT(a.low, fit.mpm);
    EXPECT_GT(a.high, fit.mpm);
    // The mode of k draws spreads about beta / sqrt(k): a 0.9 interval is a few betas wide at most.
    EXPECT_LT(a.high - a.low, 4.0 * fit.beta);
    const mpmInterval b = parametricBootstrap::ofGumbel(fit, 0.9, 1000, 3);
    EXPECT_EQ(a.low, b.low);
    EXPECT_TRUE(std::isnan(parametricBootstrap::ofGumbel(gumbelFit::ofMaxima({1.0}), 0.9, 100, 3).low));
}

}  // namespace
}  // namespace kelva
