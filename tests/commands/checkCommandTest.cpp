// -check on a results folder end to end: the rows of check.dat follow from
// the design file's factors and the mean, most probable maximum and fatigue
// life that the same run's -stats and -fatigue tables give; a failing line
// and an undetermined one end with exit code 3 only under -strict; and every
// fault of the design file ends the run before anything is written, even
// with a command that runs before the check.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/commandCase.h"

namespace kelva {
namespace {

using namespace test;
namespace fs = std::filesystem;

std::vector<std::string> cellsOf(const std::string& line) {
    std::vector<std::string> cells;
    std::istringstream in(line);
    for (std::string cell; std::getline(in, cell, '\t');) cells.push_back(cell);
    return cells;
}

// The rows of check.dat, as text cells.
std::vector<std::vector<std::string>> checkRows(const commandCase& c) {
    std::vector<std::vector<std::string>> rows;
    for (const std::string& line : readLines(c.file("processed/check.dat")))
        if (line.rfind("%", 0) != 0) rows.push_back(cellsOf(line));
    return rows;
}

struct expectedRow {
    double s = 0.0, mean = 0.0, max = 0.0, observed = 0.0, utilisation = -1.0;
};

// The largest (gammaMean T_mean + gammaDyn (MPM - T_mean)) / S_c over the
// points of the stats table, with the recorded maximum there.
expectedRow worstOf(const table& stats, double gammaMean, double gammaDyn, double strength) {
    expectedRow worst;
    for (const std::vector<double>& r : stats.rows) {
        const double u = (gammaMean * r[1] + gammaDyn * (r[11] - r[1])) / strength;
        if (u > worst.utilisation) worst = {r[0], r[1], r[11], r[6], u};
    }
    return worst;
}

void expectStateRow(const std::vector<std::string>& row, const std::string& state, const expectedRow& e,
                    double gammaMean, double gammaDyn, double strength) {
    ASSERT_EQ(row.size(), 14u);
    EXPECT_EQ(std::vector<std::string>(row.begin(), row.begin() + 4),
              (std::vector<std::string>{"cable1", state, "-", "weibull"}));
    const double design = gammaMean * e.mean + gammaDyn * (e.max - e.mean);
    const double expected[] = {e.s, e.mean, e.max, e.observed, e.max - e.mean, design, strength, e.utilisation};
    for (int i = 0; i < 8; ++i)
        EXPECT_NEAR(std::stod(row[4 + i]), expected[i], 1e-5 * std::abs(expected[i]) + 1e-9) << state << " column " << 4 + i;
    EXPECT_EQ(row[12], e.utilisation <= 1.0 && e.observed <= strength ? "pass" : "FAIL");
}

// S_c = 0.9 * 2e5; the crest series of 14 s is judged for an hour.
TEST(checkCommand, everyRowFollowsTheFactorsAndTheFiguresOfTheSameRun) {
    const commandCase c(linearStrainCase(crestFactors()));
    writeText(c.file("design.txt"), "line cable1 mbs 2e5\nuls 1.2 1.6\nals 1.0 1.1\ncapacity 0.9\nfls 3 25\n");
    const runResult r = c.run({"-check", c.file("design.txt"), "-duration", "3600", "-fatigue", "-area", "1e-4",
                               "-tn", "(1e10,3)"});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const table stats = readTable(c.file("processed/cable1_stats.dat"));
    const table fatigue = readTable(c.file("processed/cable1_fatigue.dat"));
    ASSERT_EQ(fatigue.header.back(), "% s[m]\tcycles\tdamage\tlife[years]\tDEL[N]\tmaxRange[N]");
    const std::vector<std::vector<std::string>> rows = checkRows(c);
    ASSERT_EQ(rows.size(), 3u);
    const expectedRow uls = worstOf(stats, 1.2, 1.6, 1.8e5), als = worstOf(stats, 1.0, 1.1, 1.8e5);
    // The tension grows along the line, so the far end governs.
    EXPECT_EQ(uls.s, 100.0);
    expectStateRow(rows[0], "uls", uls, 1.2, 1.6, 1.8e5);
    expectStateRow(rows[1], "als", als, 1.0, 1.1, 1.8e5);

    const auto shortest = std::min_element(fatigue.rows.begin(), fatigue.rows.end(),
                                           [](const auto& a, const auto& b) { return a[3] < b[3]; });
    EXPECT_EQ((std::vector<std::string>(rows[2].begin(), rows[2].begin() + 4)),
              (std::vector<std::string>{"cable1", "fls", "-", "rainflow"}));
    EXPECT_NEAR(std::stod(rows[2][4]), (*shortest)[0], 1e-9);
    for (int i = 5; i < 11; ++i) EXPECT_EQ(rows[2][i], "nan") << i;
    EXPECT_NEAR(std::stod(rows[2][11]), 3.0 * 25.0 / (*shortest)[3], 1e-5 * 75.0 / (*shortest)[3]);
    // Seven crests are too few peaks to trust a fit: both state rows say so, the fatigue row has no fit.
    EXPECT_EQ((std::vector<std::string>{rows[0][13], rows[1][13], rows[2][13]}),
              (std::vector<std::string>{"weak", "weak", "-"}));
    const long peaks = std::lround(stats.rows.back()[8]);
    ASSERT_LT(peaks, 20);
    EXPECT_NE(r.output.find("WARNING: The uls row of cable1 rests on only " + std::to_string(peaks) +
                            " peaks at s = 100 m (fewer than 20): its characteristic maximum is weak.\n"),
              std::string::npos)
        << r.output;

    const std::vector<std::string> header = readTable(c.file("processed/check.dat")).header;
    ASSERT_EQ(header.size(), 6u);
    EXPECT_EQ(header[0], "% Design check of the results in " + c.dir.str() + " against " + c.file("design.txt"));
    EXPECT_EQ(header[4], "% NaN values left out: 0; a row judged on points that lost values is incomplete, which "
                         "does not pass; note weak: the characteristic maximum rests on fewer than 20 peaks");
    EXPECT_EQ(header.back(), "% line\tlimitState\tgroup\tmethod\ts[m]\tTmean[N]\tTmax[N]\tTobs[N]\tTdyn[N]\tTd[N]\tSc[N]"
                             "\tutilisation\tresult\tnote");
    // The console ends with the governing row and the closing line.
    EXPECT_NE(r.output.find("Design check of cable1: "), std::string::npos) << r.output;
    const bool passes = std::max({uls.utilisation, als.utilisation, std::stod(rows[2][11])}) <= 1.0;
    EXPECT_NE(r.output.find(passes ? "\nDesign check: 1 line, all pass\n" : "\nDesign check: 1 line, 1 fail: cable1\n"),
              std::string::npos)
        << r.output;
    // -check ran -stats in the walk, once.
    const std::string statsLine = "Printed short-term statistics";
    EXPECT_NE(r.output.find(statsLine), std::string::npos);
    EXPECT_EQ(r.output.find(statsLine), r.output.rfind(statsLine));
}

// A strength too small for the tension fails; a square wave has no most
// probable maximum, so its check cannot be made and does not pass either.
TEST(checkCommand, aFailingOrUndeterminedLineEndsWith3OnlyWhenStrict) {
    std::vector<double> square;
    for (int k = 0; k < 10; ++k) square.push_back(k % 2 == 0 ? 1.0 : 3.0);
    const struct {
        const char* name;
        std::vector<double> factors;
        const char* design;
    } cases[] = {{"weak", crestFactors(), "line cable1 mbs 1e3\nuls 1 1\n"},
                 {"undetermined", square, "line cable1 mbs 1e9\nuls 1 1\n"}};
    for (const auto& k : cases) {
        const commandCase c(linearStrainCase(k.factors));
        writeText(c.file("design.txt"), k.design);
        for (const bool strict : {false, true}) {
            std::vector<std::string> options = {"-check", c.file("design.txt")};
            if (strict) options.push_back("-strict");
            const runResult r = c.run(options);
            EXPECT_EQ(r.exitCode, strict ? 3 : 0) << k.name << "\n" << r.output;
            EXPECT_NE(r.output.find("\nDesign check: 1 line, 1 fail: cable1\n"), std::string::npos) << r.output;
            const std::vector<std::vector<std::string>> rows = checkRows(c);
            ASSERT_EQ(rows.size(), 1u);
            EXPECT_EQ(rows[0][12], "FAIL");
        }
    }
}

// Troughs at 1 between `crests` crests of 2 to 3, one of them (the 21st)
// replaced by a snatch when one is given: with the far end at 20 kN per unit,
// 40 crests are enough peaks for a fit.
std::vector<double> crestsOf(int crests, double snatch = 0.0) {
    std::vector<double> f;
    for (int k = 0; k < crests; ++k) {
        f.push_back(1.0);
        f.push_back(k == 20 && snatch > 0.0 ? snatch : 2.0 + (k % 5) / 4.0);
    }
    return f;
}

// A snatch to 200 kN in an 80 s record of crests up to 60 kN: the fit's most
// probable maximum of 10 s stays far below S_c = 150 kN, but the line broke
// in the simulation, so it fails whatever the fit says; and the recorded
// maximum lies above the tail the fit gives the record, which is warned
// about. The calm record passes without a word.
TEST(checkCommand, aRecordedTensionAboveTheStrengthFailsWhateverTheFitSays) {
    const struct {
        const char* name;
        double snatch;
        bool fails;
    } cases[] = {{"snatch", 10.0, true}, {"calm", 0.0, false}};
    for (const auto& k : cases) {
        const commandCase c(linearStrainCase(crestsOf(40, k.snatch)));
        writeText(c.file("design.txt"), "line cable1 mbs 1.5e5\nuls 1 1\n");
        const runResult r = c.run({"-check", c.file("design.txt"), "-duration", "10", "-strict"});
        EXPECT_EQ(r.exitCode, k.fails ? 3 : 0) << k.name << "\n" << r.output;
        const table stats = readTable(c.file("processed/cable1_stats.dat"));
        const std::vector<std::vector<std::string>> rows = checkRows(c);
        ASSERT_EQ(rows.size(), 1u) << k.name;
        const std::vector<std::string>& row = rows[0];
        // The far end carries the largest tension, recorded and fitted.
        ASSERT_EQ(row[4], "100") << k.name;
        EXPECT_NEAR(std::stod(row[7]), stats.rows.back()[6], 1e-6 * stats.rows.back()[6]) << k.name;
        EXPECT_NEAR(std::stod(row[7]), k.fails ? 2e5 : 6e4, 1.0) << k.name;
        ASSERT_LT(std::stod(row[11]), 0.6) << k.name << ": the fit alone would pass";
        EXPECT_EQ(row[12], k.fails ? "FAIL" : "pass") << k.name;
        EXPECT_EQ(row[13], "-") << k.name;
        const std::string broke = "WARNING: The largest recorded tension of cable1 at s = 100 m, 200000 N, exceeds Sc "
                                  "150000 N: the line broke in the simulation, so it fails whatever the fit says.\n";
        const std::string tail = "WARNING: The largest recorded tension of cable1 at s = 100 m, 200000 N, lies above ";
        for (const std::string& warning : {broke, tail})
            EXPECT_EQ(r.output.find(warning) != std::string::npos, k.fails) << k.name << "\n" << r.output;
        EXPECT_NE(r.output.find(k.fails ? "\nDesign check: 1 line, 1 fail: cable1\n" : "\nDesign check: 1 line, all pass\n"),
                  std::string::npos)
            << r.output;
    }
}

// Five of the 80 stored states NaN, as a solver blow-up leaves them: the
// check was made without them, so the row is incomplete, which does not
// pass, and the header counts what was left out.
TEST(checkCommand, aRowWhosePointLostValuesIsIncomplete) {
    resultsFolder f = linearStrainCase(crestsOf(40));
    const modalRecordFn good = f.modal;
    const storedCable cable = f.cables[0];
    const int dim = f.dim;
    f.modal = [=](int k, int record, double time) {
        std::vector<double> values = good(k, record, time);
        if (record >= 31 && record <= 35)
            for (int i = 0; i < dim * cable.nModes(); ++i)
                values[dim * cable.nModes() + i] = std::numeric_limits<double>::quiet_NaN();
        return values;
    };
    const commandCase c(f);
    writeText(c.file("design.txt"), "line cable1 mbs 1e9\nuls 1 1\n");
    const runResult r = c.run({"-check", c.file("design.txt"), "-strict"});
    EXPECT_EQ(r.exitCode, 3) << r.output;
    const std::vector<std::vector<std::string>> rows = checkRows(c);
    ASSERT_EQ(rows.size(), 1u);
    ASSERT_LT(std::stod(rows[0][11]), 1e-3);
    EXPECT_EQ(rows[0][12], "incomplete");
    // As many as the statistics left out, five states' worth.
    const std::string statsHeader = readTable(c.file("processed/cable1_stats.dat")).header.at(0);
    const std::string key = "; NaN values left out: ";
    const std::size_t at = statsHeader.find(key);
    ASSERT_NE(at, std::string::npos) << statsHeader;
    const std::string lost = statsHeader.substr(at + key.size(), statsHeader.find(';', at + 1) - at - key.size());
    ASSERT_EQ(std::stol(lost) % 5, 0) << lost;
    ASSERT_GT(std::stol(lost), 0);
    EXPECT_EQ(readTable(c.file("processed/check.dat")).header.at(4),
              "% NaN values left out: " + lost + " (cable1 " + lost +
                  "); a row judged on points that lost values is incomplete, which does not pass; note weak: the "
                  "characteristic maximum rests on fewer than 20 peaks");
    EXPECT_NE(r.output.find("Design check of cable1: uls utilisation "), std::string::npos);
    EXPECT_NE(r.output.find("WARNING: The uls row of cable1 was judged on points that lost " + lost +
                            " NaN values, so it is incomplete and does not pass.\n"),
              std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find("\nDesign check: 1 line, 1 fail: cable1\n"), std::string::npos) << r.output;
}

// Fewer than two output times leave nothing to judge: the run stops with
// exit code 1, and the check.dat of an earlier run does not stay to pass
// for this one's.
TEST(checkCommand, fewerThanTwoOutputTimesStopTheCheckAndLeaveNoEarlierVerdict) {
    resultsFolder f = linearStrainCase(crestFactors());
    const commandCase c(f);
    writeText(c.file("design.txt"), "line cable1 mbs 1e9\nuls 1 1\n");
    const struct {
        std::vector<std::string> options;
        std::string left;
    } cases[] = {{{"-times", "3"}, "1 of the 14"}, {{"-dt", "100", "-strict"}, "1 of the 14"}};
    for (const auto& k : cases) {
        ASSERT_EQ(c.run({"-check", c.file("design.txt")}).exitCode, 0);
        ASSERT_TRUE(fs::exists(c.file("processed/check.dat")));
        std::vector<std::string> options = {"-check", c.file("design.txt")};
        options.insert(options.end(), k.options.begin(), k.options.end());
        const runResult r = c.run(options);
        EXPECT_EQ(r.exitCode, 1) << r.output;
        EXPECT_NE(r.output.find("FATAL ERROR: -check needs at least two output times to judge a record, and the time "
                                "options leave " +
                                k.left + " stored times; the check.dat of an earlier run was removed. Exiting kelvaPost.x\n"),
                  std::string::npos)
            << r.output;
        EXPECT_FALSE(fs::exists(c.file("processed/check.dat"))) << k.options.front();
    }
}

// A design file that asks for the fatigue check (fls) of a run without
// -fatigue is told it was not made, on the console and in check.dat; the
// run makes no fatigue row, even with -spectral, which counts fatigue too.
TEST(checkCommand, anFlsStatementWithoutFatigueSaysItWasNotChecked) {
    const commandCase c(linearStrainCase(crestsOf(40)));
    writeText(c.file("design.txt"), "line cable1 mbs 1e6\nuls 1 1\nfls 10 20\n");
    for (const std::vector<std::string>& more : {std::vector<std::string>{}, {"-spectral", "-area", "1e-4"}}) {
        std::vector<std::string> options = {"-check", c.file("design.txt")};
        options.insert(options.end(), more.begin(), more.end());
        const runResult r = c.run(options);
        ASSERT_EQ(r.exitCode, 0) << r.output;
        EXPECT_NE(r.output.find("\nFLS not checked: -fatigue was not given\nDesign check: 1 line, all pass\n"),
                  std::string::npos)
            << r.output;
        const table check = readTable(c.file("processed/check.dat"));
        EXPECT_NE(std::find(check.header.begin(), check.header.end(), "% FLS not checked: -fatigue was not given"),
                  check.header.end());
        const std::vector<std::vector<std::string>> rows = checkRows(c);
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0][1], "uls");
    }
    const runResult fatigue = c.run({"-check", c.file("design.txt"), "-fatigue", "-area", "1e-4"});
    ASSERT_EQ(fatigue.exitCode, 0) << fatigue.output;
    EXPECT_EQ(fatigue.output.find("FLS not checked"), std::string::npos);
    EXPECT_EQ(checkRows(c).size(), 2u);
}

TEST(checkCommand, aFaultOfTheDesignFileEndsTheRunBeforeAnythingIsWritten) {
    const commandCase c(linearStrainCase(crestFactors()));
    const std::string path = c.file("design.txt");
    const struct {
        std::string text;
        std::vector<std::string> options;
        std::string message;
    } cases[] = {
        {"line cable1 mbs 1e6\nuls 1 x\n", {}, path + ":2:7: gammaDyn must be a finite number above 0, not \"x\""},
        {"line cable9 mbs 1e6\nuls 1 1\n", {}, path + ":1:6: there is no cable cable9 in the results"},
        {"uls 1 1\n", {}, path + ": no line statement for cable cable1 (line cable1 chain <grade> <d>, or line cable1 mbs <N>)"},
        {"line cable1 mbs 1e6\nals 1 1\n", {"-fatigue", "-area", "1e-4"},
         path + ": no fls statement; the fatigue check needs fls <dff> <years>"},
    };
    for (const auto& k : cases) {
        writeText(path, k.text);
        std::vector<std::string> options = {"-vtk", "-check", path};
        options.insert(options.end(), k.options.begin(), k.options.end());
        const runResult r = c.run(options);
        EXPECT_EQ(r.exitCode, 1) << k.text;
        EXPECT_NE(r.output.find("FATAL ERROR: " + k.message + ". Exiting kelvaPost.x\n"), std::string::npos)
            << r.output;
        EXPECT_FALSE(fs::exists(c.file("VTK"))) << k.text;
        EXPECT_FALSE(fs::exists(c.file("processed"))) << k.text;
    }
    fs::remove(path);
    const runResult missing = c.run({"-check", path});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.output.find(path), std::string::npos) << missing.output;
    EXPECT_FALSE(fs::exists(c.file("processed")));
}

}  // namespace
}  // namespace kelva
