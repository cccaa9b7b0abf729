// -fatigue end to end: a cable whose tension at every point follows the
// counting standard's worked example, scaled along the cable, so that the
// cycles, damage, life, DEL and largest range of every row have a closed
// form; the same tables whichever way the times are walked; per-cable
// curves and areas; the option errors that stop the run before anything is
// written; and a single time, a constant tension and NaN values.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "support/commandCase.h"

namespace kelva {
namespace {

using namespace test;

// The worked example, one value per stored time t = 0, 1, ..., 8. Its
// rainflow count: ranges 3, 4, 6, 8, 9 with counts 1/2, 3/2, 1/2, 1, 1/2.
const std::vector<double> example = {-2, 1, -3, 5, -1, 3, -4, 4, -2};
const std::vector<std::pair<double, double>> exampleCount = {{3, 0.5}, {4, 1.5}, {6, 0.5}, {8, 1.0}, {9, 0.5}};

// Strain 0.01 (1 + s/L) (1 + x_k / 10) at time k: the tension EA times that
// is 10 kN (1 + s/L) (1 + x_k / 10), so every range at s is 1 kN (1 + s/L) x.
constexpr double baseStrain = 0.01;
std::vector<double> exampleFactors() {
    std::vector<double> factors;
    for (double x : example) factors.push_back(1.0 + x / 10.0);
    return factors;
}
double kiloNewtonsPerUnit(double s) { return cableEA * baseStrain / 10.0 * (1.0 + s / cableLength); }

resultsFolder exampleCase(int extraTimes = 0) {
    resultsFolder f;
    f.times.clear();
    std::vector<double> factors = exampleFactors();
    for (int k = 0; k < static_cast<int>(example.size()) + extraTimes; ++k) f.times.push_back(k);
    factors.resize(f.times.size(), 1.0);
    f.cables[0].mesh = std::vector<storedElement>(2, storedElement{3, 0, 0});
    f.modal = linearStrainRecords(f, baseStrain, factors);
    return f;
}

// Arc length of the five Gauss-Lobatto points of each of the two elements of length 50.
std::vector<double> exampleArcLength() {
    const double inner = 25.0 * std::sqrt(3.0 / 7.0);
    return {0, 25 - inner, 25, 25 + inner, 50, 50, 75 - inner, 75, 75 + inner, 100};
}

double poweredSum(const std::vector<std::pair<double, double>>& count, double unit, double m) {
    double sum = 0.0;
    for (const auto& [range, n] : count) sum += n * std::pow(unit * range, m);
    return sum;
}

void expectRow(const std::vector<double>& row, const std::vector<double>& expected, const std::string& what) {
    ASSERT_EQ(row.size(), expected.size()) << what;
    for (std::size_t i = 0; i < row.size(); ++i) {
        if (std::isinf(expected[i]))
            EXPECT_EQ(row[i], expected[i]) << what << " column " << i;
        else
            EXPECT_NEAR(row[i], expected[i], 5e-6 * std::abs(expected[i])) << what << " column " << i;
    }
}

struct curveCase {
    std::string name;
    std::vector<std::string> options;
    double aD;
    double m;
    double eqFrequency;
    std::string firstLine;  // of the output, before the summary
    std::string curveText;  // in the table header
};

class fatigueCurveTest : public ::testing::TestWithParam<curveCase> {};

// Every column of every row, and both ends, against the closed form.
TEST_P(fatigueCurveTest, everyRowHasItsClosedForm) {
    const curveCase& p = GetParam();
    commandCase c(exampleCase());
    std::vector<std::string> options = {"-area", "1e-4"};
    options.insert(options.end(), p.options.begin(), p.options.end());
    const runResult result = c.run(options);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.output, p.firstLine + "Printed fatigue statistics over 9 output times of all cables in folder " +
                                 c.dir.str() + "/processed\n");

    const double duration = 8.0;
    const table t = readTable(c.file("processed/cable1_fatigue.dat"));
    ASSERT_EQ(t.header.size(), 2u);
    std::ostringstream first;
    first << "% cable1: fatigue over 9 output times, t = 0 to 8 s; duration 8 s; T-N curve " << p.curveText
          << "; area 0.0001 m^2; n_eq " << duration * p.eqFrequency << " (f_eq " << p.eqFrequency
          << " Hz); NaN values left out: 0";
    EXPECT_EQ(t.header[0], first.str());
    EXPECT_EQ(t.header[1], "% s[m]\tcycles\tdamage\tlife[years]\tDEL[N]\tmaxRange[N]");
    const std::vector<double> s = exampleArcLength();
    ASSERT_EQ(t.rows.size(), s.size());
    std::vector<std::vector<double>> expectedRows;
    for (std::size_t j = 0; j < s.size(); ++j) {
        const double unit = kiloNewtonsPerUnit(s[j]);
        const double powered = poweredSum(exampleCount, unit, p.m);
        const double damage = powered / std::pow(100.0, p.m) / p.aD;  // S = range / 100 mm^2
        expectedRows.push_back({s[j], 4.0, damage, duration / damage / (365.25 * 86400.0),
                                std::pow(powered / (duration * p.eqFrequency), 1.0 / p.m), 9.0 * unit});
        expectRow(t.rows[j], expectedRows.back(), "point " + std::to_string(j));
    }
    const table ends = readTable(c.file("processed/fatigue_ends.dat"));
    ASSERT_EQ(ends.rows.size(), 2u);
    for (int e = 0; e < 2; ++e) {
        std::vector<double> expected = {e == 0 ? 1.0 : 2.0};
        const std::vector<double>& row = expectedRows[e == 0 ? 0 : s.size() - 1];
        expected.insert(expected.end(), row.begin(), row.end());
        expectRow(ends.rows[e], expected, "end " + std::to_string(e));
    }
    const std::string svg = readText(c.file("processed/cable1_fatigue.svg"));
    EXPECT_NE(svg.find("<circle id=\"highest\""), std::string::npos);
    EXPECT_NE(svg.find(", life "), std::string::npos);
}

const std::string defaultCurve =
    "No -tn flag specified. Assuming the T-N curve chain-studless (aD 6e+10, m 3) for every cable.\n";

INSTANTIATE_TEST_SUITE_P(
    curves, fatigueCurveTest,
    ::testing::Values(curveCase{"default", {"-fatigue"}, 6e10, 3.0, 1.0, defaultCurve, "chain-studless (aD 6e+10, m 3)"},
                      curveCase{"named", {"-f", "-tn", "wire-spiral", "-eqFrequency", "0.25"}, 1.7e17, 4.8, 0.25, "",
                                "wire-spiral (aD 1.7e+17, m 4.8)"},
                      curveCase{"pair", {"-fatigue", "-tn", "(1,1)"}, 1.0, 1.0, 1.0, "", "(1,1) (aD 1, m 1)"}),
    [](const auto& info) { return info.param.name; });

struct walkCase {
    std::string name;
    int extraTimes;  // stored after the example, beyond the walk
    std::vector<std::string> options;
};

class fatigueWalkTest : public ::testing::TestWithParam<walkCase> {};

// The same output times give the same tables byte for byte, whether all
// stored times are walked, a list is given, or a fixed step stops short of
// a later stored time.
TEST_P(fatigueWalkTest, givesTheSameTables) {
    commandCase reference(exampleCase());
    ASSERT_EQ(reference.run({"-fatigue", "-area", "1e-4"}).exitCode, 0);
    commandCase c(exampleCase(GetParam().extraTimes));
    writeText(c.file("times.txt"), "0\n1\n2\n3\n4\n5\n6\n7\n8\n");
    std::vector<std::string> options = {"-fatigue", "-area", "1e-4"};
    for (const std::string& o : GetParam().options) options.push_back(o == "{list}" ? c.file("times.txt") : o);
    ASSERT_EQ(c.run(options).exitCode, 0);
    for (const std::string name : {"processed/cable1_fatigue.dat", "processed/fatigue_ends.dat"})
        EXPECT_EQ(readText(c.file(name)), readText(reference.file(name))) << name;
}

INSTANTIATE_TEST_SUITE_P(outputTimes, fatigueWalkTest,
                         ::testing::Values(walkCase{"timeList", 0, {"-timeList", "{list}"}},
                                           walkCase{"times", 0, {"-times", "(0,1,2,3,4,5,6,7,8)"}},
                                           walkCase{"fixedStep", 1, {"-dt", "1"}}),
                         [](const auto& info) { return info.param.name; });

struct optionError {
    std::string name;
    std::vector<std::string> options;
    std::string message;
};

class fatigueOptionTest : public ::testing::TestWithParam<optionError> {};

// A bad option stops the run with exit code 1 before any command writes a
// file, -vtk included, and the message names the option.
TEST_P(fatigueOptionTest, stopsBeforeWritingAnything) {
    commandCase c(exampleCase());
    std::vector<std::string> options = {"-vtk", "-range"};
    options.insert(options.end(), GetParam().options.begin(), GetParam().options.end());
    const runResult result = c.run(options);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.output, GetParam().message + "\n");
    EXPECT_FALSE(std::filesystem::exists(c.file("VTK")));
    EXPECT_FALSE(std::filesystem::exists(c.file("processed")));
}

const std::string curveExpected =
    "FATAL ERROR: The flag -tn expects a curve name (chain-studless, chain-studlink, wire-stranded, wire-spiral), "
    "a pair (aD,m) of positive numbers or meanload(aD,m,b,MBS) with b a number; found: ";

INSTANTIATE_TEST_SUITE_P(
    errors, fatigueOptionTest,
    ::testing::Values(
        optionError{"noArea", {"-fatigue"},
                    "FATAL ERROR: -fatigue needs the nominal area: give -diameter <m> (chain) or -area <m^2>."},
        optionError{"zeroDiameter", {"-f", "-diameter", "0"},
                    "FATAL ERROR: The flag -diameter expects a positive number (m); found: 0"},
        optionError{"negativeArea", {"-f", "-area", "-1e-3"},
                    "FATAL ERROR: The flag -area expects a positive number (m^2); found: -1e-3"},
        optionError{"nanArea", {"-f", "-area", "nan"},
                    "FATAL ERROR: The flag -area expects a positive number (m^2); found: nan"},
        optionError{"infiniteDiameter", {"-f", "-diameter", "inf"},
                    "FATAL ERROR: The flag -diameter expects a positive number (m); found: inf"},
        optionError{"areaWithUnit", {"-f", "-area", "0.01m2"},
                    "FATAL ERROR: The flag -area expects a positive number (m^2); found: 0.01m2"},
        optionError{"unknownCurve", {"-f", "-area", "0.01", "-tn", "chain-studles"}, curveExpected + "chain-studles"},
        optionError{"zeroExponent", {"-f", "-area", "0.01", "-tn", "(6e10,0)"}, curveExpected + "(6e10,0)"},
        optionError{"cableCurve", {"-f", "-area", "0.01", "-tn", "cable1=steel"}, curveExpected + "steel"},
        optionError{"zeroFrequency", {"-f", "-area", "0.01", "-eqFrequency", "0"},
                    "FATAL ERROR: The flag -eqFrequency expects a positive number (Hz); found: 0"},
        optionError{"diameterAndArea", {"-f", "-area", "0.01", "-diameter", "0.1"},
                    "FATAL ERROR: The flags -diameter and -area are both given for every cable; give one of them."},
        optionError{"areaTwice", {"-f", "-area", "cable1=0.01", "-area", "cable1=0.02"},
                    "FATAL ERROR: The flag -area is given twice for cable cable1."},
        optionError{"noCableName", {"-f", "-area", "=0.01"},
                    "FATAL ERROR: The flag -area has no cable name before '=' in =0.01"},
        optionError{"diameterOverflowsArea", {"-f", "-diameter", "1e300"},
                    "FATAL ERROR: The flag -diameter gives every cable an area of inf m^2; give a size whose area is "
                    "a finite number above 0."},
        optionError{"diameterUnderflowsArea", {"-f", "-diameter", "1e-300"},
                    "FATAL ERROR: The flag -diameter gives every cable an area of 0 m^2; give a size whose area is "
                    "a finite number above 0."},
        optionError{"steepCurve", {"-f", "-area", "0.01", "-tn", "(6e10,200)"},
                    "FATAL ERROR: The flags -tn and -area give every cable aD (area in mm^2)^m = inf, so no damage "
                    "would be a finite number; give a curve and size that fit."},
        optionError{"cableAreaVanishes", {"-f", "-area", "0.01", "-area", "cable1=1e-300"},
                    "FATAL ERROR: The flags -tn and -area give cable cable1 aD (area in mm^2)^m = 0, so no damage "
                    "would be a finite number; give a curve and size that fit."},
        optionError{"lastWithoutValue", {"-f", "-area", "0.01", "-tn"},
                    "FATAL ERROR: The flag -tn expects a value after it."}),
    [](const auto& info) { return info.param.name; });

// A curve whose aD A^m still fits a double can make the stored ranges' sum
// of range^m overflow: found after the walk, before any table is written, so
// no table shows a damage of NaN or inf beside a life.
TEST(fatigueCommand, aDamageThatOverflowsStopsTheRunBeforeAnyTable) {
    commandCase c(exampleCase());
    const runResult result = c.run({"-range", "-fatigue", "-area", "1e-5", "-tn", "(6e10,200)"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.output.find("FATAL ERROR: The flags -tn and -area give cable cable1 at s = 0 m a damage of inf"),
              std::string::npos)
        << result.output;
    EXPECT_FALSE(std::filesystem::exists(c.file("processed")));
}

// An option naming a cable the case lacks is found once the case is built,
// still before -fatigue writes anything.
TEST(fatigueCommand, anUnknownCableNameStopsTheRun) {
    commandCase c(exampleCase());
    const runResult result = c.run({"-fatigue", "-area", "0.01", "-tn", "cable9=wire-spiral"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.output,
              "No -tn flag for every cable. Assuming the T-N curve chain-studless (aD 6e+10, m 3) for the cables "
              "without their own -tn.\n"
              "FATAL ERROR: The flag -tn names cable cable9, which the case does not have.\n");
    EXPECT_FALSE(std::filesystem::exists(c.file("processed")));
}

resultsFolder twoCables(const std::vector<double>& strainOfRecord) {
    resultsFolder f;
    f.times.clear();
    for (std::size_t k = 0; k < strainOfRecord.size(); ++k) f.times.push_back(k);
    f.cables = {cableNamed("cable1", std::vector<storedElement>(2, storedElement{2, 0, 0})),
                cableNamed("cable2", std::vector<storedElement>(1, storedElement{2, 0, 0}))};
    f.modal = strainPerRecord(f, strainOfRecord);
    return f;
}

// A cable's own curve and area win over those for every cable; a chain
// diameter d gives the area of two legs, 2 pi d^2 / 4.
TEST(fatigueCommand, cablesTakeTheirOwnCurveAndArea) {
    std::vector<double> strains;
    for (double f : exampleFactors()) strains.push_back(baseStrain * f);  // tension 10 kN (1 + x / 10)
    commandCase c(twoCables(strains));
    const runResult result = c.run({"-fatigue", "-tn", "(1,1)", "-tn", "cable2=(1,2)", "-diameter", "0.01", "-area",
                                    "cable2=1e-6"});
    ASSERT_EQ(result.exitCode, 0) << result.output;
    const table one = readTable(c.file("processed/cable1_fatigue.dat"));
    const table two = readTable(c.file("processed/cable2_fatigue.dat"));
    EXPECT_NE(one.header.at(0).find("; T-N curve (1,1) (aD 1, m 1); area 0.00015708 m^2 (diameter 0.01 m);"),
              std::string::npos)
        << one.header.at(0);
    EXPECT_NE(two.header.at(0).find("; T-N curve (1,2) (aD 1, m 2); area 1e-06 m^2;"), std::string::npos)
        << two.header.at(0);
    const double areaOne = 2.0 * std::acos(-1.0) * 0.01 * 0.01 / 4.0 * 1e6;  // mm^2
    ASSERT_FALSE(one.rows.empty());
    ASSERT_FALSE(two.rows.empty());
    const double damageOne = poweredSum(exampleCount, 1000.0, 1.0) / areaOne;
    for (const auto& row : one.rows) EXPECT_NEAR(row.at(2), damageOne, 5e-6 * damageOne);
    for (const auto& row : two.rows) EXPECT_NEAR(row.at(2), poweredSum(exampleCount, 1000.0, 2.0), 1.0);
    EXPECT_EQ(readTable(c.file("processed/fatigue_ends.dat")).rows.size(), 4u);

    commandCase missing(twoCables(strains));
    const runResult noArea = missing.run({"-fatigue", "-area", "cable1=0.01"});
    EXPECT_EQ(noArea.exitCode, 1);
    EXPECT_NE(noArea.output.find("FATAL ERROR: -fatigue needs the nominal area of cable cable2: give -diameter or "
                                 "-area for every cable, or -diameter cable2=<m> or -area cable2=<m^2>."),
              std::string::npos)
        << noArea.output;
}

// One output time holds no cycle; neither does a tension that never changes.
TEST(fatigueCommand, noCycleMeansNoDamageAndAnEndlessLife) {
    commandCase single(exampleCase());
    const runResult one = single.run({"-fatigue", "-area", "1e-4", "-tn", "wire-spiral", "-times", "(2)"});
    EXPECT_EQ(one.exitCode, 0);
    EXPECT_EQ(one.output, "WARNING: A single output time holds no load cycle; damage 0 and life inf everywhere.\n"
                          "Printed fatigue statistics over 1 output times of all cables in folder " +
                              single.dir.str() + "/processed\n");
    commandCase constant(twoCables({0.02, 0.02, 0.02, 0.02}));
    ASSERT_EQ(constant.run({"-fatigue", "-area", "1e-4", "-tn", "wire-spiral"}).exitCode, 0);
    for (const auto& [c, name] : {std::pair{&single, "cable1"}, std::pair{&constant, "cable2"}}) {
        const table t = readTable(c->file(std::string("processed/") + name + "_fatigue.dat"));
        ASSERT_FALSE(t.rows.empty());
        for (const auto& row : t.rows)
            EXPECT_EQ(std::vector<double>(row.begin() + 1, row.end()),
                      (std::vector<double>{0, 0, std::numeric_limits<double>::infinity(), 0, 0}))
                << name;
        EXPECT_NE(readText(c->file(std::string("processed/") + name + "_fatigue.svg")).find("no damage"),
                  std::string::npos);
    }
}

// NaN in the middle element at t = 1 and t = 3: reported once per command,
// counted in the header, and its points count the example without those
// two times: -2, -3, -1, 3, -4, 4, -2 gives ranges 1, 6, 7, 8 with counts
// 1/2, 1, 1/2, 1/2. -fatigue runs after -range.
TEST(fatigueCommand, nanValuesAreReportedOnceAndLeftOut) {
    resultsFolder f = exampleCase();
    f.cables[0].mesh = std::vector<storedElement>(3, storedElement{3, 0, 0});
    const modalRecordFn linear = linearStrainRecords(f, baseStrain, exampleFactors());
    const int nModes = f.cables[0].nModes();
    f.modal = [=](int k, int record, double time) {
        std::vector<double> values = linear(k, record, time);
        if (record == 2 || record == 4)
            for (int d = 0; d < 3; ++d) values[(3 + d) * nModes + 4] = std::numeric_limits<double>::quiet_NaN();
        return values;
    };
    commandCase c(f);
    const runResult result = c.run({"-fatigue", "-range", "-area", "1e-4"});
    EXPECT_EQ(result.exitCode, 0);
    const std::string folder = c.dir.str() + "/processed\n";
    // One walk feeds both: its warnings come first, then each command's closing line.
    EXPECT_EQ(result.output, defaultCurve +
                                 "WARNING: NaN values in the state of cable cable1 at t=1 are left out of the range "
                                 "statistics; the table headers count them.\n"
                                 "WARNING: NaN values in the state of cable cable1 at t=1 are left out of the fatigue "
                                 "count; the table headers count them.\n"
                                 "Printed range statistics over 9 output times of all cables in folder " + folder +
                                 "Printed fatigue statistics over 9 output times of all cables in folder " + folder);
    const table t = readTable(c.file("processed/cable1_fatigue.dat"));
    EXPECT_NE(t.header.at(0).find("; NaN values left out: 10"), std::string::npos) << t.header.at(0);
    ASSERT_EQ(t.rows.size(), 15u);
    const std::vector<std::pair<double, double>> gapCount = {{1, 0.5}, {6, 1.0}, {7, 0.5}, {8, 0.5}};
    for (std::size_t j = 0; j < t.rows.size(); ++j) {
        const bool hit = j / 5 == 1;
        const double unit = kiloNewtonsPerUnit(t.rows[j][0]);
        const auto& count = hit ? gapCount : exampleCount;
        const double powered = poweredSum(count, unit, 3.0);
        EXPECT_EQ(t.rows[j][1], hit ? 2.5 : 4.0) << j;
        EXPECT_NEAR(t.rows[j][2], powered / 1e6 / 6e10, 5e-6 * powered / 1e6 / 6e10) << j;
        EXPECT_NEAR(t.rows[j][5], (hit ? 8.0 : 9.0) * unit, 5e-6 * 9.0 * unit) << j;
    }
}

}  // namespace
}  // namespace kelva
