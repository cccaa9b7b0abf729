// The short-term statistics graph: the SVG read back by an XML parser (the
// mean ± std band, the maximum and the MPM lines placed by one affine map of
// arc length and tension, inside the frame, broken where a point has no
// values), and the picture as a browser renders it.
#include "graphs/statsGraph.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "graphs/svgWriter.h"
#include "statistics/shortTermStatistics.h"
#include "support/clientSkip.h"
#include "support/svgCheck.h"
#include "support/testSupport.h"

namespace kelva {
namespace {

using test::point;
using test::tempFolder;

constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// Arc lengths 0 to 100 m; the tension grows along the cable; troughs between
// crests of different heights give peaks to fit; the point at 60 m never has a value.
const std::vector<double> arcLength = {0, 20, 40, 60, 80, 100};
const int pointWithoutValues = 3;

shortTermStatistics sampleStats(const std::string& name) {
    shortTermStatistics stats(name, arcLength, 1, 2, 3600.0);
    const double crests[] = {3.0, 4.0, 3.2, 5.0, 3.5, 2.6, 4.5, 3.9, 2.8, 4.2};
    int k = 0;
    for (const double crest : crests)
        for (const double f : {1.0, crest}) {
            std::vector<double> tensions;
            for (std::size_t j = 0; j < arcLength.size(); ++j)
                tensions.push_back(static_cast<int>(j) == pointWithoutValues ? nan
                                                                              : (20.0 + 0.5 * arcLength[j]) * 1000.0 * f);
            stats.add(k++, tensions.data());
        }
    return stats;
}

TEST(statsGraph, bandAndLinesFollowTheStatisticsThroughOneAffineMap) {
    tempFolder dir("kelva_graph");
    const shortTermStatistics stats = sampleStats("a&b");
    const std::vector<shortTermStatistics::result> r = stats.results();
    statsGraph(stats).write(dir.file("graph.svg"));
    const test::svgContent c = test::readSvg(dir, dir.file("graph.svg"));
    ASSERT_TRUE(c.isSvg) << test::readText(dir.file("graph.svg"));
    const std::vector<test::subpath>& maximum = c.paths.at("maximum");
    const std::vector<test::subpath>& mpm = c.paths.at("mpm");
    ASSERT_EQ(c.band.size(), 2u);
    ASSERT_EQ(maximum.size(), 2u);
    ASSERT_EQ(mpm.size(), 2u);

    const point& first = maximum.front().front();  // s = 0
    const point& last = maximum.back().back();     // s = 100
    const double perMetre = (last.first - first.first) / 100.0;
    const double perNewton = (last.second - first.second) / (r[5].max - r[0].max);
    EXPECT_GT(perMetre, 0.0);
    EXPECT_LT(perNewton, 0.0);
    const auto expectAt = [&](const point& p, int j, double tension, const std::string& what) {
        EXPECT_NEAR(p.first, first.first + perMetre * arcLength[j], 0.02) << what << " " << j;
        EXPECT_NEAR(p.second, first.second + perNewton * (tension - r[0].max), 0.02) << what << " " << j;
        EXPECT_TRUE(test::insideFrame(c, p)) << what << " " << j;
    };
    const std::vector<std::vector<int>> runs = {{0, 1, 2}, {4, 5}};
    for (std::size_t k = 0; k < runs.size(); ++k) {
        const std::size_t n = runs[k].size();
        ASSERT_EQ(c.band[k].size(), 2 * n);
        ASSERT_EQ(maximum[k].size(), n);
        ASSERT_EQ(mpm[k].size(), n);
        for (std::size_t i = 0; i < n; ++i) {
            const int j = runs[k][i];
            ASSERT_TRUE(std::isfinite(r[j].mpm)) << j;
            EXPECT_GT(r[j].mpm, r[j].max) << "an hour holds more than the sampled peaks";
            expectAt(c.band[k][i], j, r[j].mean + r[j].std, "band top");
            expectAt(c.band[k][2 * n - 1 - i], j, r[j].mean - r[j].std, "band bottom");
            expectAt(maximum[k][i], j, r[j].max, "maximum");
            expectAt(mpm[k][i], j, r[j].mpm, "MPM");
        }
    }
    EXPECT_TRUE(test::hasText(c, "a&b: short-term statistics over t = 0 to 19 s"));
    EXPECT_TRUE(test::hasText(c, "20 output times, most probable maximum of 3600 s"));
    EXPECT_TRUE(test::hasText(c, "Tension (kN)"));
    EXPECT_TRUE(test::hasText(c, "Arc length s (m)"));
}

// Runs only where Debian's chromium is installed (CI installs it).
TEST(statsGraph, rendersInABrowserWithBandAndLinesVisible) {
    const std::string browser = "/usr/bin/chromium";
    if (!std::filesystem::exists(browser)) KELVA_SKIP_WITHOUT_CLIENT(browser, "chromium fonts-dejavu-core");
    tempFolder dir("kelva_graph");
    statsGraph(sampleStats("cable1")).write(dir.file("graph.svg"));
    std::map<std::string, double> counts = test::browserCounts(browser, dir, dir.file("graph.svg"));
    ASSERT_EQ(counts["pixels"], 1000.0 * 700.0) << ::testing::PrintToString(counts);
    EXPECT_GT(counts["ink"], 0.05 * counts["pixels"]) << "nearly blank";
    EXPECT_LT(counts["ink"], 0.6 * counts["pixels"]) << "mostly filled";
    EXPECT_GT(counts["band"], 0.02 * counts["pixels"]) << "band not visible";
    EXPECT_GT(counts["mean"], 500.0) << "maximum line not visible";
    EXPECT_GT(counts["mark"], 300.0) << "MPM line not visible";
}

// The legend's MPM is dashed as its line is drawn, and its longest label
// ends inside the picture (at most 8 px per character of 12 px text).
TEST(statsGraph, legendShowsTheMpmDashedAndStaysInside) {
    const std::string svg = statsGraph(sampleStats("cable1")).svg();
    const std::size_t legend = svg.find("<g id=\"legend\">");
    ASSERT_NE(legend, std::string::npos) << svg;
    const std::string part = svg.substr(legend, svg.find("</g>", legend) - legend);
    const std::size_t mpm = part.find("<line id=\"legendMpm\"");
    ASSERT_NE(mpm, std::string::npos) << part;
    EXPECT_NE(part.find("stroke-dasharray=\"8 5\"", mpm), std::string::npos) << part;
    const std::string label = ">most probable maximum<";
    const std::size_t text = part.rfind("<text x=\"", part.find(label));
    ASSERT_NE(text, std::string::npos) << part;
    const double x = std::stod(part.substr(text + 9));
    EXPECT_LE(x + 8.0 * (label.size() - 2), svgWriter::width) << part;
}

}  // namespace
}  // namespace kelva
