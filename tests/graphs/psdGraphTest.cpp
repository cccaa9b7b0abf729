// The spectrum graph: both densities placed by one log-log map of frequency
// and density (read back by an XML parser), the split frequency marked, a
// cable without spectra saying why, and the picture as a browser renders it.
#include "graphs/psdGraph.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <numbers>
#include <string>
#include <vector>

#include "statistics/densityStatistics.h"
#include "support/clientSkip.h"
#include "support/svgCheck.h"
#include "support/testSupport.h"

namespace kelva {
namespace {

using test::tempFolder;

// A slow and a wave-frequency line at the start, the same plus noise-free
// harmonics at the end, over 8 segments of 256 samples at 0.5 s.
densityStatistics sampleSpectra(const std::vector<double>& times, std::optional<double> split) {
    densityStatistics s("a&b", {0.0, 220.0, 440.0}, 1, 2, fatigueDesign{tnCurve::standard(), 0.005, 0.08},
                         {256, split});
    for (std::size_t k = 0; k < times.size(); ++k) {
        const double phase = 2.0 * std::numbers::pi * static_cast<double>(k) / 256.0;
        const double start = 8e4 + 4e3 * std::sin(3 * phase) + 9e3 * std::sin(26 * phase + 0.4);
        const double end = 1.6e5 + 5e3 * std::sin(3 * phase) + 1e4 * std::sin(26 * phase) + 2e3 * std::sin(52 * phase);
        const double values[3] = {start, 0.5 * (start + end), end};
        s.add(times[k], values);
    }
    return s;
}

std::vector<double> evenTimes(int n) {
    std::vector<double> t;
    for (int k = 0; k < n; ++k) t.push_back(0.5 * k);
    return t;
}

TEST(psdGraph, bothDensitiesFollowOneLogLogMap) {
    tempFolder dir("kelva_graph");
    const densityStatistics s = sampleSpectra(evenTimes(9 * 128 + 1), 0.05);
    psdGraph(s).write(dir.file("graph.svg"));
    const test::svgContent c = test::readSvg(dir, dir.file("graph.svg"));
    ASSERT_TRUE(c.isSvg) << test::readText(dir.file("graph.svg"));
    const std::vector<double> g[2] = {s.density(0), s.density(2)};
    const char* ids[2] = {"start", "end"};
    // Each point of a line belongs to the next bin with a density above 0.
    const double df = s.df();
    std::vector<std::pair<std::size_t, test::point>> drawn[2];
    for (int line = 0; line < 2; ++line) {
        std::size_t bin = 0;
        for (const test::subpath& piece : c.paths.at(ids[line]))
            for (const test::point& p : piece) {
                while (bin < g[line].size() && !(g[line][bin] > 0.0)) ++bin;
                ASSERT_LT(bin, g[line].size()) << ids[line];
                drawn[line].emplace_back(bin++, p);
            }
    }
    // One log-log map, taken from the start line's first bin and its wave-frequency line at bin 26.
    ASSERT_GT(drawn[0].size(), 26u);
    ASSERT_EQ(drawn[0][0].first, 0u);
    ASSERT_EQ(drawn[0][25].first, 25u);
    const auto lg = [](double v) { return std::log10(v); };
    const test::point p1 = drawn[0][0].second;
    const test::point p2 = drawn[0][25].second;
    const double perDecadeX = (p2.first - p1.first) / lg(26.0);
    const double perDecadeY = (p2.second - p1.second) / (lg(g[0][25]) - lg(g[0][0]));
    EXPECT_GT(perDecadeX, 0.0);
    for (int line = 0; line < 2; ++line)
        for (const auto& [bin, p] : drawn[line]) {
            EXPECT_NEAR(p.first, p1.first + perDecadeX * lg(bin + 1.0), 0.02) << ids[line] << " " << bin;
            EXPECT_NEAR(p.second, p1.second + perDecadeY * (lg(g[line][bin]) - lg(g[0][0])), 0.02)
                << ids[line] << " " << bin;
        }
    EXPECT_LT(perDecadeY, 0.0) << "larger densities higher up";
    EXPECT_TRUE(test::hasText(c, "a&b: tension spectra at the start and the end over t = 0 to 576 s"));
    EXPECT_TRUE(test::hasText(c, "1153 output times, dt 0.5 s, Welch L 256 samples, 8 segments, split at 0.05 Hz"));
    EXPECT_TRUE(test::hasText(c, "split 0.05 Hz"));
    EXPECT_TRUE(test::hasText(c, "Frequency f (Hz)"));
    EXPECT_TRUE(test::hasText(c, "Density G (N²/Hz)"));
    const std::string svg = test::readText(dir.file("graph.svg"));
    const std::string splitLine = "<line id=\"split\" x1=\"";
    const std::size_t split = svg.find(splitLine);
    ASSERT_NE(split, std::string::npos);
    EXPECT_NEAR(std::stod(svg.substr(split + splitLine.size())), p1.first + perDecadeX * (lg(0.05) - lg(df)), 0.02);
}

// Where the two densities overlap, the end's line stays told apart from the
// start's: it is dashed, in the plot and in the legend, the start's is not.
TEST(psdGraph, theEndsLineIsDashedWhereTheStartsIsSolid) {
    tempFolder dir("kelva_graph");
    psdGraph(sampleSpectra(evenTimes(9 * 128 + 1), 0.05)).write(dir.file("graph.svg"));
    const std::string svg = test::readText(dir.file("graph.svg"));
    const auto tagOf = [&](const std::string& id) {
        const std::size_t at = svg.find("<path id=\"" + id + "\"");
        return at == std::string::npos ? std::string() : svg.substr(at, svg.find('>', at) - at);
    };
    ASSERT_FALSE(tagOf("start").empty());
    EXPECT_EQ(tagOf("start").find("stroke-dasharray"), std::string::npos);
    EXPECT_NE(tagOf("end").find("stroke-dasharray"), std::string::npos);
    const std::size_t legend = svg.find("<g id=\"legend\">");
    ASSERT_NE(legend, std::string::npos);
    EXPECT_NE(svg.find("stroke-dasharray", legend), std::string::npos);
}

TEST(psdGraph, countsOneSegmentInTheSingular) {
    const std::string svg = psdGraph(sampleSpectra(evenTimes(256), std::nullopt)).svg();
    EXPECT_NE(svg.find("Welch L 256 samples, 1 segment<"), std::string::npos) << svg;
}

TEST(psdGraph, withoutSpectraItSaysWhy) {
    std::vector<double> times = evenTimes(600);
    times[300] += 0.1;
    const std::string svg = psdGraph(sampleSpectra(times, 0.05)).svg();
    EXPECT_NE(svg.find("No spectrum: output times not evenly spaced"), std::string::npos) << svg;
    EXPECT_EQ(svg.find("id=\"start\""), std::string::npos);
    EXPECT_EQ(svg.find("id=\"split\""), std::string::npos);
    EXPECT_EQ(svg.find("nan"), std::string::npos);
}

// Runs only where Debian's chromium is installed (CI installs it).
TEST(psdGraph, rendersInABrowserWithBothLinesAndTheSplitVisible) {
    const std::string browser = "/usr/bin/chromium";
    if (!std::filesystem::exists(browser)) KELVA_SKIP_WITHOUT_CLIENT(browser, "chromium fonts-dejavu-core");
    tempFolder dir("kelva_graph");
    psdGraph(sampleSpectra(evenTimes(9 * 128 + 1), 0.05)).write(dir.file("graph.svg"));
    std::map<std::string, double> counts = test::browserCounts(browser, dir, dir.file("graph.svg"));
    ASSERT_EQ(counts["pixels"], 1000.0 * 700.0) << ::testing::PrintToString(counts);
    EXPECT_GT(counts["ink"], 0.02 * counts["pixels"]) << "nearly blank";
    EXPECT_LT(counts["ink"], 0.6 * counts["pixels"]) << "mostly filled";
    EXPECT_GT(counts["mean"], 400.0) << "start line not visible";
    EXPECT_GT(counts["mark"], 300.0) << "split line not visible";
}

}  // namespace
}  // namespace kelva
