// The range graph: the SVG read back by an XML parser (band and
// mean paths placed by one affine map of arc length and tension, inside the
// plot frame, gaps where a point has no values), and the picture as a browser
// renders it, which must show the band and the mean line.
#include "graphs/rangeGraph.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "statistics/rangeStatistics.h"
#include "support/clientSkip.h"
#include "support/svgCheck.h"
#include "support/testSupport.h"

namespace kelva {
namespace {

using test::tempFolder;
using test::point;
using test::readSvg;
using test::svgContent;

constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// Arc lengths 0 to 100 m, three times; the tension grows along the cable and
// with the factor of the time; the point at 60 m never has a value.
const std::vector<double> arcLength = {0, 20, 40, 60, 80, 100};
const std::vector<double> factors = {1.0, 1.4, 0.7};
const int pointWithoutValues = 3;

rangeStatistics sampleRange(const std::string& name) {
    rangeStatistics r(name, arcLength, 1, 2);
    for (std::size_t k = 0; k < factors.size(); ++k) {
        std::vector<double> tensions, strains;
        for (std::size_t j = 0; j < arcLength.size(); ++j) {
            const bool missing = static_cast<int>(j) == pointWithoutValues;
            tensions.push_back(missing ? nan : (20.0 + 0.5 * arcLength[j]) * 1000.0 * factors[k]);
            strains.push_back(tensions.back() / 1e7);
        }
        r.add(static_cast<double>(k), tensions.data(), strains.data());
    }
    return r;
}

// Every band corner and mean point is where one affine map of (s, tension)
// puts it: larger s to the right, larger tension higher up; the point without
// values splits both paths in two.
TEST(rangeGraph, bandAndMeanFollowTheStatisticsThroughOneAffineMap) {
    tempFolder dir("kelva_graph");
    const rangeStatistics range = sampleRange("a&b");
    rangeGraph(range).write(dir.file("graph.svg"));
    const svgContent c = readSvg(dir, dir.file("graph.svg"));
    ASSERT_TRUE(c.isSvg) << test::readText(dir.file("graph.svg"));
    ASSERT_EQ(c.band.size(), 2u);
    ASSERT_EQ(c.mean.size(), 2u);

    const auto& first = c.mean.front().front();  // s = 0
    const auto& last = c.mean.back().back();     // s = 100
    const double perMetre = (last.first - first.first) / 100.0;
    const auto mean = [&](int j) { return range.at(rangeStatistics::tension, j).mean; };
    const double perNewton = (last.second - first.second) / (mean(5) - mean(0));
    EXPECT_GT(perMetre, 0.0);
    EXPECT_LT(perNewton, 0.0);
    const auto expectAt = [&](const point& p, int j, double tension, const std::string& what) {
        EXPECT_NEAR(p.first, first.first + perMetre * arcLength[j], 0.02) << what << " " << j;
        EXPECT_NEAR(p.second, first.second + perNewton * (tension - mean(0)), 0.02) << what << " " << j;
        EXPECT_TRUE(test::insideFrame(c, p)) << what << " " << j;
    };
    const std::vector<std::vector<int>> runs = {{0, 1, 2}, {4, 5}};
    for (std::size_t r = 0; r < runs.size(); ++r) {
        const std::vector<int>& points = runs[r];
        const std::size_t n = points.size();
        ASSERT_EQ(c.mean[r].size(), n);
        ASSERT_EQ(c.band[r].size(), 2 * n);
        for (std::size_t i = 0; i < n; ++i) {
            const int j = points[i];
            expectAt(c.mean[r][i], j, mean(j), "mean");
            expectAt(c.band[r][i], j, range.at(rangeStatistics::tension, j).maximum, "band top");
            expectAt(c.band[r][2 * n - 1 - i], j, range.at(rangeStatistics::tension, j).minimum, "band bottom");
        }
    }
    EXPECT_TRUE(test::hasText(c, "a&b: tension range over t = 0 to 2 s"));
    EXPECT_TRUE(test::hasText(c, "Tension (kN)"));
    EXPECT_TRUE(test::hasText(c, "Arc length s (m)"));
    EXPECT_TRUE(test::hasText(c, "3 output times, maximum 98 kN at s = 100 m, t = 1 s"));
}

// A lone point still shows: its band is a narrow bar around it and its mean a
// short mark across it.
TEST(rangeGraph, aSinglePointIsDrawnAsABarWithItsMean) {
    tempFolder dir("kelva_graph");
    rangeStatistics range("line", {50.0}, 1, 2);
    for (const double t : {0.0, 1.0}) {
        const double tension = 1000.0 + 500.0 * t;
        const double strain = 0.001;
        range.add(t, &tension, &strain);
    }
    rangeGraph(range).write(dir.file("graph.svg"));
    const svgContent c = readSvg(dir, dir.file("graph.svg"));
    ASSERT_TRUE(c.isSvg);
    ASSERT_EQ(c.band.size(), 1u);
    ASSERT_EQ(c.mean.size(), 1u);
    ASSERT_EQ(c.band[0].size(), 4u);
    ASSERT_EQ(c.mean[0].size(), 2u);
    const double top = c.band[0][0].second;
    const double bottom = c.band[0][2].second;
    EXPECT_LT(top, c.mean[0][0].second);
    EXPECT_GT(bottom, c.mean[0][0].second);
    EXPECT_LT(c.band[0][0].first, c.band[0][1].first);
    for (const auto& p : c.band[0]) EXPECT_TRUE(test::insideFrame(c, p));
    for (const auto& p : c.mean[0]) EXPECT_TRUE(test::insideFrame(c, p));
}

// A state gone infinite (a diverged run) still gives a well-formed picture
// with tick labels; no label or title is made by converting a non-finite
// value to an integer (the sanitizer run checks that the conversion is gone).
TEST(rangeGraph, infiniteTensionsStillGiveAPictureWithTicks) {
    tempFolder dir("kelva_graph");
    const double inf = std::numeric_limits<double>::infinity();
    rangeStatistics range("line", {0.0, 10.0, 20.0}, 1, 2);
    const std::vector<double> tensions = {1000.0, inf, 2000.0}, strains = {0.001, inf, 0.002};
    range.add(0.0, tensions.data(), strains.data());
    rangeGraph(range).write(dir.file("graph.svg"));
    const svgContent c = readSvg(dir, dir.file("graph.svg"));
    ASSERT_TRUE(c.isSvg);
    EXPECT_TRUE(test::hasText(c, "1 output times, maximum inf MN at s = 10 m, t = 0 s"));
    EXPECT_TRUE(test::hasText(c, "0")) << "no tick label at zero";
}

// Runs only where Debian's chromium is installed (CI installs it).
TEST(rangeGraph, rendersInABrowserWithBandAndMeanVisible) {
    const std::string browser = "/usr/bin/chromium";
    if (!std::filesystem::exists(browser)) KELVA_SKIP_WITHOUT_CLIENT(browser, "chromium fonts-dejavu-core");
    tempFolder dir("kelva_graph");
    rangeGraph(sampleRange("cable1")).write(dir.file("graph.svg"));
    std::map<std::string, double> counts = test::browserCounts(browser, dir, dir.file("graph.svg"));
    ASSERT_EQ(counts["pixels"], 1000.0 * 700.0) << ::testing::PrintToString(counts);
    EXPECT_GT(counts["ink"], 0.05 * counts["pixels"]) << "nearly blank";
    EXPECT_LT(counts["ink"], 0.6 * counts["pixels"]) << "mostly filled";
    EXPECT_GT(counts["band"], 0.05 * counts["pixels"]) << "band not visible";
    EXPECT_GT(counts["mean"], 500.0) << "mean line not visible";
}

}  // namespace
}  // namespace kelva
