// The design check on figures chosen by hand: the utilisation of every row
// from the factors, the governing point and group, an undetermined point
// that makes its row fail, the fatigue row, and the table, console lines,
// report section and exit status made of them.
#include "design/designCheck.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "support/testSupport.h"

namespace kelva {
namespace {

using test::tempFolder;

constexpr double nan = std::numeric_limits<double>::quiet_NaN();

class designCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::writeText(dir.file("design.txt"),
                        "line a mbs 1e6\nline b mbs 2e5\nuls 1.1 1.5\nals 1 1.2\ncapacity 0.9\nfls 10 20\n");
        design = designFile::read(dir.file("design.txt"));
    }
    tempFolder dir{"kelva_designCheck"};
    designFile design;
};

// Line a: calm (weibull) T_d = 1.1 * 3e5 + 1.5 * 1e5 = 4.8e5 at s = 10, and
// 1.1 * 2e5 + 1.5 * 2e5 = 5.2e5 at s = 20; storm (gumbel) 1.1 * 2.5e5 + 1.5 *
// 1.5e5 = 5e5. S_c = 0.9e6, so the governing u is 5.2e5 / 9e5 in calm at s = 20.
TEST_F(designCheckTest, theLargestUtilisationOverPointsAndGroupsGoverns) {
    designCheck check(design, 10800.0);
    check.addState("a", "uls",
                   {{"calm", "weibull", {{10, 3e5, 4e5}, {20, 2e5, 4e5}}}, {"storm", "gumbel", {{10, 2.5e5, 4e5}}}});
    check.addState("a", "als", {{"broken", "weibull", {{5, 3e5, 5e5}}}});  // 1 * 3e5 + 1.2 * 2e5 = 5.4e5
    ASSERT_EQ(check.rows().size(), 2u);
    const designCheck::row& uls = check.rows()[0];
    EXPECT_EQ(uls.group, "calm");
    EXPECT_EQ(uls.method, "weibull");
    EXPECT_EQ(uls.s, 20);
    EXPECT_DOUBLE_EQ(uls.dynamic, 2e5);
    EXPECT_DOUBLE_EQ(uls.design, 5.2e5);
    EXPECT_DOUBLE_EQ(uls.strength, 9e5);
    EXPECT_DOUBLE_EQ(uls.utilisation, 5.2e5 / 9e5);
    EXPECT_DOUBLE_EQ(check.rows()[1].utilisation, 5.4e5 / 9e5);
    EXPECT_EQ(&check.governing("a"), &check.rows()[1]);
    EXPECT_TRUE(check.failingLines().empty());
    EXPECT_EQ(check.exitStatus(true), 0);
}

// Line b (S_c = 1.8e5) fails in ULS: 1.1 * 1e5 + 1.5 * 1e5 = 2.6e5; an
// undetermined maximum makes its ALS row NaN, which governs and fails too.
// Its fatigue row: life 100 years at s = 7, so u = 10 * 20 / 100.
TEST_F(designCheckTest, failuresNaNAndFatigueInTableConsoleAndStatus) {
    designCheck check(design, 600.0);
    check.addState("a", "uls", {{"-", "weibull", {{0, 1e5, 2e5}}}});
    check.addState("b", "uls", {{"-", "weibull", {{0, 1e5, 2e5}}}});
    check.addState("b", "als", {{"-", "weibull", {{0, 1e5, 1.5e5}, {3, 1e5, nan}, {4, 1e5, 3e5}}}});
    check.addFatigue("b", {0, 7, 9}, {INFINITY, 100, 400}, "-");
    ASSERT_EQ(check.rows().size(), 4u);
    EXPECT_TRUE(std::isnan(check.rows()[2].utilisation));
    EXPECT_EQ(check.rows()[2].s, 3);
    const designCheck::row& fls = check.rows()[3];
    EXPECT_EQ(fls.s, 7);
    EXPECT_DOUBLE_EQ(fls.utilisation, 2.0);
    EXPECT_TRUE(std::isnan(fls.mean) && std::isnan(fls.strength));
    EXPECT_EQ(check.failingLines(), std::vector<std::string>{"b"});
    EXPECT_EQ(check.exitStatus(false), 0);
    EXPECT_EQ(check.exitStatus(true), 3);

    const std::string table = check.table("the results in x");
    EXPECT_NE(table.find("% Design check of the results in x against " + dir.file("design.txt") + "\n"), std::string::npos);
    EXPECT_NE(table.find("% factors: capacity 0.9; uls gammaMean 1.1 gammaDyn 1.5; als gammaMean 1 gammaDyn 1.2; "
                         "fls dff 10 years 20\n"),
              std::string::npos);
    EXPECT_NE(table.find("\n% lines: a MBS 1e+06 N; b MBS 200000 N\n"), std::string::npos) << table;
    EXPECT_NE(table.find("duration of 600 s"), std::string::npos);
    EXPECT_NE(table.find("% line\tlimitState\tgroup\tmethod\ts[m]\tTmean[N]\tTmax[N]\tTobs[N]\tTdyn[N]\tTd[N]\tSc[N]"
                         "\tutilisation\tresult\tnote\n"
                         "a\tuls\t-\tweibull\t0\t100000\t200000\tnan\t100000\t260000\t900000\t0.288889\tpass\t-\n"
                         "b\tuls\t-\tweibull\t0\t100000\t200000\tnan\t100000\t260000\t180000\t1.44444\tFAIL\t-\n"
                         "b\tals\t-\tweibull\t3\t100000\tnan\tnan\tnan\tnan\t180000\tnan\tFAIL\t-\n"
                         "b\tfls\t-\trainflow\t7\tnan\tnan\tnan\tnan\tnan\tnan\t2\tFAIL\t-\n"),
              std::string::npos)
        << table;

    EXPECT_EQ(check.console(),
              "Design check of a: uls utilisation 0.288889 at s = 0 m (group -, weibull), Td 260000 N of Sc 900000 N: pass\n"
              "Design check of b: als utilisation nan at s = 3 m (group -, weibull), Td nan N of Sc 180000 N: FAIL\n"
              "WARNING: The utilisation of b could not be worked out at s = 3 m (no characteristic maximum or life "
              "there, see the statistics tables), so it does not pass.\n"
              "Design check: 2 lines, 1 fail: b\n");

    const std::string html = check.html();
    EXPECT_EQ(html.rfind("<h2>Design check</h2>", 0), 0u);
    EXPECT_NE(html.find("<td class=\"utilisation\" style=\"background:#c8e6c2\">0.288889</td><td>pass</td>"),
              std::string::npos);
    EXPECT_NE(html.find("<td class=\"utilisation\" style=\"background:#f4b6b0\">1.44444</td><td>FAIL</td>"),
              std::string::npos);
}

// What the record says overrides the pass of a fit. Line a (S_c = 9e5): in
// ULS the point at s = 20 has the smaller utilisation, (1.1e5 + 1.5e5) / 9e5,
// but its recorded 9.5e5 broke the line, so it governs and fails; its
// recorded maximum is also above its tail quantile. In ALS a point that lost
// 3 values makes the row incomplete, and its 12 peaks make it weak. Line b
// passes; the fatigue check the file asks for was not made.
TEST_F(designCheckTest, aBrokenLineValuesLeftOutAndAWeakFitAreSaid) {
    designCheck check(design, 600.0);
    check.addState("a", "uls", {{"-", "weibull", {{10, 3e5, 5e5, 4e5, 4e5, 6e5, 0, 25}, {20, 1e5, 2e5, 9.5e5, 9.5e5, 3e5, 0, 25}}}});
    check.addState("a", "als", {{"-", "weibull", {{10, 3e5, 4e5, 4e5, 4e5, 6e5, 3, 12}}}});
    check.addState("b", "uls", {{"-", "weibull", {{0, 1e4, 2e4, 3e4, 3e4, 5e4, 0, 30}}}});
    check.withoutFatigue();
    ASSERT_EQ(check.rows().size(), 3u);
    const designCheck::row& uls = check.rows()[0];
    EXPECT_EQ(uls.s, 20);
    EXPECT_DOUBLE_EQ(uls.utilisation, 2.6e5 / 9e5);
    EXPECT_EQ(std::string(uls.result()), "FAIL");
    const designCheck::row& als = check.rows()[1];
    EXPECT_EQ(std::string(als.result()), "incomplete");
    EXPECT_TRUE(als.weak() && !uls.weak());
    EXPECT_EQ(&check.governing("a"), &uls);
    EXPECT_EQ(check.failingLines(), std::vector<std::string>{"a"});
    EXPECT_EQ(check.exitStatus(true), 3);

    const std::string table = check.table("x");
    for (const char* line :
         {"% NaN values left out: 3 (a 3); a row judged on points that lost values is incomplete, which does not pass; "
          "note weak: the characteristic maximum rests on fewer than 20 peaks\n",
          "% FLS not checked: -fatigue was not given\n",
          "a\tuls\t-\tweibull\t20\t100000\t200000\t950000\t100000\t260000\t900000\t0.288889\tFAIL\t-\n",
          "a\tals\t-\tweibull\t10\t300000\t400000\t400000\t100000\t420000\t900000\t0.466667\tincomplete\tweak\n"})
        EXPECT_NE(table.find(line), std::string::npos) << line << table;

    EXPECT_EQ(check.console(),
              "Design check of a: uls utilisation 0.288889 at s = 20 m (group -, weibull), Td 260000 N of Sc 900000 N: FAIL\n"
              "WARNING: The largest recorded tension of a at s = 20 m, 950000 N, exceeds Sc 900000 N: the line broke in "
              "the simulation, so it fails whatever the fit says.\n"
              "WARNING: The als row of a was judged on points that lost 3 NaN values, so it is incomplete and does not "
              "pass.\n"
              "WARNING: The als row of a rests on only 12 peaks at s = 10 m (fewer than 20): its characteristic maximum "
              "is weak.\n"
              "WARNING: The largest recorded tension of a at s = 20 m, 950000 N, lies above 300000 N, the 0.99 quantile "
              "of the largest peak its fit gives for the record's own duration: the fit misses the tail (a snatch, or a "
              "broken seed); see docs/check.md.\n"
              "Design check of b: uls utilisation 0.144444 at s = 0 m (group -, weibull), Td 26000 N of Sc 180000 N: pass\n"
              "FLS not checked: -fatigue was not given\n"
              "Design check: 2 lines, 1 fail: a\n");

    const std::string html = check.html();
    for (const char* mark : {"<p id=\"flsSkipped\">FLS not checked: -fatigue was not given.</p>",
                                    "<td>incomplete</td><td class=\"note\" style=\"background:#fbe3a6\">weak</td></tr>",
                                    "<tr class=\"weak\"><td>a</td><td>als</td>"})
        EXPECT_NE(html.find(mark), std::string::npos) << mark << html;
}

TEST_F(designCheckTest, allPassSaysSo) {
    designCheck check(design, 10800.0);
    check.addState("a", "uls", {{"-", "weibull", {{0, 1e5, 2e5}}}});
    check.addFatigue("a", {0, 1}, {INFINITY, INFINITY}, "-");  // no damage: u = 0
    EXPECT_EQ(check.rows()[1].utilisation, 0.0);
    const std::string console = check.console();
    EXPECT_EQ(console.substr(console.rfind("Design check:")), "Design check: 1 line, all pass\n");
}

}  // namespace
}  // namespace kelva
