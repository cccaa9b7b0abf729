// The damage graph: its logarithmic labels, the marked point of highest
// damage with its life in the title, and a cable without damage.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "graphs/fatigueGraph.h"
#include "statistics/fatigueStatistics.h"

namespace kelva {
namespace {

fatigueStatistics cableWith(const std::vector<std::vector<double>>& tensionsOverTime) {
    fatigueStatistics f("line7", {0.0, 50.0, 100.0}, 1, 2, {*tnCurve::parse("chain-studless"), 1e-4, 0.0}, 1.0);
    double t = 0.0;
    for (const auto& tensions : tensionsOverTime) f.add(t++, tensions.data());
    return f;
}

bool holdsNotANumber(const std::string& svg) {
    std::string lower;
    for (char c : svg) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower.find("nan") != std::string::npos || lower.find("inf") != std::string::npos;
}

TEST(fatigueGraph, marksTheHighestDamageAndTitlesItsLife) {
    const fatigueStatistics f = cableWith({{1000, 2000, 1000}, {3000, 9000, 1000}, {1000, 2000, 1000}});
    const std::string svg = fatigueGraph(f).svg();
    // The middle point swings 7 kN once: damage (70 MPa)^3 / 6e10 over 2 s.
    const double damage = 70.0 * 70.0 * 70.0 / 6e10;
    EXPECT_NEAR(f.at(1).damage, damage, 1e-15);
    EXPECT_NE(svg.find("line7: fatigue damage over t = 0 to 2 s, life 0.01109 years"), std::string::npos) << svg;
    EXPECT_NE(svg.find("highest damage 5.717e-06 at s = 50 m"), std::string::npos) << svg;
    EXPECT_NE(svg.find("<circle id=\"highest\" cx=\"510.00\""), std::string::npos) << svg;
    // The first point swings 2 kN, damage 20^3 / 6e10 = 1.3e-7: the axis runs
    // from 1e-7 to 1e-5, labelled at 1, 2 and 5 times the powers of ten.
    std::size_t labels = 0;
    for (std::size_t at = svg.find("10<tspan"); at != std::string::npos; at = svg.find("10<tspan", at + 1)) ++labels;
    EXPECT_EQ(labels, 7u);
    EXPECT_NE(svg.find(">2×10<tspan dy=\"-7\" font-size=\"10\">-6</tspan>"), std::string::npos) << svg;
    EXPECT_FALSE(holdsNotANumber(svg)) << svg;
}

// A narrow axis is labelled finely enough to read values off, but never crowded.
TEST(fatigueGraph, narrowAxesGetFinerLabels) {
    struct labelCase {
        std::vector<double> tensions;  // of the middle point at t = 1; 1 kN before and after
        std::size_t labels;
        std::string oneLabel;
    };
    // Swings of 7 and 9 kN (at 100 mm^2) give damage 5.7e-6 (axis 5e-6 to 1e-5)
    // and 1.2e-5 (axis 1e-5 to 2e-5).
    for (const labelCase& c : {labelCase{{1000, 8000, 1000}, 11, ">5.5×10"}, labelCase{{1000, 10000, 1000}, 11, ">1.1×10"}}) {
        const fatigueStatistics f = cableWith({{1000, 1000, 1000}, c.tensions, {1000, 1000, 1000}});
        const std::string svg = fatigueGraph(f).svg();
        std::size_t labels = 0;
        for (std::size_t at = svg.find("10<tspan"); at != std::string::npos; at = svg.find("10<tspan", at + 1)) ++labels;
        EXPECT_EQ(labels, c.labels) << svg;
        EXPECT_NE(svg.find(c.oneLabel), std::string::npos) << svg;
    }
}

TEST(fatigueGraph, aCableWithoutDamageSaysSo) {
    const fatigueStatistics f = cableWith({{1000, 2000, 1000}, {1000, 2000, 1000}});
    const std::string svg = fatigueGraph(f).svg();
    EXPECT_NE(svg.find("line7: fatigue damage over t = 0 to 1 s: no damage"), std::string::npos) << svg;
    EXPECT_NE(svg.find("No load cycle counted"), std::string::npos);
    EXPECT_EQ(svg.find("id=\"highest\""), std::string::npos);
    EXPECT_FALSE(holdsNotANumber(svg)) << svg;
}

}  // namespace
}  // namespace kelva
