// The campaign command end to end on results folders whose tension is the
// same at every point and known in every record: envelope, annual damage and
// Gumbel figures against hand-computed values, pooled statistics against one
// pass over a folder holding all the records, byte-identical outputs for
// every -j, -case and -merge, and resuming after a partial or killed run.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <numbers>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <thread>
#include <tuple>

#include "campaign/campaignCase.h"
#include "results/folderLock.h"
#include "statistics/bootstrapStream.h"
#include "statistics/parametricBootstrap.h"

namespace kelva {
namespace {

using namespace test;
namespace fs = std::filesystem;

// T-N curve (aD 1e6, m 1) on 1 mm^2: the damage of a case is its sum of
// count * range in N, divided by 1e6.
const std::vector<std::string> fatigueOptions = {"-range", "-fatigue", "-tn", "(1e6,1)", "-area", "1e-6"};

void expectRow(const std::vector<double>& row, const std::vector<double>& expected, const std::string& what) {
    ASSERT_EQ(row.size(), expected.size()) << what;
    for (std::size_t i = 0; i < row.size(); ++i)
        EXPECT_NEAR(row[i], expected[i], 5e-6 * std::abs(expected[i]) + 1e-9) << what << " column " << i;
}

// Tensions (EA = 1e6 N): A 1000, 3000, 1000 over 2 s; B 2000, 5000, 2000, 5000,
// 2000 over 4 s; C 4000, 1500 over 1 s.
class handComputedCampaign : public ::testing::Test {
protected:
    void SetUp() override {
        c.addFolder("A", {0, 1, 2}, {1e-3, 3e-3, 1e-3});
        c.addFolder("B", {0, 1, 2, 3, 4}, {2e-3, 5e-3, 2e-3, 5e-3, 2e-3});
        c.addFolder("C", {0, 1}, {4e-3, 1.5e-3});
        c.writeCampaign("# name folder hours group\nA A 10 g1\nB B 20 g1\nC C 5 g2\n");
    }
    campaignCase c;
};

TEST_F(handComputedCampaign, envelopeAnnualDamageAndGumbelFit) {
    const runResult r = c.run(fatigueOptions);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // Every merged table has a row per point of the cable, as the case's own range table.
    const std::size_t points = readTable(c.output("cases/A/cable1_range.dat")).rows.size();
    ASSERT_GT(points, 2u);

    const std::vector<std::string> envelope = readLines(c.output("cable1_envelope.dat"));
    ASSERT_EQ(envelope.size(), points + 2);
    EXPECT_EQ(envelope[1], "% s[m]\tTmax[N]\tcaseTmax\ttTmax[s]\tTmin[N]\tcaseTmin\ttTmin[s]");
    // The largest tension is B's at t = 1; the smallest is A's 1000 N at t = 0.
    for (std::size_t i = 2; i < envelope.size(); ++i) {
        const std::string row = envelope[i];
        EXPECT_NE(row.find("\t5000\tB\t1\t1000\tA\t0"), std::string::npos) << row;
    }

    // Rainflow sums of count * range: A one cycle of 2000, B two of 3000, C half a
    // cycle of 2500, so damages 2e-3, 6e-3 and 1.25e-3; a year holds
    // 2e-3 * 3600 * 10 / 2 + 6e-3 * 3600 * 20 / 4 + 1.25e-3 * 3600 * 5 / 1 = 166.5.
    const table fatigue = readTable(c.output("cable1_fatigue.dat"));
    ASSERT_EQ(fatigue.rows.size(), points);
    EXPECT_EQ(fatigue.header.back(), "% s[m]\tannualDamage\tlife[years]\ttopCase");
    for (const std::string& row : readLines(c.output("cable1_fatigue.dat")))
        if (row[0] != '%') {
            EXPECT_EQ(row.substr(row.find('\t')), "\t166.5\t0.00600601\tB");
        }

    // Group g1: maxima 3000 and 5000; mean 4000, s 1414.214, beta 1102.658, MPM 3363.529.
    const table extremes = readTable(c.output("cable1_extremes_g1.dat"));
    EXPECT_EQ(extremes.header.back(), "% s[m]\tseeds\tmeanMax[N]\tstdMax[N]\tMPM[N]\tbeta[N]\tlargest[N]");
    ASSERT_EQ(extremes.rows.size(), points);
    for (const std::vector<double>& row : extremes.rows)
        expectRow(row, {row[0], 2, 4000, 1414.21356, 3363.52865, 1102.65779, 5000}, "extremes");
    EXPECT_FALSE(fs::exists(c.output("cable1_extremes_g2.dat")));  // a single seed has no spread

    // Pooled g1: the 8 tensions of A and B, mean 2625 and deviation 1494.783.
    const table pooled = readTable(c.output("cable1_pooled_g1.dat"));
    ASSERT_EQ(pooled.rows.size(), points);
    for (const std::vector<double>& row : pooled.rows) expectRow(row, {row[0], 8, 2625, 1494.78259, 1000, 5000}, "pooled");

    const std::vector<std::string> ends = readLines(c.output("campaign_ends.dat"));
    ASSERT_EQ(ends.size(), 4u);
    EXPECT_EQ(ends[2], "1\t0\t5000\tB\t166.5\t0.00600601\t% cable1 start");
    EXPECT_EQ(ends[3], "2\t100\t5000\tB\t166.5\t0.00600601\t% cable1 end");
}

// Per point the mean over the seeds of mean and std, and the largest max. A:
// mean 5000/3, std 942.809; B: mean 3200, std 1469.694; C: mean 2750, std
// 1250. Too few peaks in any seed for a fit, so the MPM is NaN.
TEST_F(handComputedCampaign, statsAverageTheSeedsOfEveryGroup) {
    const runResult r = c.run({"-stats"});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(fs::exists(c.output("cases/A/cable1_stats.dat")));
    EXPECT_TRUE(fs::exists(c.output("cases/C/stats_ends.dat")));
    const double nan = std::nan("");
    const struct {
        const char* group;
        std::vector<double> figures;  // seeds, mean, std, MPM, max
    } groups[] = {{"g1", {2, (5000.0 / 3.0 + 3200.0) / 2.0, (942.809042 + 1469.693846) / 2.0, nan, 5000}},
                  {"g2", {1, 2750, 1250, nan, 4000}}};
    for (const auto& g : groups) {
        const table stats = readTable(c.output(std::string("cable1_stats_") + g.group + ".dat"));
        EXPECT_EQ(stats.header.back(), "% s[m]\tseeds\tmean[N]\tstd[N]\tMPM[N]\tmax[N]");
        ASSERT_FALSE(stats.rows.empty());
        for (const std::vector<double>& row : stats.rows) {
            ASSERT_EQ(row.size(), 6u);
            EXPECT_TRUE(std::isnan(row[4])) << g.group;
            std::vector<double> known = row, expected = g.figures;
            known.erase(known.begin() + 4);
            expected.erase(expected.begin() + 3);
            expected.insert(expected.begin(), row[0]);
            expectRow(known, expected, g.group);
        }
    }
    EXPECT_TRUE(fs::exists(c.output("cable1_stats.svg")));
    EXPECT_NE(readText(c.output("report.html")).find("id=\"statsTable\""), std::string::npos);
}

// -spectral without -fatigue still counts rainflow damage, so the merged
// fatigue table appears; cases of fewer than 16 times have no spectrum, and
// the annual spectral damage they would add to is NaN, not 0.
TEST_F(handComputedCampaign, spectralAloneMergesTheRainflowDamageAndNoSpectrum) {
    const runResult r = c.run({"-spectral", "-tn", "(1e6,1)", "-area", "1e-6"});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(fs::exists(c.output("cases/A/cable1_spectral.dat")));
    EXPECT_TRUE(fs::exists(c.output("cases/B/cable1_psd.svg")));
    const table fatigue = readTable(c.output("cable1_fatigue.dat"));
    EXPECT_EQ(fatigue.header.back(),
              "% s[m]\tannualDamage\tlife[years]\ttopCase\tannualDamageNB\tannualDamageDirlik\tannualDamageTB");
    for (const std::string& row : readLines(c.output("cable1_fatigue.dat")))
        if (row[0] != '%') {
            EXPECT_EQ(row.substr(row.find('\t')), "\t166.5\t0.00600601\tB\tNaN\tNaN\tNaN");
        }
    EXPECT_NE(readText(c.output("report.html")).find("<th>life Dirlik [years]</th>"), std::string::npos);
}

// Two sea states of 33 evenly spaced times with sinusoidal tension: the
// annual narrow-band, Dirlik and Tovo-Benasciutti damage are each case's, as its own table
// gives it, weighted by its hours exactly as the rainflow damage.
TEST(campaignSpectralTest, annualSpectralDamageIsWeightedByHoursAsTheRainflowOne) {
    campaignCase c;
    std::vector<double> times;
    for (int k = 0; k <= 32; ++k) times.push_back(k);
    for (const auto& [name, amplitude, bin] : {std::tuple{"A", 0.2, 2}, std::tuple{"B", 0.35, 3}}) {
        std::vector<double> strains;
        for (int k = 0; k <= 32; ++k) strains.push_back(2e-3 * (1.0 + amplitude * std::sin(2.0 * std::numbers::pi * bin * k / 16.0)));
        c.addFolder(name, times, strains);
    }
    c.writeCampaign("A A 10 g1\nB B 20 g1\n");
    const runResult r = c.run({"-spectral", "-tn", "(1e6,3)", "-area", "1e-6", "-segment", "16", "-split", "0.1"});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const table a = readTable(c.output("cases/A/cable1_spectral.dat"));
    const table b = readTable(c.output("cases/B/cable1_spectral.dat"));
    const table merged = readTable(c.output("cable1_fatigue.dat"));
    ASSERT_EQ(merged.rows.size(), a.rows.size());
    const auto annual = [](double damageA, double damageB) { return damageA * 3600 * 10 / 32 + damageB * 3600 * 20 / 32; };
    for (std::size_t j = 0; j < merged.rows.size(); ++j) {
        const std::vector<double>& row = merged.rows[j];
        ASSERT_EQ(row.size(), 7u);  // the top case is a name, read as 0
        EXPECT_NEAR(row[1], annual(a.rows[j][7], b.rows[j][7]), 1e-5 * row[1]) << "rainflow";
        EXPECT_NEAR(row[4], annual(a.rows[j][5], b.rows[j][5]), 1e-5 * row[4]) << "narrow band";
        EXPECT_NEAR(row[5], annual(a.rows[j][6], b.rows[j][6]), 1e-5 * row[5]) << "Dirlik";
        EXPECT_NEAR(row[6], annual(a.rows[j][9], b.rows[j][9]), 1e-5 * row[6]) << "Tovo-Benasciutti";
        EXPECT_GT(row[4], 0.0);
    }
    const std::string report = readText(c.output("report.html"));
    EXPECT_NE(report.find("<th>life NB [years]</th>"), std::string::npos);
    EXPECT_NE(report.find("<th>life TB [years]</th>"), std::string::npos);
}

TEST_F(handComputedCampaign, rangeAloneWritesNoFatigue) {
    ASSERT_EQ(c.run({"-range"}).exitCode, 0);
    EXPECT_TRUE(fs::exists(c.output("cable1_envelope.dat")));
    EXPECT_FALSE(fs::exists(c.output("cable1_fatigue.dat")));
    EXPECT_EQ(readLines(c.output("campaign_ends.dat"))[1], "% vertex\ts[m]\tTmax[N]\tcaseTmax\t% cable end");
}

// A case reads its folder as -range does: under the folder's lock, so a
// cleaning that holds the folder is waited for.
TEST_F(handComputedCampaign, aCaseWaitsForTheFolderAnotherRunHolds) {
    std::optional<folderLock> held;
    held.emplace(c.dir.file("A"), folderLock::kind::exclusive);
    const auto started = std::chrono::steady_clock::now();
    std::thread release([&held] {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        held.reset();
    });
    const runResult r = c.run({"-range", "-case", "0"});
    // Taken before the join, which itself waits out the second.
    const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    release.join();
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_GE(waited, 1.0);
}

// The options of a campaign are read as those of a results folder, before
// anything is made: an unknown option runs nothing (a typo in a time option
// would have every case computed over the wrong times), an option that only a
// results folder takes is refused, and numbers are read whole.
TEST_F(handComputedCampaign, refusesWhatACampaignCannotTakeBeforeMakingAnything) {
    const struct {
        std::vector<std::string> options;
        int exitCode;
        std::string output;
    } cases[] = {
        {{"-range", "-tims", "(0,1)"}, 2,
         "WARNING: Unknown option -tims is ignored (kelvaPost.x --help lists the options).\n"
         "WARNING: Unknown option (0,1) is ignored (kelvaPost.x --help lists the options).\n"
         "The campaign was not run, because of the unknown option above.\n"},
        {{"-range", "-vtk"}, 1,
         "FATAL ERROR: -vtk works on a results folder, not on a campaign; a campaign runs the statistics commands on "
         "its cases. Exiting kelvaPost.x\n"},
        {{"-range", "-xdmf", "-print"}, 1,
         "FATAL ERROR: -xdmf works on a results folder, not on a campaign; a campaign runs the statistics commands on "
         "its cases. Exiting kelvaPost.x\n"},
        {{"-range", "-j", "2x"}, 1, "FATAL ERROR: The flag -j expects a whole number of at least 1; found: 2x\n"},
        {{"-range", "-case", "7"}, 1, "FATAL ERROR: -case 7 is beyond the 3 cases (numbered from 0). Exiting kelvaPost.x\n"},
    };
    for (const auto& k : cases) {
        const runResult r = c.run(k.options);
        EXPECT_EQ(r.exitCode, k.exitCode) << k.options[1];
        EXPECT_EQ(r.output, k.output);
        EXPECT_FALSE(fs::exists(c.output(""))) << k.options[1];
    }
}

// Every output of a merge is complete before any is put in place: a merge
// that fails at its last output leaves the earlier merge's files as they
// were, and no temporary behind. Files an earlier merge wrote and this one
// does not are named.
TEST_F(handComputedCampaign, aFailedMergeLeavesThePreviousOutputsWhole) {
    ASSERT_EQ(c.run(fatigueOptions).exitCode, 0);
    std::vector<std::pair<std::string, std::string>> before = filesIn(c.output(""));
    std::erase_if(before, [](const auto& f) { return f.first == "report.html"; });
    fs::remove(c.output("report.html"));
    fs::create_directories(c.output("report.html/in the way"));
    const runResult failed = c.run({"-range", "-times", "(0,1)"});
    EXPECT_EQ(failed.exitCode, 1) << failed.output;
    EXPECT_EQ(filesIn(c.output("")), before);
    fs::remove_all(c.output("report.html"));
    const runResult r = c.run({"-range"});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    for (const char* left : {"cable1_fatigue.dat", "cable1_life.svg"})
        EXPECT_NE(r.output.find("WARNING: " + c.output(left) + " is left from an earlier merge"), std::string::npos)
            << r.output;
    EXPECT_EQ(r.output.find("cable1_envelope.dat is left"), std::string::npos) << r.output;
}

// A file an option names is part of what a case is made from: editing it
// reruns every case, as a changed option would.
TEST_F(handComputedCampaign, editingTheTimeListRerunsTheCases) {
    const std::string list = c.dir.file("times.txt");
    writeText(list, "0\n1\n");
    ASSERT_EQ(c.run({"-range", "-timeList", list, "-j", "1"}).exitCode, 0);
    runResult r = c.run({"-range", "-timeList", list, "-j", "1"});
    EXPECT_NE(r.output.find("3 cases, 3 up to date, 0 to run"), std::string::npos) << r.output;
    writeText(list, "1\n");  // the options' text stays the same
    r = c.run({"-range", "-timeList", list, "-j", "1"});
    EXPECT_NE(r.output.find("3 cases, 0 up to date, 3 to run"), std::string::npos) << r.output;
}

// Whatever goes wrong on the way ends the run with one fatal message, never an abort.
TEST_F(handComputedCampaign, aFailureOfTheFileSystemIsAFatalMessage) {
    writeText(c.output("").substr(0, c.output("").size() - 1), "a file where the campaign folder goes\n");
    runResult r = c.run({"-range"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.output.rfind("FATAL ERROR: ", 0), 0u) << r.output;
    fs::remove(c.output("").substr(0, c.output("").size() - 1));

    const std::string longName(300, 'n');
    c.writeCampaign("A A 10 g1\n" + longName + " B 20 g1\n");
    r = c.run({"-range", "-j", "1"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.output.find("FATAL ERROR: "), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("terminate called"), std::string::npos) << r.output;
}

// A case's figures are those of its folder's own -range table: the time of a
// maximum is the stored time of the record used, not the time asked for.
TEST_F(handComputedCampaign, envelopeAndACasesOwnRangeTableAgreeOnTimeLabels) {
    ASSERT_EQ(c.run({"-range", "-times", "(0.6,1.4)"}).exitCode, 0);
    const runResult own = runProgram({c.dir.file("B"), "-range", "-times", "(0.6,1.4)"});
    ASSERT_EQ(own.exitCode, 0) << own.output;
    const table range = readTable(c.dir.file("B/processed/cable1_range.dat"));
    ASSERT_GT(range.rows.size(), 2u);
    EXPECT_EQ(range.rows[0][5], 5000.0);
    EXPECT_EQ(range.rows[0][6], 1.0) << "labelled with the stored time";
    const std::vector<std::string> envelope = readLines(c.output("cable1_envelope.dat"));
    ASSERT_EQ(envelope.size(), range.rows.size() + 2);
    for (std::size_t i = 2; i < envelope.size(); ++i)
        EXPECT_NE(envelope[i].find("\t5000\tB\t1\t"), std::string::npos) << envelope[i];
    // The case's own tables stand beside its partial results, the same numbers.
    EXPECT_EQ(readText(c.output("cases/B/cable1_range.dat")), readText(c.dir.file("B/processed/cable1_range.dat")));
}

// Through a pipe: one line per case as it finishes, numbered in that order,
// with the estimate of the time left, then the merge's own line.
TEST_F(handComputedCampaign, saysEachCaseAsItFinishes) {
    const runResult r = c.run({"-range", "-j", "2"});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    std::vector<std::string> lines;
    std::istringstream in(r.output);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 5u) << r.output;
    EXPECT_EQ(lines[0], "Campaign " + c.campaignFile() + ": 3 cases, 0 up to date, 3 to run, 2 at once.");
    std::set<std::string> names;
    for (int k = 1; k <= 3; ++k) {
        const std::regex line("\\[" + std::to_string(k) + "/3\\] ([ABC]): done in [0-9]+(\\.[0-9]+)? s; " +
                              (k < 3 ? std::string("about [0-9]+ s left") : std::string("none left")));
        std::smatch match;
        ASSERT_TRUE(std::regex_match(lines[k], match, line)) << lines[k];
        names.insert(match[1]);
    }
    EXPECT_EQ(names, (std::set<std::string>{"A", "B", "C"}));
    EXPECT_EQ(lines[4].rfind("Merged 3 cases in ", 0), 0u) << lines[4];
}

// Campaign folders are often shared: a link someone left under an output's
// name or a case's log is replaced by the file, and what it pointed to stays
// as it was.
TEST_F(handComputedCampaign, aLinkUnderAnOutputNameIsReplacedNotWrittenThrough) {
    const std::string victim = c.dir.file("victim.txt");
    writeText(victim, "keep me\n");
    const std::vector<std::string> names = {"report.html", "cable1_envelope.dat", "cases/A/log.txt"};
    for (const std::string& name : names) {
        fs::create_directories(fs::path(c.output(name)).parent_path());
        fs::create_symlink(victim, c.output(name));
    }
    ASSERT_EQ(c.run({"-range"}).exitCode, 0);
    EXPECT_EQ(readText(victim), "keep me\n");
    for (const std::string& name : names) {
        EXPECT_FALSE(fs::is_symlink(c.output(name))) << name;
        EXPECT_TRUE(fs::is_regular_file(c.output(name))) << name;
    }
}

// A results folder <dir>/<name> of these cables, their strains 1e-3, 3e-3, 2e-3 at times 0, 1, 2.
void addCables(const campaignCase& c, const std::string& name, std::vector<storedCable> cables) {
    resultsFolder f;
    f.folder = c.dir.file(name);
    fs::create_directories(f.folder);
    f.cables = std::move(cables);
    f.modal = strainPerRecord(f, {1e-3, 3e-3, 2e-3});
    writeResults(f);
}

// Two meshes with as many points (a 100 m and a 250 m line) are not pooled point by point.
TEST(campaignMergeTest, aCableOfAnotherMeshStopsTheMergeNamingBothCases) {
    campaignCase c;
    const std::vector<storedElement> mesh(2, storedElement{2, 0, 0});
    storedCable longer = cableNamed("cable1", mesh);
    longer.length = 250.0;
    addCables(c, "short", {cableNamed("cable1", mesh)});
    addCables(c, "long", {longer});
    c.writeCampaign("a short 1 g\nb long 1 g\n");
    const runResult r = c.run({"-range", "-j", "1"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.output.find("FATAL ERROR: Cable cable1 has other points in case b than in case a"), std::string::npos)
        << r.output;
    EXPECT_FALSE(fs::exists(c.output("cable1_envelope.dat")));
}

// An option for a cable that one case lacks: that case goes without it,
// saying so in its log, and each cable is merged over the cases that hold it.
TEST(campaignMergeTest, aCableOptionForACableSomeCasesLackIsTakenWhereItFits) {
    campaignCase c;
    const std::vector<storedElement> mesh(2, storedElement{2, 0, 0});
    addCables(c, "both", {cableNamed("cable1", mesh), cableNamed("cable2", mesh)});
    addCables(c, "one", {cableNamed("cable1", mesh)});
    c.writeCampaign("both both 1 g\none one 1 g\n");
    const runResult r = c.run({"-range", "-fatigue", "-area", "1e-4", "-tn", "cable2=wire-spiral", "-j", "1"});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(readText(c.output("cases/one/log.txt"))
                  .find("The flag -tn names cable cable2, which this case does not have; the case goes without it."),
              std::string::npos);
    EXPECT_EQ(readText(c.output("cases/both/log.txt")).find("does not have"), std::string::npos);
    for (const char* table : {"cable1_envelope.dat", "cable2_envelope.dat", "cable2_fatigue.dat"})
        EXPECT_TRUE(fs::is_regular_file(c.output(table))) << table;
}

TEST(campaignMergeTest, poolsAsOnePassOverAllRecords) {
    campaignCase c;
    const std::vector<double> strains = {1.3e-3, 4.1e-3, 0.7e-3, 2.9e-3, 4.1e-3, 1.1e-3, 3.3e-3};
    c.addFolder("first", {0, 1, 2}, {strains.begin(), strains.begin() + 3});
    c.addFolder("second", {3, 4, 5, 6}, {strains.begin() + 3, strains.end()});
    c.addFolder("all", {0, 1, 2, 3, 4, 5, 6}, strains);
    c.writeCampaign("first first 1 sea\nsecond second 1 sea\n");
    ASSERT_EQ(c.run({"-range"}).exitCode, 0);
    ASSERT_EQ(runProgram({c.dir.file("all"), "-range"}).exitCode, 0);
    // One pass: s, Tmin, tTmin, Tmean, Tstd, Tmax, tTmax, then strain columns.
    const table one = readTable(c.dir.file("all/processed/cable1_range.dat"));
    const table pooled = readTable(c.output("cable1_pooled_sea.dat"));
    const table envelope = readTable(c.output("cable1_envelope.dat"));
    ASSERT_EQ(one.rows.size(), pooled.rows.size());
    for (std::size_t j = 0; j < one.rows.size(); ++j) {
        const std::vector<double>& o = one.rows[j];
        expectRow(pooled.rows[j], {o[0], 7, o[3], o[4], o[1], o[5]}, "pooled row " + std::to_string(j));
        // The first time of the maximum (4.1e-3 at t = 1 and t = 4) and of the minimum.
        EXPECT_EQ(envelope.rows[j][3], o[6]);
        EXPECT_EQ(envelope.rows[j][6], o[2]);
    }
}

// Five cases; the first is far longer (long enough to be still running when
// a short case is done, even on a loaded machine), so with several jobs it
// finishes last.
class fiveCases : public ::testing::Test {
protected:
    void SetUp() override {
        std::vector<double> times, strains;
        for (int k = 0; k < 100000; ++k) {
            times.push_back(0.5 * k);
            strains.push_back(2e-3 + 1e-3 * std::sin(0.37 * k) * std::cos(0.011 * k));
        }
        c.addFolder("long", times, strains);
        std::string text = "long long 100 hs1\n";
        for (int i = 0; i < 4; ++i) {
            const std::string name = "s" + std::to_string(i);
            c.addFolder(name, {0, 0.5, 1, 1.5}, {1e-3, (2.0 + i) * 1e-3, 1.5e-3, 1e-3 * (1 + i % 2)});
            text += name + " " + name + " " + std::to_string(10 * i) + (i < 2 ? " hs1\n" : " hs2\n");
        }
        c.writeCampaign(text);
    }

    // The merged files, but what says when each merge ran: its record, and the report's date.
    std::vector<std::pair<std::string, std::string>> merged() const {
        std::vector<std::pair<std::string, std::string>> files = filesIn(c.output(""));
        std::erase_if(files, [](const auto& f) { return f.first == "run.json"; });
        for (auto& [name, text] : files) {
            if (name != "report.html") continue;
            const std::size_t date = text.find("<tr><td>date (UTC)</td>");
            if (date != std::string::npos) text.erase(date, text.find('\n', date) - date);
        }
        return files;
    }

    campaignCase c;
};

TEST_F(fiveCases, sameBytesForEveryJobCountAndForCasesAndMerge) {
    std::vector<std::string> options = fatigueOptions;
    options.insert(options.end(), {"-stats", "-j", "1"});
    ASSERT_EQ(c.run(options).exitCode, 0);
    const auto reference = merged();
    // envelope, fatigue, 3 graphs, 2 pooled, 2 extremes, 2 stats, ends, report
    ASSERT_EQ(reference.size(), 13u);
    for (const std::string jobs : {"2", "5"}) {
        options.back() = jobs;
        options.push_back("-force");
        ASSERT_EQ(c.run(options).exitCode, 0);
        options.pop_back();
        EXPECT_EQ(merged(), reference) << "-j " << jobs;
    }
    fs::remove_all(c.output(""));
    for (int k = 4; k >= 0; --k) {
        std::vector<std::string> one = fatigueOptions;
        one.insert(one.end(), {"-stats", "-case", std::to_string(k)});
        ASSERT_EQ(c.run(one).exitCode, 0);
    }
    std::vector<std::string> merge = fatigueOptions;
    merge.insert(merge.end(), {"-stats", "-merge"});
    ASSERT_EQ(c.run(merge).exitCode, 0);
    EXPECT_EQ(merged(), reference) << "-case and -merge";
}

TEST_F(fiveCases, mergeNamesEveryMissingCase) {
    for (const char* k : {"0", "3"}) ASSERT_EQ(c.run({"-range", "-case", k}).exitCode, 0);
    const runResult r = c.run({"-range", "-merge"});
    EXPECT_EQ(r.exitCode, 1);
    for (const char* missing : {"case 1 (s0, line 2): missing", "case 2 (s1, line 3): missing", "case 4 (s3, line 5)"})
        EXPECT_NE(r.output.find(missing), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("case 0"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("case 3"), std::string::npos) << r.output;
    EXPECT_FALSE(fs::exists(c.output("report.html")));
}

TEST_F(fiveCases, resumesOnlyWhatIsMissingOrChanged) {
    ASSERT_EQ(c.run({"-range", "-j", "2"}).exitCode, 0);
    const auto reference = merged();
    // A removed partial, one cut short as a writer without the atomic rename
    // would leave it, a changed results folder, and a changed option.
    fs::remove(c.output("cases/s0/partial.txt"));
    const std::string cut = readText(c.output("cases/s1/partial.txt"));
    writeText(c.output("cases/s1/partial.txt"), cut.substr(0, cut.size() / 2));
    fs::last_write_time(c.dir.file("s2/time.dat"), fs::file_time_type::clock::now() + std::chrono::seconds(5));
    runResult r = c.run({"-range", "-j", "2"});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("5 cases, 2 up to date, 3 to run"), std::string::npos) << r.output;
    EXPECT_EQ(merged(), reference);
    r = c.run({"-range", "-j", "2"});
    EXPECT_NE(r.output.find("5 cases, 5 up to date, 0 to run"), std::string::npos) << r.output;
    r = c.run({"-range", "-j", "2", "-force"});
    EXPECT_NE(r.output.find("5 cases, 0 up to date, 5 to run"), std::string::npos) << r.output;
    r = c.run({"-range", "-times", "(0,0.5,1)", "-j", "2"});
    EXPECT_NE(r.output.find("5 cases, 0 up to date, 5 to run"), std::string::npos) << r.output;
}

TEST_F(fiveCases, aFailedCaseIsNamedAndNothingIsMerged) {
    // Folders that pass the campaign file's check: one without its records,
    // one whose case holds no cable.
    fs::create_directories(c.dir.file("norecords"));
    for (const char* file : {"setup.txt", "time.dat"})
        fs::copy_file(c.dir.file("s0/") + file, c.dir.file("norecords/") + file);
    fs::create_directories(c.dir.file("empty"));
    writeText(c.dir.file("empty/setup.txt"), "");
    writeText(c.dir.file("empty/time.dat"), "0\n");
    writeText(c.campaignFile(), readText(c.campaignFile()) + "norecords norecords 1 hs2\nempty empty 1 hs2\n");
    const runResult r = c.run({"-range", "-j", "2"});
    EXPECT_EQ(r.exitCode, 1);
    for (const char* failed : {"Case 5 (norecords) failed with exit code 1", "Case 6 (empty) failed with exit code 1",
                               "] norecords: failed with exit code 1 after ", "] empty: failed with exit code 1 after "})
        EXPECT_NE(r.output.find(failed), std::string::npos) << r.output;
    EXPECT_FALSE(fs::exists(c.output("report.html")));
    EXPECT_NE(readText(c.output("cases/norecords/log.txt")).find("Could not read record"), std::string::npos);
    EXPECT_NE(readText(c.output("cases/empty/log.txt")).find("holds no cable"), std::string::npos);
    // The good cases keep their partial results for the next run.
    EXPECT_TRUE(fs::exists(c.output("cases/s3/partial.txt")));
}

// Runs the campaign in its own process group and kills the whole group as
// soon as the first short case has its partial results.
void killAfterFirstPartial(const campaignCase& c) {
    runOptions options;
    options.outFile = "/dev/null";
    options.ownGroup = true;
    childProcess run({KELVA_EXE, c.campaignFile(), "-campaign", "-range", "-j", "2"}, options);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!fs::exists(c.output("cases/s0/partial.txt")) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    run.killGroup(SIGKILL);
    run.wait();
}

TEST_F(fiveCases, aKilledRunFinishesTheMissingCasesOnly) {
    ASSERT_EQ(c.run({"-range", "-j", "2"}).exitCode, 0);
    const auto reference = merged();
    fs::remove_all(c.output(""));
    killAfterFirstPartial(c);
    // The long case was still running when its process was killed.
    ASSERT_FALSE(fs::exists(c.output("report.html")));
    ASSERT_FALSE(fs::exists(c.output("cases/long/partial.txt")));
    const runResult r = c.run({"-range", "-j", "2"});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(r.output.find(" 0 up to date"), std::string::npos) << r.output;
    EXPECT_EQ(merged(), reference);
}

}  // namespace
}  // namespace kelva

namespace kelva {
namespace {

using namespace test;
namespace fs = std::filesystem;

// Four seeds of g1 reaching 3000, 5000, 4000 and 4500 N, two of g2 reaching
// 2000 and 2600 N, everywhere along the line: the Gumbel intervals and the
// seed convergence are those of the bootstrap drawn from the seed of cable 0
// and each group's place in the file.
class seedsCampaign : public ::testing::Test {
protected:
    void SetUp() override {
        const double g1[] = {3e-3, 5e-3, 4e-3, 4.5e-3}, g2[] = {2e-3, 2.6e-3};
        std::string text;
        for (int i = 0; i < 4; ++i) {
            c.addFolder("a" + std::to_string(i), {0, 1, 2}, {1e-3, g1[i], 1e-3});
            text += "a" + std::to_string(i) + " a" + std::to_string(i) + " 10 g1\n";
        }
        for (int i = 0; i < 2; ++i) {
            c.addFolder("b" + std::to_string(i), {0, 1, 2}, {1e-3, g2[i], 1e-3});
            text += "b" + std::to_string(i) + " b" + std::to_string(i) + " 10 g2\n";
        }
        c.writeCampaign(text);
    }
    campaignCase c;
};

TEST_F(seedsCampaign, gumbelIntervalsAndTheSeedConvergence) {
    const std::vector<std::string> options = {"-range", "-confidence", "0.9", "-bootstrap", "200", "-j", "1"};
    const runResult r = c.run(options);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::vector<double> maxima = {3000, 5000, 4000, 4500};
    const mpmInterval all = parametricBootstrap::ofGumbel(gumbelFit::ofMaxima(maxima), 0.9, 200, bootstrapStream::seedOf(0, 0));
    const table g1 = readTable(c.output("cable1_extremes_g1.dat"));
    EXPECT_EQ(g1.header.back(), "% s[m]\tseeds\tmeanMax[N]\tstdMax[N]\tMPM[N]\tbeta[N]\tlargest[N]\tMPMlow[N]\tMPMhigh[N]");
    ASSERT_FALSE(g1.rows.empty());
    for (const std::vector<double>& row : g1.rows)
        expectRow({row[4], row[7], row[8]}, {all.mpm, all.low, all.high}, "g1");
    const mpmInterval two = parametricBootstrap::ofGumbel(gumbelFit::ofMaxima({2000, 2600}), 0.9, 200, bootstrapStream::seedOf(0, 1));
    const table g2 = readTable(c.output("cable1_extremes_g2.dat"));
    expectRow({g2.rows[0][7], g2.rows[0][8]}, {two.low, two.high}, "g2");

    const table seeds = readTable(c.output("cable1_seeds_g1.dat"));
    EXPECT_EQ(seeds.header.back(), "% seeds\tMPM[N]\tMPMlow[N]\tMPMhigh[N]\thalfWidth");
    ASSERT_EQ(seeds.rows.size(), 3u);
    for (std::size_t j = 2; j <= 4; ++j) {
        const std::vector<double> first(maxima.begin(), maxima.begin() + static_cast<long>(j));
        const mpmInterval i = parametricBootstrap::ofGumbel(gumbelFit::ofMaxima(first), 0.9, 200, bootstrapStream::seedOf(0, 0));
        expectRow(seeds.rows[j - 2], {static_cast<double>(j), i.mpm, i.low, i.high, (i.high - i.low) / (2.0 * i.mpm)},
                  "seeds " + std::to_string(j));
    }
    EXPECT_TRUE(fs::exists(c.output("cable1_seeds_g1.svg")));
    const std::string report = readText(c.output("report.html"));
    EXPECT_NE(report.find("<h2>Seeds</h2>"), std::string::npos);
    EXPECT_NE(report.find("id=\"seedsTable\""), std::string::npos);

    const auto reference = outputsOf(c.output(""));
    std::vector<std::string> again = options;
    again.back() = "2";
    again.push_back("-force");
    ASSERT_EQ(c.run(again).exitCode, 0);
    EXPECT_EQ(outputsOf(c.output("")), reference);
}

// Without -confidence nothing of it is written.
TEST_F(seedsCampaign, noIntervalsWithoutConfidence) {
    ASSERT_EQ(c.run({"-range"}).exitCode, 0);
    EXPECT_EQ(readTable(c.output("cable1_extremes_g1.dat")).header.back(),
              "% s[m]\tseeds\tmeanMax[N]\tstdMax[N]\tMPM[N]\tbeta[N]\tlargest[N]");
    EXPECT_FALSE(fs::exists(c.output("cable1_seeds_g1.dat")));
    EXPECT_EQ(readText(c.output("report.html")).find("<h2>Seeds</h2>"), std::string::npos);
}

}  // namespace
}  // namespace kelva
