// -print end to end: which tables are created, their rows, and their values
// for straight strained cables whose every nodal value is known.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "support/commandCase.h"
#include "support/paramName.h"

namespace kelva {
namespace {

using namespace test;

// Table names in the order -var numbers them (1 for tension up to 7 for endPointValues), with
// sPlot last: it has no number and comes with any list that selects at least one variable.
const std::vector<std::string> allVariables = {"tension",  "strain",  "strainRate",     "position",
                                               "velocity", "tangent", "endPointValues", "sPlot"};

// What -p prints when no -var is given: one line, then the same numbered list that printNodalHelp
// prints.
const std::string notice =
    "No -var flag specified. Assuming all output to be printed.\n"
    "Ex for selective printing: \n\t kelvaPost.x <resultsFolder> -p -var '1,4,7' \n"
    "\t -var flag expects a following list of integers in [0,7] : \n"
    "\t1 for tension\n\t2 for strain\n\t3 for strainRate\n\t4 for position\n\t5 for velocity\n"
    "\t6 for tangent\n\t7 for endPointValues\n";

std::vector<std::string> filesIn(const std::string& folder) {
    std::vector<std::string> names;
    // Sorted because directory_iterator yields entries in an unspecified order, so listings can
    // only be compared once sorted.
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// Expected listing of the processed folder; for cables {"cable1"} and variables {"strain"} it
// gives {"cable1_strain.dat", "outputTime.dat", "run.json"}, sorted like filesIn.
std::vector<std::string> tableNames(const std::vector<std::string>& cables, const std::vector<std::string>& variables) {
    // Beside the tables, the record of the run that wrote them.
    std::vector<std::string> names{"outputTime.dat", "run.json"};
    for (const auto& c : cables)
        for (const auto& v : variables) names.push_back(c + "_" + v + ".dat");
    std::sort(names.begin(), names.end());
    return names;
}

// First number of every row of a table.
std::vector<double> rowTimes(const std::string& path) {
    std::vector<double> times;
    // at(0) throws on a row with no numbers instead of reading past it, so a blank row fails the
    // test.
    for (const auto& line : readLines(path)) times.push_back(numbersOf(line).at(0));
    return times;
}

// Three stored times and two cables of different element counts, so each table's rows and each
// cable's files can be told apart.
resultsFolder twoCables() {
    resultsFolder f;
    f.times = {0.0, 0.5, 1.0};
    f.cables = {cableNamed("cable1", std::vector<storedElement>(2)), cableNamed("cable2", {storedElement{}})};
    return f;
}

TEST(nodalTables, withoutVarEveryTableGetsARowPerTimeAndTheSPlotOneAtTimeZero) {
    commandCase c(twoCables());
    const runResult result = c.run({"-p"});
    EXPECT_EQ(result.exitCode, 0);
    // The count in the report is the number of output times, 3 here, not the number of tables.
    EXPECT_EQ(result.output, notice + "Printed 3 outputfiles of all cables\n");
    EXPECT_EQ(filesIn(c.file("processed")), tableNames({"cable1", "cable2"}, allVariables));
    EXPECT_EQ(readText(c.file("processed/outputTime.dat")), "0\n0.5\n1\n");
    for (const std::string cable : {"cable1", "cable2"}) {
        for (const auto& variable : allVariables) {
            // The sPlot table holds arc lengths, which do not change with time, so it has a single
            // row at time 0.
            const std::vector<double> expected = variable == "sPlot" ? std::vector<double>{0}
                                                                     : std::vector<double>{0, 0.5, 1};
            EXPECT_EQ(rowTimes(c.file("processed/" + cable + "_" + variable + ".dat")), expected) << variable;
        }
    }
}

struct varCase {
    std::string list;
    std::vector<std::string> variables;
};

class varSelectionTest : public ::testing::TestWithParam<varCase> {};

TEST_P(varSelectionTest, createsOnlyTheSelectedTablesAndNamesThem) {
    commandCase c(twoCables());
    const runResult result = c.run({"-print", "-var", GetParam().list});
    EXPECT_EQ(result.exitCode, 0);
    // With -var the notice is replaced by the names of the selected tables, sPlot included, each
    // on its own tab-indented line.
    std::string named = "Printing variables: \n";
    for (const auto& v : GetParam().variables) named += "\t" + v + "\n";
    EXPECT_EQ(result.output, named + "Printed 3 outputfiles of all cables\n");
    EXPECT_EQ(filesIn(c.file("processed")), tableNames({"cable1", "cable2"}, GetParam().variables));
}

INSTANTIATE_TEST_SUITE_P(lists, varSelectionTest,
                         ::testing::Values(varCase{"3", {"strainRate", "sPlot"}},
                                           varCase{"(1,4,7)", {"tension", "position", "endPointValues", "sPlot"}},
                                           varCase{"9", {}}),
                         [](const ::testing::TestParamInfo<varCase>& info) {
                             return paramName(info.index, info.param.list);
                         });

// One row of a table at time 0, without its time.
std::vector<double> valuesAtZero(const commandCase& c, const std::string& variable) {
    // A single stored time is expected; more rows would mean the table ignored the requested
    // times.
    const std::vector<std::string> lines = readLines(c.file("processed/cable1_" + variable + ".dat"));
    EXPECT_EQ(lines.size(), 1u) << variable;
    std::vector<double> row = numbersOf(lines.at(0));
    EXPECT_EQ(row.at(0), 0.0) << variable;
    // Drops the time column so the rest lines up with the expected nodal values.
    row.erase(row.begin());
    return row;
}

void expectNear(const std::vector<double>& actual, const std::vector<double>& expected, const std::string& what) {
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (std::size_t i = 0; i < actual.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-5 * std::max(1.0, std::abs(expected[i]))) << what << " " << i;
}

class nodalValuesTest : public ::testing::TestWithParam<int> {};

// A straight cable stretched by eps and moving with a uniform momentum: every
// table holds its closed-form values in physical units.
TEST_P(nodalValuesTest, straightMovingCableGivesItsClosedFormValues) {
    const int dim = GetParam();
    const double strain = 0.01;
    const double momentum = 1e-3;  // scaled, along the cable
    resultsFolder f;
    f.dim = dim;
    f.times = {0.0};
    // Two equal elements, which the arc lengths below take to be 50 long each.
    f.cables[0].mesh = std::vector<storedElement>(2, storedElement{3, 0, 0});
    straightLine line = lineIn(dim, strain);
    for (double d : line.direction) line.momentum.push_back(momentum * d);
    f.modal = straightLines(f, {line});
    commandCase c(f);
    ASSERT_EQ(c.run({"-p"}).exitCode, 0);

    // Arc length of the five Gauss-Lobatto points of each of the two elements of length 50.
    const double inner = 25.0 * std::sqrt(3.0 / 7.0);
    // Ten entries: each element lists its own end points, so the shared point at s = 50 appears
    // twice.
    const std::vector<double> s = {0, 25 - inner, 25, 25 + inner, 50, 50, 75 - inner, 75, 75 + inner, 100};
    const int n = static_cast<int>(s.size());
    // Scaled momentum per unit length times the speed scale sqrt(EA / gamma0) is the physical velocity.
    const double speed = momentum * std::sqrt(cableEA / f.cables[0].gamma0);
    std::vector<double> tension, position, velocity, tangent;
    // Component-major layout: all points of component 0, then all of component 1, so point j of
    // component d sits at index d * n + j.
    for (int d = 0; d < dim; ++d) {
        for (int j = 0; j < n; ++j) {
            // Uniform strain gives tension EA * strain along the cable's direction at every point.
            tension.push_back(cableEA * strain * line.direction[d]);
            // The stretched cable puts a point of unstretched arc length s at distance (1 +
            // strain) * s from the origin.
            position.push_back(line.origin[d] + (1 + strain) * s[j] * line.direction[d]);
            velocity.push_back(speed * line.direction[d]);
            tangent.push_back(line.direction[d]);
        }
    }
    expectNear(valuesAtZero(c, "tension"), tension, "tension");
    expectNear(valuesAtZero(c, "strain"), std::vector<double>(n, strain), "strain");
    expectNear(valuesAtZero(c, "strainRate"), std::vector<double>(n, 0.0), "strainRate");
    expectNear(valuesAtZero(c, "position"), position, "position");
    expectNear(valuesAtZero(c, "velocity"), velocity, "velocity");
    expectNear(valuesAtZero(c, "tangent"), tangent, "tangent");
    expectNear(valuesAtZero(c, "sPlot"), s, "sPlot");

    // Two blocks, first and last point: a leading value, strain, strain rate, then r, velocity and tangent.
    const std::vector<double> ends = valuesAtZero(c, "endPointValues");
    // Two blocks of 3 + 3 * dim numbers each; for dim 3 that is 24.
    ASSERT_EQ(ends.size(), static_cast<std::size_t>(6 + 6 * dim));
    for (int b = 0; b < 2; ++b) {
        // Block 0 is the first point (j = 0), block 1 the last (j = n - 1 = 9).
        const int j = b == 0 ? 0 : n - 1;
        std::vector<double> block = {strain, 0.0};
        for (int d = 0; d < dim; ++d) block.push_back(position[d * n + j]);
        for (int d = 0; d < dim; ++d) block.push_back(velocity[d * n + j]);
        for (int d = 0; d < dim; ++d) block.push_back(tangent[d * n + j]);
        // The + 1 skips each block's leading value, which is not checked; for dim 2 the second
        // block starts at 9 and entries 10 to 17 are compared.
        const auto start = ends.begin() + b * (3 + 3 * dim) + 1;
        expectNear(std::vector<double>(start, start + 2 + 3 * dim), block, "end " + std::to_string(b));
    }
}

INSTANTIATE_TEST_SUITE_P(dimensions, nodalValuesTest, ::testing::Values(1, 2, 3),
                         [](const ::testing::TestParamInfo<int>& info) { return "dim" + std::to_string(info.param); });

// Rows carry the time asked for, with the values of the nearest record; the
// s-plot row belongs to time 0 only.
TEST(nodalTables, timesNotStoredUseTheNearestRecordUnderTheRequestedTime) {
    resultsFolder f;
    f.times = {0.0, 0.5, 1.0};
    f.modal = strainPerRecord(f, {0.01, 0.02, 0.03});
    commandCase c(f);
    // Stored times are 0, 0.5 and 1: 0.6 falls back to 0.5 with an error of 0.1, while 1 is stored
    // exactly.
    const runResult result = c.run({"-p", "-var", "2", "-times", "(0.6,1)"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.output,
              "Printing variables: \n\tstrain\n\tsPlot\n"
              "WARNING: Time t=0.6 was not found in file during extractValues. Values were extracted from best "
              "matching time with error: 0.1\n"
              "Printed 2 outputfiles of all cables\n");
    // Times are written as requested (0.6), not as the record used (0.5).
    EXPECT_EQ(readText(c.file("processed/outputTime.dat")), "0.6\n1\n");
    // No requested time is 0, so the sPlot table is created but stays empty.
    EXPECT_EQ(readText(c.file("processed/cable1_sPlot.dat")), "");
    const std::vector<std::string> rows = readLines(c.file("processed/cable1_strain.dat"));
    ASSERT_EQ(rows.size(), 2u);
    // The row at 0.6 carries 0.02, the strain of the 0.5 record, confirming which record was used.
    const std::vector<std::pair<double, double>> timeAndStrain = {{0.6, 0.02}, {1.0, 0.03}};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::vector<double> row = numbersOf(rows[i]);
        EXPECT_EQ(row.at(0), timeAndStrain[i].first);
        for (std::size_t j = 1; j < row.size(); ++j) EXPECT_NEAR(row[j], timeAndStrain[i].second, 1e-9) << i;
    }
}

// A table that cannot be created must not end in a report of files printed.
TEST(nodalTables, unwritableFolderEndsTheRun) {
    commandCase c(resultsFolder{});
    // A plain file named processed makes creating any table under it fail with ENOTDIR.
    writeText(c.file("processed"), "a file where the folder belongs");
    const runResult result = c.run({"-p", "-var", "1"});
    EXPECT_EQ(result.exitCode, 1);
    // The variable list is already printed when the failure occurs; the run ends with exit code 1
    // and no "Printed" line.
    EXPECT_EQ(result.output, "Printing variables: \n\ttension\n\tsPlot\nFATAL ERROR: Could not write " +
                                 c.file("processed/cable1_tension.dat") + ": Not a directory\n");
}

}  // namespace
}  // namespace kelva
