// Fatigue of a cable from given tension histories: damage, life, DEL and the
// largest range against their closed forms, a point whose tension never
// changes, NaN values, and the table as written.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "statistics/fatigueStatistics.h"

namespace kelva {
namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

// The standard's worked example in kN around 10 kN: ranges 3, 4, 6, 8 and 9 kN
// with counts 0.5, 1.5, 0.5, 1 and 0.5.
const std::vector<double> example = {-2, 1, -3, 5, -1, 3, -4, 4, -2};
double exampleTension(std::size_t k) { return 10000.0 + 1000.0 * example[k]; }
const double exampleCycles = 4.0;
double examplePowered(double m) {
    return 0.5 * std::pow(3000.0, m) + 1.5 * std::pow(4000.0, m) + 0.5 * std::pow(6000.0, m) +
           std::pow(8000.0, m) + 0.5 * std::pow(9000.0, m);
}

fatigueDesign areaOf(double area, const std::string& curve = "chain-studless") {
    return {*tnCurve::parse(curve), area, 0.0};
}

// Point 0 follows the example, point 1 holds 5 kN throughout, point 2 twice the example.
fatigueStatistics exampleCable(const fatigueDesign& design, double eqFrequency) {
    fatigueStatistics f("line", {0.0, 1.0, 2.0}, 4, 5, design, eqFrequency);
    for (std::size_t k = 0; k < example.size(); ++k) {
        const double tensions[3] = {exampleTension(k), 5000.0, 2.0 * exampleTension(k)};
        EXPECT_EQ(f.add(static_cast<double>(k), tensions), 0);
    }
    return f;
}

void expectRelative(double actual, double expected, const std::string& what) {
    EXPECT_NEAR(actual, expected, 1e-12 * std::abs(expected)) << what;
}

TEST(fatigueStatistics, damageLifeAndDelHaveTheirClosedForms) {
    struct curveCase {
        std::string curve;
        double area;  // m^2
        double eqFrequency;
    };
    for (const curveCase& c : {curveCase{"chain-studless", 1e-4, 1.0}, curveCase{"wire-spiral", 3e-3, 0.25},
                               curveCase{"(1,1)", 1e-6, 2.0}}) {
        const tnCurve curve = *tnCurve::parse(c.curve);
        const fatigueStatistics f = exampleCable(areaOf(c.area, c.curve), c.eqFrequency);
        const double m = curve.m();
        const double areaMm2 = c.area * 1e6;
        EXPECT_EQ(f.duration(), 8.0);
        EXPECT_EQ(f.equivalentCycles(), 8.0 * c.eqFrequency);
        for (int j : {0, 2}) {
            const double scale = j == 0 ? 1.0 : 2.0;
            const fatigueStatistics::result r = f.at(j);
            const double damage = std::pow(scale, m) * examplePowered(m) / std::pow(areaMm2, m) / curve.aD();
            const std::string what = c.curve + " point " + std::to_string(j);
            EXPECT_EQ(r.cycles, exampleCycles) << what;
            expectRelative(r.damage, damage, what + " damage");
            expectRelative(r.life, 8.0 / damage / (365.25 * 86400.0), what + " life");
            expectRelative(r.del, scale * std::pow(examplePowered(m) / (8.0 * c.eqFrequency), 1.0 / m), what + " DEL");
            EXPECT_EQ(r.maxRange, scale * 9000.0) << what;
        }
        const fatigueStatistics::result still = f.at(1);
        EXPECT_EQ(still.cycles, 0.0);
        EXPECT_EQ(still.damage, 0.0);
        EXPECT_EQ(still.life, inf);
        EXPECT_EQ(still.del, 0.0);
        EXPECT_EQ(still.maxRange, 0.0);
    }
}

// With b = 0 a mean-load curve is the plain curve: every figure equal, to the bit.
TEST(fatigueStatistics, meanLoadCurveWithoutSlopeIsThePlainCurve) {
    const fatigueStatistics plain = exampleCable(areaOf(1e-4, "(6e10,3)"), 0.5);
    const fatigueStatistics flat = exampleCable(areaOf(1e-4, "meanload(6e10,3,0,5e4)"), 0.5);
    for (int j = 0; j < 3; ++j) {
        const fatigueStatistics::result a = plain.at(j), b = flat.at(j);
        for (const auto& [x, y] : {std::pair{a.cycles, b.cycles}, {a.damage, b.damage}, {a.life, b.life},
                                   {a.del, b.del}, {a.maxRange, b.maxRange}})
            EXPECT_EQ(x, y) << "point " << j;
    }
}

// The example about 10 kN counted by hand with each cycle's mean (N), on a
// curve of MBS 50 kN (20 % is 10 kN) and b = -0.05: a cycle about T has
// aD(T) = aD 10^(-0.05 (T / 500 N - 20)), so its share of the damage is
// count range^m 10^(0.05 (T / 500 N - 20)) / (aD area^m). The DEL, made of
// ranges only, stays that of the plain curve.
TEST(fatigueStatistics, meanLoadCurveWeighsEachCycleByItsMean) {
    struct cycle {
        double range, mean, count;
    };
    const cycle counted[] = {{3000, 9500, 0.5},  {4000, 9000, 0.5},  {4000, 11000, 1.0}, {8000, 11000, 0.5},
                             {9000, 10500, 0.5}, {8000, 10000, 0.5}, {6000, 11000, 0.5}};
    const double exponents[] = {-1.0, -2.0, 2.0, 2.0, 1.0, 0.0, 2.0};  // 100 T / MBS - 20
    double weighted = 0.0;
    for (std::size_t i = 0; i < std::size(counted); ++i)
        weighted += counted[i].count * std::pow(counted[i].range, 3.0) * std::pow(10.0, 0.05 * exponents[i]);
    const double divisor = 6e10 * std::pow(100.0, 3.0);  // area 1e-4 m^2 = 100 mm^2
    const fatigueStatistics meanLoad = exampleCable(areaOf(1e-4, "meanload(6e10,3,-0.05,5e4)"), 1.0);
    const fatigueStatistics plain = exampleCable(areaOf(1e-4, "(6e10,3)"), 1.0);
    const fatigueStatistics::result r = meanLoad.at(0);
    expectRelative(r.damage, weighted / divisor, "damage");
    expectRelative(r.life, 8.0 / r.damage / (365.25 * 86400.0), "life");
    EXPECT_EQ(r.del, plain.at(0).del);
    EXPECT_EQ(r.cycles, exampleCycles);
    EXPECT_GT(r.damage, 1.1 * plain.at(0).damage);  // most cycles are about a mean above 20 % of the MBS
}

// The header names the chain diameter an area came from (the area of a
// link's two legs, 2 pi d^2 / 4, is worked out where the options are read).
TEST(fatigueStatistics, headerNamesTheDiameterOfTheArea) {
    const double d = 0.076;
    fatigueDesign design = areaOf(2.0 * std::numbers::pi * d * d / 4.0);
    design.diameter = d;
    std::ostringstream table;
    exampleCable(design, 1.0).writeTable(table);
    EXPECT_NE(table.str().find("; area 0.00907292 m^2 (diameter 0.076 m);"), std::string::npos) << table.str();
}

// NaN values leave their samples out: the point counts what is left.
TEST(fatigueStatistics, nanValuesAreLeftOutOfTheirPointAndCounted) {
    fatigueStatistics f("line", {0.0, 1.0}, 1, 2, areaOf(1e-4), 1.0);
    const std::vector<double> withGaps = {-2, nan, 1, -3, 5, nan, nan, -1, 3, -4, 4, -2};
    long nans = 0;
    for (std::size_t k = 0; k < withGaps.size(); ++k) {
        const double tensions[2] = {std::isnan(withGaps[k]) ? nan : 10000.0 + 1000.0 * withGaps[k], nan};
        nans += f.add(static_cast<double>(k), tensions);
    }
    EXPECT_EQ(nans, 3 + 12);
    EXPECT_EQ(f.nanCount(), 15);
    EXPECT_EQ(f.at(0).cycles, exampleCycles);
    EXPECT_NEAR(f.at(0).damage, examplePowered(3.0) / 1e6 / 6e10, 1e-12 * examplePowered(3.0) / 1e6 / 6e10);
    const fatigueStatistics::result none = f.at(1);
    for (double x : {none.cycles, none.damage, none.life, none.del, none.maxRange}) EXPECT_TRUE(std::isnan(x));
}

TEST(fatigueStatistics, writesTheTableAndTheEndRows) {
    const fatigueStatistics f = exampleCable(areaOf(1e-4), 1.0);
    std::ostringstream table;
    f.writeTable(table);
    std::istringstream lines(table.str());
    std::string line;
    std::getline(lines, line);
    EXPECT_EQ(line,
              "% line: fatigue over 9 output times, t = 0 to 8 s; duration 8 s; T-N curve chain-studless (aD 6e+10, "
              "m 3); area 0.0001 m^2; n_eq 8 (f_eq 1 Hz); NaN values left out: 0");
    std::getline(lines, line);
    EXPECT_EQ(line, "% s[m]\tcycles\tdamage\tlife[years]\tDEL[N]\tmaxRange[N]");
    std::getline(lines, line);
    EXPECT_EQ(line, "0\t4\t1.82333e-05\t0.0139034\t5152\t9000");
    std::getline(lines, line);
    EXPECT_EQ(line, "1\t0\t0\tinf\t0\t0");

    std::ostringstream ends;
    fatigueStatistics::writeEndHeader(ends, {f});
    f.writeEndRows(ends);
    EXPECT_EQ(ends.str(),
              "% Fatigue at the ends of every cable over 9 output times, t = 0 to 8 s; curves and areas as in each "
              "<cable>_fatigue.dat; NaN values left out: 0\n"
              "% vertex\ts[m]\tcycles\tdamage\tlife[years]\tDEL[N]\tmaxRange[N]\t% cable end\n"
              "4\t0\t4\t1.82333e-05\t0.0139034\t5152\t9000\t% line start\n"
              "5\t2\t4\t0.000145867\t0.00173792\t10304\t18000\t% line end\n");
}

// One output time, or none, holds no cycle: no damage and an endless life.
TEST(fatigueStatistics, fewerThanTwoTimesGiveNoDamage) {
    fatigueStatistics f("line", {0.0}, 1, 2, areaOf(1e-4), 1.0);
    const double tension = 12345.0;
    f.add(3.0, &tension);
    const fatigueStatistics::result r = f.at(0);
    EXPECT_EQ(f.duration(), 0.0);
    EXPECT_EQ(r.cycles, 0.0);
    EXPECT_EQ(r.damage, 0.0);
    EXPECT_EQ(r.life, inf);
    EXPECT_EQ(r.del, 0.0);
}

}  // namespace
}  // namespace kelva
