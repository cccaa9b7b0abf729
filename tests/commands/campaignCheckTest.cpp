// -campaign -check end to end: the characteristic maximum of a group of two
// seeds that last the target duration is their Gumbel most probable maximum
// (worked by hand), that of a single seed or of seeds too short for the
// target its short-term one; each group is judged in its own limit state;
// -strict; a design file edited after the cases ran only needs the merge;
// and a design file that does not fit the campaign stops it before anything
// is made.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "campaign/campaignCase.h"

namespace kelva {
namespace {

using namespace test;
namespace fs = std::filesystem;

std::vector<std::vector<std::string>> rowsOf(const std::string& path) {
    std::vector<std::vector<std::string>> rows;
    for (const std::string& line : readLines(path)) {
        if (line.rfind("%", 0) == 0) continue;
        std::vector<std::string> cells;
        std::istringstream in(line);
        for (std::string cell; std::getline(in, cell, '\t');) cells.push_back(cell);
        rows.push_back(cells);
    }
    return rows;
}

// Tmean, Tmax, Tobs, Tdyn, Td, Sc and the utilisation of a row.
void expectNumbers(const std::vector<std::string>& row, const std::vector<double>& expected, const std::string& what) {
    ASSERT_EQ(row.size(), 14u) << what;
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(std::stod(row[5 + i]), expected[i], 1e-5 * std::abs(expected[i])) << what << " column " << 5 + i;
}

// Tensions (EA = 1e6 N, the same at every point): A 1000, 3000, 1000 over
// 2 s and B 2000, 5000, 2000, 5000, 2000 over 2 s in g1; C 1000 times the
// crest series over 13 s in g2, judged in ALS.
class campaignCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        c.addFolder("A", {0, 1, 2}, {1e-3, 3e-3, 1e-3});
        c.addFolder("B", {0, 0.5, 1, 1.5, 2}, {2e-3, 5e-3, 2e-3, 5e-3, 2e-3});
        std::vector<double> times, strains;
        for (const double f : crestFactors()) {
            times.push_back(static_cast<double>(times.size()));
            strains.push_back(1e-3 * f);
        }
        c.addFolder("C", times, strains);
        c.writeCampaign("A A 10 g1\nB B 20 g1\nC C 5 g2\n");
        writeText(design(), "line cable1 mbs 1e4\nuls 1.1 1.5\nals 1.0 1.1\nstate g2 als\n");
    }
    std::string design() const { return c.dir.file("design.txt"); }
    campaignCase c;
};

// g1: maxima 3000 and 5000 give the Gumbel MPM 4000 - 0.5772156649 * 1414.2136
// * sqrt(6) / pi = 3363.529; the mean of the seeds' means is (5000 / 3 + 3200) / 2.
TEST_F(campaignCheckTest, gumbelForLongEnoughSeedsTheShortTermMaximumOtherwise) {
    const runResult r = c.run({"-check", design(), "-duration", "2"});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const auto rows = rowsOf(c.output("check.dat"));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(rows[0].begin(), rows[0].begin() + 5),
              (std::vector<std::string>{"cable1", "uls", "g1", "gumbel", "0"}));
    const double mean = (5000.0 / 3.0 + 3200.0) / 2.0, mpm = 3363.52865;
    const double design = 1.1 * mean + 1.5 * (mpm - mean);
    // The largest recorded tension of the group is B's 5000.
    expectNumbers(rows[0], {mean, mpm, 5000.0, mpm - mean, design, 1e4, design / 1e4}, "g1");
    EXPECT_EQ(rows[0][12], "pass");

    // g2, a single seed: its own short-term figures, as its case's table has them.
    const table stats = readTable(c.output("cases/C/cable1_stats.dat"));
    const double meanC = stats.rows[0][1], maxC = stats.rows[0][6], mpmC = stats.rows[0][11];
    EXPECT_EQ(std::vector<std::string>(rows[1].begin(), rows[1].begin() + 4),
              (std::vector<std::string>{"cable1", "als", "g2", "weibull"}));
    const double designC = meanC + 1.1 * (mpmC - meanC);
    expectNumbers(rows[1], {meanC, mpmC, maxC, mpmC - meanC, designC, 1e4, designC / 1e4}, "g2");
    EXPECT_EQ(rows[1][12], designC <= 1e4 ? "pass" : "FAIL");

    const std::string html = readText(c.output("report.html"));
    EXPECT_LT(html.find("<h2>Design check</h2>"), html.find("<h2>", html.find("<h2>Design check</h2>") + 1));
    EXPECT_NE(r.output.find("Design check of cable1: "), std::string::npos);
}

// Every seed has fewer than 20 peaks: each row says its characteristic
// maximum is weak, with the fewest peaks of its seeds, in check.dat, on the
// console and in the report.
TEST_F(campaignCheckTest, aRowOnFewPeaksInAnySeedIsMarkedWeak) {
    const runResult r = c.run({"-check", design(), "-duration", "2"});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const auto rows = rowsOf(c.output("check.dat"));
    ASSERT_EQ(rows.size(), 2u);
    const auto peaksOf = [&](const char* name) { return std::lround(readTable(c.output(std::string("cases/") + name + "/cable1_stats.dat")).rows[0][8]); };
    const struct {
        const char* state;
        long peaks;
    } expected[] = {{"uls", std::min(peaksOf("A"), peaksOf("B"))}, {"als", peaksOf("C")}};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i][13], "weak") << i;
        EXPECT_NE(r.output.find(std::string("WARNING: The ") + expected[i].state + " row of cable1 rests on only " +
                                std::to_string(expected[i].peaks) + " peaks at s = 0 m (fewer than 20)"),
                  std::string::npos)
            << r.output;
    }
    const std::string html = readText(c.output("report.html"));
    EXPECT_NE(html.find("<tr class=\"weak\"><td>cable1</td><td>uls</td><td>g1</td>"), std::string::npos);
    EXPECT_NE(html.find("<tr class=\"weak\"><td>cable1</td><td>als</td><td>g2</td>"), std::string::npos);
}

// The seeds last 2 s: within 1 % of the target either way they count (2.02
// s, 1.985 s); beyond it, shorter or longer, their maxima belong to another
// duration, and g1 falls back on its seeds' short-term maxima for the target.
TEST_F(campaignCheckTest, seedsThatDoNotLastTheTargetWithinOnePercentMeanNoGumbel) {
    for (const auto& [duration, method] : {std::pair{"2.02", "gumbel"}, std::pair{"2.03", "weibull"},
                                           std::pair{"1.985", "gumbel"}, std::pair{"1.97", "weibull"},
                                           std::pair{"1", "weibull"}}) {
        const runResult r = c.run({"-check", design(), "-duration", duration});
        ASSERT_EQ(r.exitCode, 0) << r.output;
        EXPECT_EQ(rowsOf(c.output("check.dat"))[0][3], method) << duration;
    }
}

TEST_F(campaignCheckTest, strictFailsAPipelineAndAnEditedDesignNeedsOnlyTheMerge) {
    ASSERT_EQ(c.run({"-check", design(), "-duration", "2"}).exitCode, 0);
    writeText(design(), "line cable1 mbs 3e3\nuls 1.1 1.5\nals 1.0 1.1\nstate g2 als\n");
    const runResult weak = c.run({"-check", design(), "-duration", "2", "-strict"});
    EXPECT_EQ(weak.exitCode, 3) << weak.output;
    EXPECT_NE(weak.output.find("0 to run"), std::string::npos) << weak.output;
    EXPECT_NE(weak.output.find("\nDesign check: 1 line, 1 fail: cable1\n"), std::string::npos) << weak.output;
    EXPECT_EQ(rowsOf(c.output("check.dat"))[0][12], "FAIL");
    EXPECT_EQ(c.run({"-check", design(), "-duration", "2"}).exitCode, 0);
}

// -spectral counts fatigue too, but only -fatigue asks for the fatigue
// check: no fls row is made from its count, and an fls statement is told it
// was not checked, on the console, in check.dat and in the report.
TEST_F(campaignCheckTest, fatigueRowsOnlyWithFatigue) {
    for (const bool fls : {false, true}) {
        writeText(design(), std::string("line cable1 mbs 1e4\nuls 1.1 1.5\nals 1.0 1.1\nstate g2 als\n") +
                                (fls ? "fls 10 20\n" : ""));
        const runResult r = c.run({"-spectral", "-area", "1e-4", "-check", design(), "-duration", "2"});
        ASSERT_EQ(r.exitCode, 0) << r.output;
        const auto rows = rowsOf(c.output("check.dat"));
        ASSERT_EQ(rows.size(), 2u) << fls;
        for (const auto& row : rows) EXPECT_NE(row[1], "fls");
        const std::string said = "FLS not checked: -fatigue was not given";
        EXPECT_EQ(r.output.find("\n" + said + "\n") != std::string::npos, fls) << r.output;
        EXPECT_EQ(readText(c.output("check.dat")).find("% " + said + "\n") != std::string::npos, fls);
        EXPECT_EQ(readText(c.output("report.html")).find(said) != std::string::npos, fls);
    }
    const runResult fatigue = c.run({"-fatigue", "-area", "1e-4", "-check", design(), "-duration", "2"});
    ASSERT_EQ(fatigue.exitCode, 0) << fatigue.output;
    EXPECT_EQ(rowsOf(c.output("check.dat")).back()[1], "fls");
}

TEST_F(campaignCheckTest, aDesignThatDoesNotFitTheCampaignStopsItBeforeAnythingIsMade) {
    const std::string path = design();
    const struct {
        std::string text;
        std::string message;
    } cases[] = {
        {"line cable1 mbs 1e4\nuls 1 1\nstate storm als\n", path + ":3:7: there is no group storm in the campaign"},
        {"line cable1 mbs 1e4\nuls 1 1\nstate g2 als\n",
         path + ": no als statement, but group g2 is checked in als (als <gammaMean> <gammaDyn>)"},
        {"line cable1 mbs 1e4\nuls 1 1\nfls 0 20\n", path + ":3:5: the design fatigue factor must be a finite number above 0, not \"0\""},
    };
    for (const auto& k : cases) {
        writeText(path, k.text);
        const runResult r = c.run({"-check", path});
        EXPECT_EQ(r.exitCode, 1) << k.text;
        EXPECT_NE(r.output.find("FATAL ERROR: " + k.message + ". Exiting kelvaPost.x\n"), std::string::npos) << r.output;
        EXPECT_FALSE(fs::exists(c.output(""))) << k.text;
    }
    // A line for a cable no case has is found at the merge, before it writes.
    writeText(path, "line cable1 mbs 1e4\nline cable7 mbs 1e4\nuls 1 1\nstate g2 uls\n");
    const runResult r = c.run({"-check", path});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.output.find(path + ":2:6: there is no cable cable7 in the results"), std::string::npos) << r.output;
    EXPECT_FALSE(fs::exists(c.output("check.dat")));
    EXPECT_FALSE(fs::exists(c.output("report.html")));
}

}  // namespace
}  // namespace kelva
