// -campaign -check end to end: the characteristic maximum of a group of two
// seeds that last the target duration is their Gumbel most probable maximum
// (worked by hand), that of a single seed or of seeds too short for the
// target its short-term one; each group is judged in its own limit state;
// -strict; a design file edited after the cases ran only needs the merge;
// and a design file that does not fit the campaign stops it before anything
// is made.
#include <gtest/gtest.h>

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

void expectNumbers(const std::vector<std::string>& row, const std::vector<double>& expected, const std::string& what) {
    ASSERT_EQ(row.size(), 12u) << what;
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(std::stod(row[5 + i]), expected[i], 1e-5 * std::abs(expected[i])) << what << " column " << 5 + i;
}

// Tensions (EA = 1e6 N, the same at every point): A 1000, 3000, 1000 over
// 2 s and B 2000, 5000, 2000, 5000, 2000 over 4 s in g1; C 1000 times the
// crest series over 13 s in g2, judged in ALS.
class campaignCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        c.addFolder("A", {0, 1, 2}, {1e-3, 3e-3, 1e-3});
        c.addFolder("B", {0, 1, 2, 3, 4}, {2e-3, 5e-3, 2e-3, 5e-3, 2e-3});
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
    expectNumbers(rows[0], {mean, mpm, mpm - mean, design, 1e4, design / 1e4}, "g1");
    EXPECT_EQ(rows[0][11], "pass");

    // g2, a single seed: its own short-term figures, as its case's table has them.
    const table stats = readTable(c.output("cases/C/cable1_stats.dat"));
    const double meanC = stats.rows[0][1], mpmC = stats.rows[0][11];
    EXPECT_EQ(std::vector<std::string>(rows[1].begin(), rows[1].begin() + 4),
              (std::vector<std::string>{"cable1", "als", "g2", "weibull"}));
    const double designC = meanC + 1.1 * (mpmC - meanC);
    expectNumbers(rows[1], {meanC, mpmC, mpmC - meanC, designC, 1e4, designC / 1e4}, "g2");
    EXPECT_EQ(rows[1][11], designC <= 1e4 ? "pass" : "FAIL");

    const std::string html = readText(c.output("report.html"));
    EXPECT_LT(html.find("<h2>Design check</h2>"), html.find("<h2>", html.find("<h2>Design check</h2>") + 1));
    EXPECT_NE(r.output.find("Design check of cable1: "), std::string::npos);
}

// A is 2 s long: within 1 % of a 2.02 s target it still counts, against 2.03 s
// it does not, and g1 falls back on its seeds' short-term maxima.
TEST_F(campaignCheckTest, aSeedShorterThanTheTargetByMoreThanOnePercentMeansNoGumbel) {
    for (const auto& [duration, method] : {std::pair{"2.02", "gumbel"}, std::pair{"2.03", "weibull"}}) {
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
    EXPECT_EQ(rowsOf(c.output("check.dat"))[0][11], "FAIL");
    EXPECT_EQ(c.run({"-check", design(), "-duration", "2"}).exitCode, 0);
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
