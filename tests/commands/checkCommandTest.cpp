// -check on a results folder end to end: the rows of check.dat follow from
// the design file's factors and the mean, most probable maximum and fatigue
// life that the same run's -stats and -fatigue tables give; a failing line
// and an undetermined one end with exit code 3 only under -strict; and every
// fault of the design file ends the run before anything is written, even
// with a command that runs before the check.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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
    double s = 0.0, mean = 0.0, max = 0.0, utilisation = -1.0;
};

// The largest (gammaMean T_mean + gammaDyn (MPM - T_mean)) / S_c over the points of the stats table.
expectedRow worstOf(const table& stats, double gammaMean, double gammaDyn, double strength) {
    expectedRow worst;
    for (const std::vector<double>& r : stats.rows) {
        const double u = (gammaMean * r[1] + gammaDyn * (r[11] - r[1])) / strength;
        if (u > worst.utilisation) worst = {r[0], r[1], r[11], u};
    }
    return worst;
}

void expectStateRow(const std::vector<std::string>& row, const std::string& state, const expectedRow& e,
                    double gammaMean, double gammaDyn, double strength) {
    ASSERT_EQ(row.size(), 12u);
    EXPECT_EQ(std::vector<std::string>(row.begin(), row.begin() + 4),
              (std::vector<std::string>{"cable1", state, "-", "weibull"}));
    const double design = gammaMean * e.mean + gammaDyn * (e.max - e.mean);
    const double expected[] = {e.s, e.mean, e.max, e.max - e.mean, design, strength, e.utilisation};
    for (int i = 0; i < 7; ++i)
        EXPECT_NEAR(std::stod(row[4 + i]), expected[i], 1e-5 * std::abs(expected[i]) + 1e-9) << state << " column " << 4 + i;
    EXPECT_EQ(row[11], e.utilisation <= 1.0 ? "pass" : "FAIL");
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
    for (int i = 5; i < 10; ++i) EXPECT_EQ(rows[2][i], "nan") << i;
    EXPECT_NEAR(std::stod(rows[2][10]), 3.0 * 25.0 / (*shortest)[3], 1e-5 * 75.0 / (*shortest)[3]);

    const std::vector<std::string> header = readTable(c.file("processed/check.dat")).header;
    ASSERT_EQ(header.size(), 5u);
    EXPECT_EQ(header[0], "% Design check of the results in " + c.dir.str() + " against " + c.file("design.txt"));
    EXPECT_EQ(header.back(),
              "% line\tlimitState\tgroup\tmethod\ts[m]\tTmean[N]\tTmax[N]\tTdyn[N]\tTd[N]\tSc[N]\tutilisation\tresult");
    // The console ends with the governing row and the closing line.
    EXPECT_NE(r.output.find("Design check of cable1: "), std::string::npos) << r.output;
    const bool passes = std::max({uls.utilisation, als.utilisation, std::stod(rows[2][10])}) <= 1.0;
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
            EXPECT_EQ(rows[0][11], "FAIL");
        }
    }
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
