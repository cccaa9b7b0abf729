// The probability plot of a cable's fit: the values at its governing point
// placed at their plotting positions by one map of tension and log
// exceedance, the fitted exceedance through the same map, each fit's values
// as the maxima they stand for, and a cable without any fit saying so.
#include "graphs/fitGraph.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "statistics/bootstrapStream.h"
#include "statistics/shortTermStatistics.h"
#include "statistics/weibullDistribution.h"
#include "support/svgCheck.h"
#include "support/testSupport.h"

namespace kelva {
namespace {

using test::point;
using test::tempFolder;

// Two points, the second at twice the tension, so it governs; 120 crests
// above troughs of 1e5 N drawn from a Weibull.
shortTermStatistics sampleStats(fitSettings fit) {
    shortTermStatistics stats("line", {0.0, 50.0}, 1, 2, 3600.0, fit);
    bootstrapStream stream(11);
    const weibullDistribution crest{0.0, 2e4, 1.6};
    int k = 0;
    for (int i = 0; i < 120; ++i)
        for (const double f : {1e5 - 3e4, 1e5 + crest.inverse(stream.next())}) {
            const double tensions[2] = {f, 2.0 * f};
            stats.add(k++, tensions);
        }
    return stats;
}

TEST(fitGraph, valuesAtTheirPlottingPositionsAndTheFitThroughOneMap) {
    for (const fitKind kind : {fitKind::weibull, fitKind::weibull3, fitKind::gpd}) {
        const std::string what = peakModel::name(kind);
        const shortTermStatistics stats = sampleStats({kind, 0.5});
        ASSERT_EQ(stats.governingPoint(), 1) << what;
        tempFolder dir("kelva_graph");
        fitGraph(stats).write(dir.file("fit.svg"));
        const test::svgContent c = test::readSvg(dir, dir.file("fit.svg"));
        ASSERT_TRUE(c.isSvg) << what;
        const extremeEstimate::sample s = stats.sampleAt(1);
        std::vector<double> maxima;
        for (const double v : s.values) maxima.push_back(v + s.offset);
        std::sort(maxima.begin(), maxima.end());
        const std::vector<test::subpath>& values = c.paths.at("values");
        ASSERT_EQ(values.size(), maxima.size()) << what;
        // x is affine in the maximum; y affine in log10 of the exceedance 1 - i/(n + 1).
        const double n = static_cast<double>(maxima.size());
        const auto exceedance = [&](std::size_t i) { return std::log10(1.0 - (i + 1.0) / (n + 1.0)); };
        const point a = values.front().front(), b = values.back().front();
        const double perNewton = (b.first - a.first) / (maxima.back() - maxima.front());
        const double perDecade = (b.second - a.second) / (exceedance(maxima.size() - 1) - exceedance(0));
        EXPECT_GT(perNewton, 0.0) << what;
        EXPECT_LT(perDecade, 0.0) << what;
        for (std::size_t i = 0; i < maxima.size(); ++i) {
            const point p = values[i].front();
            EXPECT_NEAR(p.first, a.first + perNewton * (maxima[i] - maxima.front()), 0.02) << what << " " << i;
            EXPECT_NEAR(p.second, a.second + perDecade * (exceedance(i) - exceedance(0)), 0.02) << what << " " << i;
            EXPECT_TRUE(test::insideFrame(c, p)) << what << " " << i;
        }
        // The fitted line is 1 - F(x - offset) under the same map.
        const extremeEstimate& fit = stats.at(1).fit;
        ASSERT_TRUE(fit.valid()) << what;
        const std::vector<test::subpath>& fitted = c.paths.at("fitted");
        ASSERT_EQ(fitted.size(), 1u) << what;
        ASSERT_GT(fitted.front().size(), 50u) << what;
        for (const point& p : fitted.front()) {
            const double x = maxima.front() + (p.first - a.first) / perNewton;
            const double e = 1.0 - fit.model().cdf(x - fit.offset());
            EXPECT_NEAR(p.second, a.second + perDecade * (std::log10(e) - exceedance(0)), 0.05) << what;
        }
    }
}

TEST(fitGraph, aCableWithoutAnyFitSaysSo) {
    shortTermStatistics stats("line", {0.0}, 1, 2, 3600.0);
    for (int k = 0; k < 6; ++k) {
        const double t = k % 2 == 0 ? 1.0 : 2.0;
        stats.add(k, &t);
    }
    tempFolder dir("kelva_graph");
    fitGraph(stats).write(dir.file("fit.svg"));
    const test::svgContent c = test::readSvg(dir, dir.file("fit.svg"));
    ASSERT_TRUE(c.isSvg);
    EXPECT_TRUE(test::hasText(c, "No fit at any point of this cable"));
    EXPECT_EQ(c.paths.count("values"), 0u);
}

}  // namespace
}  // namespace kelva
