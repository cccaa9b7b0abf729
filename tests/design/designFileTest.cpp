/*
 * Tests for reading a design file and for the checks run on it. Each test writes text to
 * design.txt in a temporary folder and reads it back through readText. It then compares chain
 * strengths, factors and states against figures worked by hand. A fault ends the process with exit
 * code 1, so every faulty file is read inside test::runInChild, which returns the exit code and
 * the printed output. The same holds for the require* checks that compare the file with the
 * cables, groups and options of a run, and for the warning about states.
 */
#include "design/designFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/testSupport.h"

namespace kelva {
namespace {

using test::tempFolder;
using test::writeText;

// Overwrites design.txt on each call, so a loop that reuses one folder always reads the latest
// text, and every message names the same path.
designFile readText(const tempFolder& dir, const std::string& text) {
    writeText(dir.file("design.txt"), text);
    return designFile::read(dir.file("design.txt"));
}

// MBS = c d^2 (44 - 0.08 d) kN, d in mm: each grade at 84 mm, worked by hand.
TEST(designFile, chainStrengthOfEveryGrade) {
    // Worked: 84^2 = 7056 and 44 - 0.08 * 84 = 37.28, so k = 263047.68 kN, and the factor 1000
    // turns it into newtons; R4 then expects 0.0274 * k, about 7.2075e6 N.
    const double d = 84.0, k = d * d * (44.0 - 0.08 * d) * 1000.0;  // 7056 * 37.28 kN
    const std::vector<std::pair<std::string, double>> expected = {
        {"R3", 0.0223 * k}, {"R3S", 0.0249 * k}, {"R4", 0.0274 * k}, {"R4S", 0.0304 * k}, {"R5", 0.0320 * k}};
    tempFolder dir("kelva_design");
    // The file gives the diameter in metres (0.084), while the formula above uses millimetres, so
    // the reader must convert before applying it.
    for (const auto& [grade, mbs] : expected) {
        const designFile f = readText(dir, "line cable1 chain " + grade + " 0.084\nuls 1.1 1.5\n");
        // The tolerance is relative (1e-9 of the expected MBS), because the grades differ by whole
        // meganewtons.
        EXPECT_NEAR(f.mbs("cable1"), mbs, 1e-9 * mbs) << grade;
    }
    // chainMBS takes the grade factor and the diameter in metres directly, with no file involved.
    EXPECT_NEAR(designFile::chainMBS(0.0274, 0.084), 0.0274 * 7056 * 37.28 * 1000.0, 1e-3);
}

// A corroded chain is as strong as a new one of the diameter left: an 84 mm
// R4 chain that loses 4 mm has MBS = 0.0274 * 80^2 * (44 - 0.08 * 80) kN =
// 0.0274 * 6400 * 37.6 kN, in the ULS and the ALS alike.
TEST(designFile, corrosionTakesTheStrengthAtTheDiameterLeft) {
    tempFolder dir("kelva_design");
    const designFile f = readText(dir,
                                  "line cable1 chain R4 0.084 corrosion 0.004\nline cable2 chain R4 0.084 corrosion 0\n"
                                  "line cable3 mbs 6.5e6\nuls 1.1 1.5\nals 1 1.1\ncapacity 0.95\n");
    // Worked: 80^2 = 6400 and 44 - 0.08 * 80 = 37.6, so 0.0274 * 240640 kN = 6593.536 kN, which
    // describe prints below as 6.59354e+06 N.
    const double corroded = 0.0274 * 6400.0 * 37.6 * 1000.0;
    EXPECT_NEAR(f.mbs("cable1"), corroded, 1e-9 * corroded);
    // The characteristic strength is the capacity factor times the corroded MBS: 0.95 * 6.593536e6
    // N.
    EXPECT_NEAR(f.strength("cable1"), 0.95 * corroded, 1e-9 * corroded);
    // Zero corrosion must give bit for bit the new chain's MBS, hence EXPECT_EQ rather than a
    // tolerance.
    EXPECT_EQ(f.mbs("cable2"), designFile::chainMBS(0.0274, 0.084));
    const designFile::lineStrength& line = f.lines().at("cable1");
    EXPECT_EQ(line.grade, "R4");
    // The stored diameter is the one written in the file; the corrosion is kept apart and not
    // subtracted from it.
    EXPECT_EQ(line.diameter, 0.084);
    EXPECT_EQ(line.corrosion, 0.004);
    // Numbers are printed to six significant digits, so 6593536 N appears as 6.59354e+06.
    EXPECT_EQ(designFile::describe(line), "chain R4 d 0.084 m corrosion 0.004 m MBS 6.59354e+06 N");
    EXPECT_EQ(designFile::describe(f.lines().at("cable3")), "MBS 6.5e+06 N");
}

TEST(designFile, readsEveryStatementWithCommentsAndBlankLines) {
    tempFolder dir("kelva_design");
    // Comment lines, a blank line and a trailing # comment after the diameter are all skipped
    // without error.
    const designFile f = readText(dir,
                                  "\xEF\xBB\xBF% factors of our design basis\n\n"
                                  "line cable1 chain R4 0.084   # fairlead chain\n"
                                  "line cable2 mbs 6.5e6\n"
                                  "uls 1.1 1.5\nals 1.0 1.1\ncapacity 0.95\nfls 10 25\nstate broken als\n");
    EXPECT_EQ(f.mbs("cable2"), 6.5e6);
    // 0.95 * 6.5e6 = 6.175e6 N; DOUBLE_EQ allows for the rounding of the product.
    EXPECT_DOUBLE_EQ(f.strength("cable2"), 0.95 * 6.5e6);
    ASSERT_TRUE(f.uls() && f.als() && f.fls());
    EXPECT_EQ(f.uls()->mean, 1.1);
    EXPECT_EQ(f.als()->dynamic, 1.1);
    EXPECT_EQ(f.fls()->years, 25.0);
    EXPECT_EQ(f.stateOf("broken"), "als");
    // A group with no state statement is checked in uls.
    EXPECT_EQ(f.stateOf("intact"), "uls");
    // T_d = 1.1 * 2e6 + 1.5 * (3e6 - 2e6)
    EXPECT_DOUBLE_EQ(designFile::designTension(*f.uls(), 2e6, 3e6), 3.7e6);
}

// Every fault names the file, line and column, and ends the run.
TEST(designFile, everyFaultNamesFileLineAndColumn) {
    // Each expected message follows the file path as line:column, with the column counted from 1
    // at the offending word. In "uls 1.1 0", "uls " and "1.1 " take eight characters, so the bad 0
    // is at column 9. A missing word, as in "uls 1.1", points one past the end of the line (column
    // 8).
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"uls 1.1 1.5\nline cable1 chain R6 0.084\n", "2:19: unknown chain grade \"R6\" (known: R3, R3S, R4, R4S, R5)"},
        {"uls 1.1 1.5\nuls 1.0 1.5\n", "2:1: the statement uls is repeated"},
        {"line cable1 mbs 1e6\nline cable1 mbs 2e6\n", "2:6: cable cable1 has a line already (line 1)"},
        {"uls 1.1 0\n", "1:9: gammaDyn must be a finite number above 0, not \"0\""},
        {"uls 1.1 0x2\n", "1:9: gammaDyn must be a finite number above 0, not \"0x2\""},
        {"capacity nan\n", "1:10: the capacity factor must be a finite number above 0, not \"nan\""},
        {"uls 1.1\n", "1:8: expected uls <gammaMean> <gammaDyn>"},
        {"fls 10 25 years\n", "1:11: unexpected \"years\" after fls <dff> <years>"},
        {"state broken sls\n", "1:14: the limit state must be uls or als, not \"sls\""},
        {"  ultimate 1 2\n", "1:3: unknown statement \"ultimate\" (expected line, uls, als, capacity, fls or state)"},
        {"line cable1 wire 1e6\n", "1:13: expected line <cable> chain <grade> <d> or line <cable> mbs <N>"},
        // Strengths a double cannot hold: S_c overflows, or the chain's MBS vanishes.
        {"line cable1 mbs 1e308\ncapacity 10\nuls 1 1\n",
         "1:17: the characteristic strength of cable cable1 (capacity 10 x MBS 1e+308 N = inf N) must be a finite "
         "number above 0"},
        {"uls 1 1\nline cable1 chain R4 1e-200\n",
         "2:22: the characteristic strength of cable cable1 (capacity 1 x MBS 0 N = 0 N) must be a finite number "
         "above 0"},
        {"capacity 1e-300\nline cable1 mbs 1e-30\n",
         "2:17: the characteristic strength of cable cable1 (capacity 1e-300 x MBS 1e-30 N = 0 N) must be a finite "
         "number above 0"},
        {"line cable1 chain R4 0.084 corrosion 0.084\n",
         "1:38: the corrosion (m) must be a number of at least 0 and below the chain diameter 0.084 m, not \"0.084\""},
        {"line cable1 chain R4 0.084 corrosion -1e-3\n",
         "1:38: the corrosion (m) must be a number of at least 0 and below the chain diameter 0.084 m, not \"-1e-3\""},
        {"line cable1 chain R4 0.084 corrosion nan\n",
         "1:38: the corrosion (m) must be a number of at least 0 and below the chain diameter 0.084 m, not \"nan\""},
        {"line cable1 chain R4 0.084 corrosion\n", "1:37: expected line <cable> chain <grade> <d> corrosion <c>"},
        {"line cable1 chain R4 0.084 corrosion 0.002 0.003\n",
         "1:44: unexpected \"0.003\" after line <cable> chain <grade> <d> corrosion <c>"},
        {"line cable1 chain R4 0.084 wear 0.002\n", "1:28: unexpected \"wear\" after line <cable> chain <grade> <d>"},
        {"line cable1 mbs 6e6 corrosion 0.002\n",
         "1:21: corrosion applies to a chain line; an mbs line gives the corroded MBS itself"},
    };
    // A fresh folder and a child process for each case, since every fault exits the process; the
    // output must be exactly one FATAL ERROR line ending in "Exiting kelvaPost.x".
    for (const auto& k : cases) {
        tempFolder dir("kelva_design");
        const auto r = test::runInChild([&] { readText(dir, k.first); });
        EXPECT_EQ(r.exitCode, 1) << k.first;
        EXPECT_EQ(r.output, "FATAL ERROR: " + dir.file("design.txt") + ":" + k.second + ". Exiting kelvaPost.x\n");
    }
}

// A word from the file reaches the terminal only as a short prefix with its
// control bytes escaped: no escape sequence, no NUL, no message of megabytes.
TEST(designFile, messagesQuoteAShortEscapedPrefixOfAWord) {
    // 2 << 20 is 2097152 characters, far more than a message may quote; only the first 40 are
    // expected, followed by "...".
    const std::string longWord(2 << 20, '7');
    // The escape byte must be quoted as \x1B. The NUL case builds its string with an explicit
    // length of 14, because a plain literal would stop at the NUL and lose "mate 1 2".
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"uls 1.1 \x1B[31mred\n", "1:9: gammaDyn must be a finite number above 0, not \"\\x1B[31mred\""},
        {std::string("ulti\0mate 1 2\n", 14),
         "1:1: unknown statement \"ulti\\x00mate\" (expected line, uls, als, capacity, fls or state)"},
        {"uls 1 " + longWord + "x\n",
         "1:7: gammaDyn must be a finite number above 0, not \"" + longWord.substr(0, 40) + "...\""},
        {"line " + longWord + " mbs 1\nline " + longWord + " mbs 1\n",
         "2:6: cable " + longWord.substr(0, 40) + "... has a line already (line 1)"},
    };
    for (const auto& k : cases) {
        tempFolder dir("kelva_design");
        const auto r = test::runInChild([&] { readText(dir, k.first); });
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.output, "FATAL ERROR: " + dir.file("design.txt") + ":" + k.second + ". Exiting kelvaPost.x\n");
    }
}

// A results folder has no groups: a state statement there is warned about, naming where it stands.
TEST(designFile, aStateOnAResultsFolderIsWarnedAbout) {
    tempFolder dir("kelva_design");
    // The first file's state statement must give exactly one warning, at 3:9: two leading spaces
    // plus "state " put storm at column 9. The second file has no state, so it adds nothing.
    const auto r = test::runInChild([&] {
        readText(dir, "uls 1 1\nline cable1 mbs 1e6\n  state storm als\n").warnStatesIgnored();
        readText(dir, "uls 1 1\n").warnStatesIgnored();
    });
    // Exit code 0: the warning does not end the run.
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.output, "WARNING: " + dir.file("design.txt") +
                            ":3:9: the state of group storm is ignored: a results folder has no groups and is "
                            "checked in every limit state the file gives.\n");
}

TEST(designFile, checksAgainstTheCablesGroupsAndCommands) {
    tempFolder dir("kelva_design");
    const std::string path = dir.file("design.txt");
    // Each case pairs a file with one require* call and the fatal message it must give. A message
    // without line:column concerns the file as a whole, for example a missing statement. A message
    // with one points at the word that names an unknown cable or group.
    const struct {
        std::string text;
        std::function<void(const designFile&)> check;
        std::string message;
    } cases[] = {
        {"uls 1 1\nline cable1 mbs 1e6\n", [](const designFile& f) { f.requireCables({"cable1", "cable2"}); },
         path + ": no line statement for cable cable2 (line cable2 chain <grade> <d>, or line cable2 mbs <N>)"},
        {"uls 1 1\nline cable9 mbs 1e6\n", [](const designFile& f) { f.requireCables({"cable1"}); },
         path + ":2:6: there is no cable cable9 in the results"},
        {"state storm als\n", [](const designFile& f) { f.requireGroups({"calm"}); },
         path + ":1:7: there is no group storm in the campaign"},
        {"capacity 1\n", [](const designFile& f) { f.requireStatements(false); },
         path + ": no uls or als statement; a design check needs the partial factors of a limit state"},
        {"als 1 1\n", [](const designFile& f) { f.requireStatements(true); },
         path + ": no fls statement; the fatigue check needs fls <dff> <years>"},
        {"als 1 1\nstate storm als\n", [](const designFile& f) { f.requireStates({"storm", "calm"}); },
         path + ": no uls statement, but group calm is checked in uls (uls <gammaMean> <gammaDyn>)"},
    };
    for (const auto& k : cases) {
        const auto r = test::runInChild([&] { k.check(readText(dir, k.text)); });
        EXPECT_EQ(r.exitCode, 1) << k.text;
        EXPECT_EQ(r.output, "FATAL ERROR: " + k.message + ". Exiting kelvaPost.x\n");
    }
    // One file that meets all four requirements; requireGroups accepts a known group (storm) that
    // has no state statement.
    const auto fine = test::runInChild([&] {
        const designFile f = readText(dir, "als 1 1\nfls 3 20\nline cable1 mbs 1e6\nstate calm als\n");
        f.requireCables({"cable1"});
        f.requireGroups({"calm", "storm"});
        f.requireStatements(true);
        f.requireStates({"calm"});
    });
    // The child's output is printed on failure, so an unexpected fatal message shows up in the
    // test log.
    EXPECT_EQ(fine.exitCode, 0) << fine.output;
}

}  // namespace
}  // namespace kelva
