// Every bad line of a campaign file stops the run with the file, line and
// column in the message and exit code 1, before any case is run.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "campaign/campaignCase.h"

namespace kelva {
namespace {

using namespace test;

// One refused line: name labels the test instance, text is appended to the campaign, where is the
// line:column expected after "camp.txt:", and what is a fragment the message must contain.
struct badLine {
    std::string name;
    std::string text;
    std::string where;  // file:line:column
    std::string what;
};

// gtest finds this overload by argument-dependent lookup and prints a failing parameter by its
// name alone instead of a byte dump of the struct.
void PrintTo(const badLine& b, std::ostream* out) { *out << b.name; }

class campaignFileTest : public ::testing::TestWithParam<badLine> {};

TEST_P(campaignFileTest, stopsBeforeAnyCase) {
    campaignCase c;
    c.addFolder("f1", {0.0, 1.0}, {1e-3, 2e-3});
    c.writeCampaign("% a campaign\nok f1 1 g\n" + GetParam().text);
    // "-j 1" runs at most one case at a time.
    const runResult r = c.run({"-range", "-j", "1"});
    EXPECT_EQ(r.exitCode, 1);
    // The trailing ": " makes the column match whole, so an expected "3:1" cannot be met by
    // "camp.txt:3:10: ".
    EXPECT_NE(r.output.find("camp.txt:" + GetParam().where + ": "), std::string::npos) << r.output;
    EXPECT_NE(r.output.find(GetParam().what), std::string::npos) << r.output;
    // No output folder at all shows the campaign was refused before anything was created.
    EXPECT_FALSE(std::filesystem::exists(c.output("")));
}

INSTANTIATE_TEST_SUITE_P(
    badLines, campaignFileTest,
    ::testing::Values(badLine{"missingGroup", "a f1 1", "3:7", "missing column group"},
                      badLine{"missingHours", "  a\tf1", "3:7", "missing column hours"},
                      badLine{"fifthColumn", "a f1 1 g extra", "3:10", "unexpected fifth column"},
                      badLine{"repeatedName", "b f1 1 g\nok f1 2 g", "4:1", "the case name ok is repeated"},
                      badLine{"negativeHours", "a f1 -0.5 g", "3:6", "are negative"},
                      badLine{"wordForHours", "a f1 1h g", "3:6", "are not a decimal number"},
                      badLine{"infiniteHours", "a f1 inf g", "3:6", "are not a decimal number"},
                      badLine{"hexHours", "a f1 0x10 g", "3:6", "are not a decimal number"},
                      badLine{"overflowingHours", "a f1 1e309 g", "3:6", "are not a decimal number"},
                      badLine{"largestDouble", "a f1 1e308 g", "3:6", "are more than a year (8766 h)"},
                      badLine{"justOverAYear", "a f1 8766.01 g", "3:6", "are more than a year (8766 h)"},
                      // 230 bytes fit on their own, not as c_extremes_<group>.dat with room for its temporary.
                      badLine{"longGroup", "a f1 1 " + std::string(230, 'g'), "3:8", "longer than the 237 bytes"},
                      badLine{"longName", std::string(238, 'n') + " f1 1 g", "3:1", "longer than the 237 bytes"},
                      badLine{"notAResultsFolder", "a nowhere 1 g", "3:3", "is not a results folder"},
                      badLine{"nameWithSlash", "../a f1 1 g", "3:1", "may hold only"},
                      badLine{"groupWithSlash", "a f1 1 g/h", "3:8", "may hold only"},
                      badLine{"afterBlankAndComment", "\n# note\n\t  x f1 1", "5:10", "missing column group"}),
    [](const ::testing::TestParamInfo<badLine>& info) { return info.param.name; });

// A FIFO would keep the reader waiting for a writer: it is refused unopened.
TEST(campaignFileTest, aFifoIsRefusedUnopened) {
    campaignCase c;
    // A FIFO sits where the campaign file should be; ASSERT stops here if it cannot be made, since
    // the run would otherwise read no FIFO.
    ASSERT_EQ(::mkfifo(c.campaignFile().c_str(), 0600), 0);
    const runResult r = c.run({"-range"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.output.find("camp.txt: it is a FIFO, not a regular file."), std::string::npos) << r.output;
}

// A byte-order mark before a first comment is skipped; hours over a year in
// all and a folder listed twice run, with a warning naming both lines.
TEST(campaignFileTest, byteOrderMarkIsSkippedAndTotalsAreWarnedAbout) {
    campaignCase c;
    c.addFolder("f1", {0.0, 1.0}, {1e-3, 2e-3});
    c.addFolder("f2", {0.0, 1.0}, {1e-3, 2e-3});
    c.writeCampaign("\xEF\xBB\xBF% a campaign\na f1 5000 g\nb f2 3000 g\nc f1 1000 g\n");
    const runResult r = c.run({"-range", "-j", "1"});
    // Both findings are warnings only, so the run must still exit 0.
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("camp.txt: lines 2 and 4 both list the results folder "), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("the hours per year of all cases add up to 9000, more than a year (8766 h)."),
              std::string::npos)
        << r.output;
}

TEST(campaignFileTest, emptyCampaignAndBadFlagsStopBeforeAnyCase) {
    campaignCase c;
    c.addFolder("f1", {0.0, 1.0}, {1e-3, 2e-3});
    // A comment and a blank line leave no case, which must exit 1.
    c.writeCampaign("% nothing\n\n");
    EXPECT_EQ(c.run({"-range"}).exitCode, 1);
    c.writeCampaign("a f1 1 g\n");
    // With a valid campaign, each option set here (none at all, -j 0, -case 1, -case x) must exit
    // 1 without creating the cases folder.
    for (const std::vector<std::string>& options :
         {std::vector<std::string>{}, {"-range", "-j", "0"}, {"-range", "-case", "1"}, {"-range", "-case", "x"}}) {
        const runResult r = c.run(options);
        EXPECT_EQ(r.exitCode, 1) << r.output;
        EXPECT_FALSE(std::filesystem::exists(c.output("cases"))) << r.output;
    }
}

}  // namespace
}  // namespace kelva
