// The campaign graphs: the envelope names the case of the largest tension and
// draws one MPM line per group with a fit; the life graph keeps the shortest
// life on its logarithmic axis, at most eight decades below the top.
#include "graphs/campaignGraph.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "graphs/svgWriter.h"

namespace kelva {
namespace {

// Four points along 300 m: case "storm" reaches the largest tension at 200 m;
// group "hs1" has a fit, the single case of "hs2" has none. Lives of 100,
// 1000 and 1e12 years, and none at 200 m.
campaignFigures::cableFigures line() {
    campaignFigures::cableFigures c;
    c.name = "line1";
    c.arcLength = {0.0, 100.0, 200.0, 300.0};
    for (int j = 0; j < 4; ++j) {
        c.maximum.push_back({1e6 * (j == 2 ? 5.0 : 1.0 + j), j == 2 ? 1 : 0, 3.5});
        c.minimum.push_back({2e5, 0, 1.0});
    }
    c.annualDamage = {1e-2, 1e-3, 0.0, 1e-12};
    c.topCase = {0, 1, -1, 1};
    c.groups.push_back({"hs1", 2, {}, std::vector<gumbelFit>(4, gumbelFit::ofMaxima({3e6, 4e6})), {}, {}, -1, {}});
    c.groups.push_back({"hs2", 1, {}, {}, {}, {}, -1, {}});
    return c;
}

std::size_t count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// The number after `attribute="` in the element that starts with `element`.
double attributeOf(const std::string& svg, const std::string& element, const std::string& attribute) {
    const std::size_t at = svg.find(element);
    const std::size_t value = at == std::string::npos ? at : svg.find(attribute + "=\"", at);
    return value == std::string::npos ? -1.0 : std::atof(svg.c_str() + value + attribute.size() + 2);
}

TEST(campaignGraph, envelopeNamesTheCaseOfTheLargestTensionAndDrawsEveryFit) {
    const std::string svg = campaignGraph({"calm", "storm"}).envelope(line());
    EXPECT_NE(svg.find("largest 5e+06 N at s = 200 m in case storm, t = 3.5 s"), std::string::npos) << svg;
    EXPECT_EQ(count(svg, "<path id=\"envelope\""), 1u);
    EXPECT_EQ(count(svg, "class=\"mpm\""), 1u);
    EXPECT_NE(svg.find(">MPM hs1<"), std::string::npos);
    EXPECT_EQ(svg.find(">MPM hs2<"), std::string::npos);
}

TEST(campaignGraph, lifeAxisKeepsTheShortestLifeAtItsFoot) {
    const std::string svg = campaignGraph({"calm", "storm"}).life(line());
    EXPECT_NE(svg.find("shortest life 100 years at s = 0 m, top case calm"), std::string::npos) << svg;
    // The axis runs from 100 years to eight decades above: 1e12 years leave the top.
    EXPECT_DOUBLE_EQ(attributeOf(svg, "<circle id=\"shortest\"", "cy"), svgWriter::plotBottom);
    EXPECT_NE(svg.find(">100<"), std::string::npos) << "a plain number within three decades";
    EXPECT_NE(svg.find(">10<tspan dy=\"-7\" font-size=\"10\">10</tspan>"), std::string::npos);
    EXPECT_EQ(svg.find(">10<tspan dy=\"-7\" font-size=\"10\">11</tspan>"), std::string::npos);

    campaignFigures::cableFigures undamaged = line();
    undamaged.annualDamage.assign(4, 0.0);
    EXPECT_NE(campaignGraph({"calm", "storm"}).life(undamaged).find("no fatigue damage"), std::string::npos);
}

}  // namespace
}  // namespace kelva
