// What each -fit fits and adds its quantiles to: the peaks less the mean,
// the maxima, or the excesses over the threshold with their own count; the
// case distribution F(x - offset)^N at the MPM; an estimate made again from
// what partial results keep; and the table columns of each model.
#include "statistics/extremeEstimate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <vector>

namespace kelva {
namespace {

// Peaks 1 ... 12 N above a mean of 100 N: their mean is 6.5 and their
// standard deviation (divided by 12) sqrt(143/12); Tz = 2.5 s over a record
// of 30 s, and a target of 60 s.
const std::vector<double> peaks = {1, 2, 5, 3, 4, 10, 6, 7, 8, 9, 11, 12};
constexpr double mean = 100.0, tz = 2.5, span = 30.0, duration = 60.0;

extremeEstimate::sample sampleFor(fitKind kind, double threshold = 1.4) {
    return extremeEstimate::sampleOf({kind, threshold}, peaks, mean, tz, span, duration);
}

TEST(extremeEstimate, eachFitTakesItsValuesOffsetAndCount) {
    const extremeEstimate::sample weibull = sampleFor(fitKind::weibull);
    EXPECT_EQ(weibull.values, peaks);
    EXPECT_EQ(weibull.offset, mean);
    EXPECT_EQ(weibull.count, 24.0);

    const extremeEstimate::sample maxima = sampleFor(fitKind::weibull3);
    ASSERT_EQ(maxima.values.size(), peaks.size());
    for (std::size_t i = 0; i < peaks.size(); ++i) EXPECT_EQ(maxima.values[i], mean + peaks[i]);
    EXPECT_EQ(maxima.offset, 0.0);
    EXPECT_EQ(maxima.count, 24.0);

    // u = 106.5 - 1.4 sqrt(143/12) = 101.667: the 11 maxima from 102 up exceed it.
    const double u = mean + 6.5 - 1.4 * std::sqrt(143.0 / 12.0);
    const extremeEstimate::sample excesses = sampleFor(fitKind::gpd, -1.4);
    EXPECT_NEAR(excesses.offset, u, 1e-12 * u);
    ASSERT_EQ(excesses.values.size(), 11u);
    double smallest = excesses.values.front();
    for (const double y : excesses.values) smallest = std::min(smallest, y);
    EXPECT_NEAR(smallest, mean + 2.0 - u, 1e-12);
    EXPECT_DOUBLE_EQ(excesses.count, 11.0 * duration / span);
    // At 1.4 deviations above only 12 N is left: too few excesses for a fit.
    EXPECT_EQ(sampleFor(fitKind::gpd).values.size(), 1u);
    EXPECT_FALSE(extremeEstimate::of(fitKind::gpd, sampleFor(fitKind::gpd)).valid());
}

TEST(extremeEstimate, theCaseDistributionIsOneOverEAtTheMostProbableMaximum) {
    for (const fitKind kind : {fitKind::weibull, fitKind::weibull3, fitKind::gpd}) {
        const extremeEstimate e = extremeEstimate::of(kind, sampleFor(kind, -1.4));
        ASSERT_TRUE(e.valid()) << peakModel::name(kind);
        EXPECT_NEAR(e.caseCdf(e.mpm()), std::exp(-1.0), 1e-9) << peakModel::name(kind);
        EXPECT_NEAR(e.caseCdf(e.q90()), 0.9, 1e-9) << peakModel::name(kind);
        EXPECT_GT(e.mpm(), mean + 6.5) << peakModel::name(kind);
        // As partial results keep it: the same figures.
        const extremeEstimate again(kind, e.model().parameters(), e.offset(), e.values(), e.count());
        EXPECT_EQ(again.mpm(), e.mpm()) << peakModel::name(kind);
        EXPECT_EQ(again.values(), static_cast<long>(sampleFor(kind, -1.4).values.size()));
    }
}

TEST(extremeEstimate, tableColumnsNameEachModelsParameters) {
    struct columns {
        fitKind kind;
        const char* names;
        std::size_t fields;
    };
    for (const columns& c : {columns{fitKind::weibull, "weibullShape\tweibullScale[N]", 2},
                             columns{fitKind::weibull3, "weibullLocation[N]\tweibullScale[N]\tweibullShape", 3},
                             columns{fitKind::gpd, "threshold[N]\texcesses\tgpdScale[N]\tgpdShape", 4}}) {
        EXPECT_EQ(extremeEstimate::columns(c.kind), std::string(c.names));
        std::ostringstream out;
        extremeEstimate::of(c.kind, sampleFor(c.kind, -1.4)).writeColumns(out, [](std::ostream& o, double x) { o << x; });
        std::size_t tabs = 0;
        for (const char ch : out.str()) tabs += ch == '\t';
        EXPECT_EQ(tabs, c.fields) << out.str();
        EXPECT_NE(extremeEstimate::description({c.kind, 1.4}).find(peakModel::name(c.kind)), std::string::npos);
    }
    std::ostringstream gpd;
    extremeEstimate::of(fitKind::gpd, sampleFor(fitKind::gpd, -1.4)).writeColumns(gpd, [](std::ostream& o, double x) { o << x; });
    EXPECT_EQ(gpd.str().substr(0, 12), "\t101.667\t11\t");
}

}  // namespace
}  // namespace kelva
