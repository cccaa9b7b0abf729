/*
 * Tests how a cable reads its stored records back and rewrites its files after a restart. A
 * cableFixture builds a results folder from a resultsFolder description, and the checks treat
 * value i of record k as recordTag(k, i), so a read shows which record and position it came from.
 * The tests reload records in binary and text form, clean the files so that only the kept records
 * remain, and write the nodal tables of a straight strained cable for comparison with values
 * worked out by hand. A stored mesh that does not fit the basis set must end the run with a
 * message naming the failure.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cable/cable.h"
#include "cable/cableFixture.h"
#include "input/reader.h"

namespace kelva {
namespace {

using test::cableFixture;
using test::readBinaryFile;
using test::readLines;
using test::recordTag;
using test::resultsFolder;
using test::runInChild;

// Reads whitespace-separated numbers until the first one that fails to parse, so an empty line
// gives an empty list.
std::vector<double> numbers(const std::string& line) {
    std::istringstream in(line);
    std::vector<double> values;
    for (double x; in >> x;) values.push_back(x);
    return values;
}

// State size 3 * 3 * 20 of the default cable (four elements of order 4).
constexpr int stateSize = 180;

// Checks the first and last state values and two tangent-rate values against the tags of record k.
// The tangent-rate tags continue the state's numbering, so tangent-rate value j carries tag
// stateSize + j.
void expectRecord(const cable& c, int k) {
    EXPECT_EQ(c.state().state()[0], recordTag(k, 0));
    EXPECT_EQ(c.state().state()[stateSize - 1], recordTag(k, stateSize - 1));
    EXPECT_EQ(c.state().tangentRate()[0], recordTag(k, stateSize));
    EXPECT_EQ(c.state().tangentRate()[59], recordTag(k, stateSize + 59));
}

// Record k has time 0.5 * (k - 1): reload(2) returns 0.5 and reload(6) returns 2.5. printOpen
// starts at record 4, reload jumps to any record, and reloadNext reads the record after the last
// one read. Each step is checked in both formats.
TEST(cableIOTest, ReloadThenReloadNextReadsConsecutiveRecords) {
    for (bool binary : {true, false}) {
        SCOPED_TRACE(binary ? "binary" : "text");
        resultsFolder f;
        f.binary = binary;
        f.times = {0.0, 0.5, 1.0, 1.5, 2.0, 2.5};
        cableFixture fx(f);
        // Three records of 241 doubles each come first, so record 4 starts at byte 5784.
        fx.c->printOpen(*fx.r, 4, 'a');  // binary: from byte 8 * 3 * 241
        expectRecord(*fx.c, 4);
        EXPECT_EQ(fx.c->reload(2), 0.5);
        expectRecord(*fx.c, 2);
        EXPECT_EQ(fx.c->reloadNext(), 1.0);
        expectRecord(*fx.c, 3);
        EXPECT_EQ(fx.c->reloadNext(), 1.5);
        expectRecord(*fx.c, 4);
        EXPECT_EQ(fx.c->reload(6), 2.5);
        expectRecord(*fx.c, 6);
    }
}

// A restart at time 1 after the records 0, 1, 2: records 2 and 3 are superseded.
resultsFolder restarted(bool binary, int printMode) {
    resultsFolder f;
    f.binary = binary;
    f.printMode = printMode;
    // After the restart the times go back to 1, so the kept records are 1, 4, 5 and 6, at times 0,
    // 1, 2 and 3.
    f.times = {0.0, 1.0, 2.0, 1.0, 2.0, 3.0};
    return f;
}
// One flag per stored record, in order; false marks the two superseded records.
const std::vector<bool> restartKeep = {true, false, false, true, true, true};

// With print mode 0, only the modal file is rewritten. The mesh file keeps its bytes, and no
// derived or s-plot file appears.
TEST(cableIOTest, CleaningWithoutDerivedFilesRewritesOnlyTheModalRecords) {
    for (bool binary : {true, false}) {
        SCOPED_TRACE(binary ? "binary" : "text");
        cableFixture fx(restarted(binary, 0));
        fx.open();
        const std::string meshBefore = test::readText(fx.file("_mesh.dat"));
        // Standard output is captured so the cleaning message can be compared character by
        // character.
        testing::internal::CaptureStdout();
        EXPECT_TRUE(fx.c->printCloseAndClean(fx.dir.str(), restartKeep));
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "Cleaning files of cable : cable1 ... \n");

        std::vector<double> firsts;
        if (binary) {
            const std::vector<double> all = readBinaryFile(fx.file(".dat"));
            ASSERT_EQ(all.size(), 4u * 241);  // four records of time + 4 * 3 dimensions * 20 modes
            // Index 0 of each 241-value record is its time, so index 241k + 1 is the first state
            // value of the k-th kept record. In order, these carry the tags of records 1, 4, 5 and
            // 6.
            for (int k = 0; k < 4; ++k) firsts.push_back(all[241 * k + 1]);
        } else {
            // In text form each kept record is one line, with its time first and its first state
            // value second.
            for (const std::string& line : readLines(fx.file(".dat"))) firsts.push_back(numbers(line).at(1));
        }
        EXPECT_EQ(firsts, (std::vector<double>{recordTag(1, 0), recordTag(4, 0), recordTag(5, 0), recordTag(6, 0)}));
        EXPECT_EQ(test::readText(fx.file("_mesh.dat")), meshBefore);
        EXPECT_FALSE(std::filesystem::exists(fx.file("_sPlot.dat")));
        EXPECT_FALSE(std::filesystem::exists(fx.file("_position.dat")));
    }
}

// The s-plot comes after the repair, once every file of the system is replaced.
TEST(cableIOTest, CleaningRewritesDerivedFilesWithTheirRecordSizesAndLeavesTheSPlotToTheSystem) {
    // Print mode 1 adds the derived files, and each of them is cleaned with its own record size.
    cableFixture fx(restarted(true, 1));
    fx.open();
    testing::internal::CaptureStdout();
    EXPECT_TRUE(fx.c->printCloseAndClean(fx.dir.str(), restartKeep));
    testing::internal::GetCapturedStdout();
    // 24 points: 20 modes plus one added point for each of the four elements.
    const int nQ = 24;
    for (const std::string& suffix : test::derivedSuffixes()) {
        const std::vector<double> all = readBinaryFile(fx.file(suffix + ".dat"));
        // A vector quantity has three components per point, giving 1 + 72 = 73 values per record;
        // a scalar has 1 + 24 = 25.
        const size_t size = test::isVectorQuantity(suffix) ? 1 + 3 * nQ : 1 + nQ;
        ASSERT_EQ(all.size(), 4 * size) << suffix;
        // Kept record 2 is stored record 4, at time 1, with its first value tagged as record 4.
        // The file's last value is the last of record 6, at value index size - 2 because the time
        // takes the first slot.
        EXPECT_EQ(all[0], 0.0) << suffix;
        EXPECT_EQ(all[size], 1.0) << suffix;
        EXPECT_EQ(all[size + 1], recordTag(4, 0)) << suffix;
        EXPECT_EQ(all[4 * size - 1], recordTag(6, size - 2)) << suffix;
    }
    // Cleaning leaves the s-plot out, and only printSPlot writes it, as a single line.
    EXPECT_FALSE(std::filesystem::exists(fx.file("_sPlot.dat")));
    fx.c->printSPlot(fx.dir.str());
    const std::vector<std::string> sPlot = readLines(fx.file("_sPlot.dat"));
    ASSERT_EQ(sPlot.size(), 1u);
    const std::vector<double> s = numbers(sPlot[0]);
    ASSERT_EQ(s.size(), 1u + nQ);
    // The line begins with time 0 and s = 0 at the first point. Each element has 6 points (5 modes
    // plus the added one), so s[6], the sixth point, ends the first element at 25, and the last
    // point sits at 100.
    EXPECT_EQ(sPlot[0].substr(0, 4), "0\t0\t");
    EXPECT_EQ(s[6], 25.0);
    EXPECT_EQ(s[nQ], 100.0);
}

// Both records of the first run are superseded. The mesh file must keep its bytes even though the
// record it was written with is dropped, and the modal file keeps two lines.
TEST(cableIOTest, CleaningTextKeepsTheOnlyMeshLineWhenTheFirstRecordIsSuperseded) {
    resultsFolder f;
    f.binary = false;
    f.printMode = 0;
    f.times = {0.0, 1.0, 0.0, 1.0};
    cableFixture fx(f);
    fx.open();
    const std::string meshBefore = test::readText(fx.file("_mesh.dat"));
    testing::internal::CaptureStdout();
    EXPECT_TRUE(fx.c->printCloseAndClean(fx.dir.str(), {false, false, true, true}));
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(test::readText(fx.file("_mesh.dat")), meshBefore);
    EXPECT_EQ(readLines(fx.file(".dat")).size(), 2u);
}

// Straight cable along (0.6, 0, 0.8) from (1, 2, 3), strain 0.01, momentum (2, 0, -1) scaled.
resultsFolder straightStrained() {
    resultsFolder f;
    f.modal = test::straightLines(f, {{{1, 2, 3}, {0.6, 0.0, 0.8}, 0.01, {2.0, 0.0, -1.0}, 100.0}});
    return f;
}

// The names give the files t_<name>.dat, in the order of the table array passed to printNodal.
const char* const tableNames[8] = {"tension", "strain", "strainRate", "position", "velocity", "tangent",
                                   "endPointValues", "sPlot"};

TEST(cableIOTest, PrintNodalRows) {
    cableFixture fx(straightStrained());
    fx.open();
    // Strain, moment and tension are worked out before printing, with the tension at time 0.
    fx.c->getStrain();
    fx.c->getMoment();
    fx.c->getTension(0.0);
    std::ofstream files[8];
    std::ostream* tables[8];
    for (int i = 0; i < 8; ++i) {
        files[i].open(fx.dir.file(std::string("t_") + tableNames[i] + ".dat"));
        tables[i] = &files[i];
    }
    // Each of the two calls adds one row to every table, except the s-plot, which only gets a row
    // at time 0.
    fx.c->printNodal(0.0, tables, fx.lib);
    fx.c->printNodal(0.5, tables, fx.lib);
    for (auto& t : files) t.close();

    const int n = 24;  // points: 20 modes + one added point per element for four elements
    // Vector tables hold the time plus 3 × 24 values, scalar tables 1 + 24, and the end-point
    // table 12 values for each of its two ends.
    const size_t widths[8] = {1 + 3 * n, 1 + n, 1 + n, 1 + 3 * n, 1 + 3 * n, 1 + 3 * n, 1 + 24, 1 + n};
    std::vector<std::vector<double>> rows(8);
    for (int i = 0; i < 8; ++i) {
        const std::vector<std::string> lines = readLines(fx.dir.file(std::string("t_") + tableNames[i] + ".dat"));
        ASSERT_EQ(lines.size(), i == 7 ? 1u : 2u) << tableNames[i];  // the s-plot only at time 0
        for (const std::string& line : lines) EXPECT_EQ(numbers(line).size(), widths[i]) << tableNames[i];
        EXPECT_EQ(numbers(lines.back())[0], i == 7 ? 0.0 : 0.5);
        rows[i] = numbers(lines[0]);
    }
    // Tables hold 6 significant digits.
    auto tol = [](double expected) { return 1e-5 * std::fabs(expected) + 1e-9; };
    const double dir[3] = {0.6, 0.0, 0.8};
    // c ≈ 316.23 is the factor between the given momentum and the expected velocity.
    const double c = std::sqrt(1e5);
    const double momentum[3] = {2.0, 0.0, -1.0};
    const std::vector<double>& s = rows[7];
    EXPECT_NEAR(s[n], 100.0, tol(100.0));
    for (int i = 0; i < n; ++i) {
        EXPECT_NEAR(rows[1][1 + i], 0.01, tol(0.01)) << i;
        EXPECT_NEAR(rows[2][1 + i], 0.0, tol(0.0)) << i;
        for (int d = 0; d < 3; ++d) {
            // Component d of point i sits at 1 + d·n + i, so all x values come first, then all y,
            // then all z.
            const int at = 1 + d * n + i;
            const double tension = 1e4 * dir[d];
            // Start plus (1 + strain) × direction × s. For d = 2 at s = 100: 3 + 1.01 × 0.8 × 100
            // = 83.8.
            const double position = d + 1 + 1.01 * dir[d] * s[1 + i];
            const double velocity = momentum[d] * c;
            EXPECT_NEAR(rows[0][at], tension, tol(tension)) << "tension " << at;
            EXPECT_NEAR(rows[3][at], position, tol(position)) << "position " << at;
            EXPECT_NEAR(rows[4][at], velocity, tol(velocity)) << "velocity " << at;
            EXPECT_NEAR(rows[5][at], dir[d], tol(dir[d])) << "tangent " << at;
        }
    }
    // End blocks: tension magnitude, strain, strain rate, position, velocity, tangent.
    for (int b = 0; b < 2; ++b) {
        // After the time come two blocks of 12 values, the first for the end at s = 0 and the
        // second for the end at s = 100.
        const double* block = rows[6].data() + 1 + 12 * b;
        const double sEnd = b == 0 ? 0.0 : 100.0;
        EXPECT_NEAR(block[0], 1e4, tol(1e4)) << b;
        EXPECT_NEAR(block[1], 0.01, tol(0.01)) << b;
        EXPECT_NEAR(block[2], 0.0, tol(0.0)) << b;
        for (int d = 0; d < 3; ++d) {
            const double position = d + 1 + 1.01 * dir[d] * sEnd;
            const double velocity = momentum[d] * c;
            EXPECT_NEAR(block[3 + d], position, tol(position)) << b;
            EXPECT_NEAR(block[6 + d], velocity, tol(velocity)) << b;
            EXPECT_NEAR(block[9 + d], dir[d], tol(dir[d])) << b;
        }
    }
}

// Only the end-point table is passed, and the moment is not worked out. The end tension must still
// come out at 1e4 at both ends.
TEST(cableIOTest, EndPointTensionDoesNotDependOnTheTensionTable) {
    cableFixture fx(straightStrained());
    fx.open();
    fx.c->getStrain();
    fx.c->getTension(0.0);
    std::ofstream endPoints(fx.dir.file("endPoints.dat"));
    std::ostream* tables[8] = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &endPoints, nullptr};
    fx.c->printNodal(1.0, tables, fx.lib);
    endPoints.close();
    const std::vector<double> row = numbers(readLines(fx.dir.file("endPoints.dat")).at(0));
    ASSERT_EQ(row.size(), 25u);  // time, then 12 values (tension, strain, strain rate, 3 x 3 vectors) per end
    // Indexes 1 and 13 are the first value of each end's block, the tension magnitude.
    EXPECT_NEAR(row[1], 1e4, 0.1);
    EXPECT_NEAR(row[13], 1e4, 0.1);
}

// Judging by the messages, the fields after the first are the element count, the mode count and
// the length, then one group per element led by its order. Each row breaks one rule. For the
// second row, two elements of order 4 give 5 + 5 = 10 modes, not 12.
TEST(cableIOTest, StoredMeshThatDoesNotFitTheBasisSetIsFatal) {
    struct row {
        std::string mesh, details;
    };
    const std::vector<row> rows = {
        {"0\t2\t20\t50\t4 0 0\t15 0 0\n", "element 1 has order 15, above the highest order 12 of the basis set"},
        {"0\t2\t12\t50\t4 0 0\t4 0 0\n", "mode count 12 differs from 10, the sum of order + 1 over the elements"},
        {"0\t-3\t10\t50\n", "element count -3 is not positive"},
        {"0\t2\t10\t0\t4 0 0\t4 0 0\n", "length 0 is not a positive number"},
        {"0\t2\t10\t-50\t4 0 0\t4 0 0\n", "length -50 is not a positive number"},
    };
    for (const row& c : rows) {
        cableFixture fx{resultsFolder{}};
        test::writeText(fx.file("_mesh.dat"), c.mesh);
        // printOpen reads mesh record 2 and must end the child with code 1. The message names the
        // record, the mesh file, the cable and the rule that failed.
        const auto result = runInChild([&] { fx.c->printOpen(*fx.r, 2, 'a'); });
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.output, "FATAL ERROR: Mesh record 2 of " + fx.file("_mesh.dat") +
                                     " does not match cable cable1 (" + c.details + ")\n");
    }
}

// The case declares two elements, but the records are stored with six. Reading a record switches
// the cable to the stored mesh, giving 30 modes and 36 points (30 plus one per element).
TEST(cableIOTest, StoredMeshLargerThanTheCaseMeshIsRead) {
    resultsFolder f = straightStrained();
    f.cables[0].mesh.resize(6);
    f.modal = test::straightLines(f, {{{1, 2, 3}, {0.6, 0.0, 0.8}, 0.01, {2.0, 0.0, -1.0}, 100.0}});
    f.caseText = test::composeCase(f);
    const std::string key = "cable1.mesh.N = 6";
    // The element count in the case text is lowered only after the text is composed, so the stored
    // records keep the larger mesh.
    f.caseText.replace(f.caseText.find(key), key.size(), "cable1.mesh.N = 2");
    cableFixture fx(f);
    ASSERT_EQ(fx.c->nModes(), 10);
    fx.open();
    EXPECT_EQ(fx.c->reload(3), 2.0);
    ASSERT_EQ(fx.c->nModes(), 30);
    ASSERT_EQ(fx.c->nQ(), 36);
    fx.c->getStrain();
    fx.c->getTension(2.0);
    fx.c->updateTensionMagnitude();
    const std::vector<double> s = fx.c->sPlot();
    for (int i = 0; i < 36; ++i) {
        EXPECT_NEAR(fx.c->strain()[i], 0.01, 1e-14);
        EXPECT_NEAR(fx.c->tensionMagnitude()[i], 0.01, 1e-14);
        // The nodal state holds three blocks of 36 values, so index 2·36 + i is the z component of
        // point i.
        EXPECT_NEAR(fx.c->nodalState()[2 * 36 + i], 0.03 + 1.01 * 0.8 * s[i], 1e-14);
    }
    EXPECT_NEAR(s[35], 1.0, 1e-15);
    double forces[6];
    fx.c->vertexForces(2, forces);
    EXPECT_NEAR(forces[2], 0.8e4, 1e-8);
}

}  // namespace
}  // namespace kelva
