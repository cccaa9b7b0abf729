// -range end to end: the statistics tables of a cable whose strain grows
// linearly along it and is scaled by a known factor at every stored time, so
// that every minimum, maximum, mean and deviation has a closed form; their
// agreement with the VTK tensions; the order among the other commands; and
// the cases without times, with a single point and with NaN in a record.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "support/commandCase.h"

namespace kelva {
namespace {

using namespace test;

constexpr double baseStrain = 0.01;  // at the start of the cable; twice this at its end
const std::vector<double> factorOfRecord = {1.0, 3.0, 2.0, 0.5, 3.0};  // records at t = 0, 1, 2, 3, 4

modalRecordFn linearStrain(const resultsFolder& f) { return linearStrainRecords(f, baseStrain, factorOfRecord); }

resultsFolder linearCase() {
    resultsFolder f;
    f.times = {0.0, 1.0, 2.0, 3.0, 4.0};
    f.cables[0].mesh = std::vector<storedElement>(2, storedElement{3, 0, 0});
    f.modal = linearStrain(f);
    return f;
}

// Arc length of the five Gauss-Lobatto points of each of the two elements of length 50.
std::vector<double> linearCaseArcLength() {
    const double inner = 25.0 * std::sqrt(3.0 / 7.0);
    return {0, 25 - inner, 25, 25 + inner, 50, 50, 75 - inner, 75, 75 + inner, 100};
}

// Minimum, its time, mean, deviation, maximum, its time of values met in the
// given order at the given times; extremes at their first occurrence.
std::vector<double> expectedStatistics(const std::vector<double>& values, const std::vector<double>& times) {
    std::size_t low = 0, high = 0;
    double sum = 0.0;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (values[i] < values[low]) low = i;
        if (values[i] > values[high]) high = i;
        sum += values[i];
    }
    const double mean = sum / values.size();
    double squares = 0.0;
    for (double v : values) squares += (v - mean) * (v - mean);
    return {values[low], times[low], mean, std::sqrt(squares / values.size()), values[high], times[high]};
}

void expectClose(const std::vector<double>& actual, const std::vector<double>& expected, const std::string& what) {
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (std::size_t i = 0; i < actual.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], 2e-5 * std::max(1e-3, std::abs(expected[i]))) << what << " column " << i;
}

struct selectionCase {
    std::string name;
    std::vector<std::string> options;
    std::vector<double> times;  // output times in walk order
};

class rangeSelectionTest : public ::testing::TestWithParam<selectionCase> {};

// Every column of every row against its closed form, for each way of choosing
// the output times: the extremes and their times follow the factors of the
// records output, in the order they are output.
TEST_P(rangeSelectionTest, statisticsOfEveryPointHaveTheirClosedForm) {
    commandCase c(linearCase());
    std::vector<std::string> options = {"-range"};
    options.insert(options.end(), GetParam().options.begin(), GetParam().options.end());
    const runResult result = c.run(options);
    EXPECT_EQ(result.exitCode, 0);
    const std::vector<double>& times = GetParam().times;
    EXPECT_EQ(result.output, "Printed range statistics over " + std::to_string(times.size()) +
                                 " output times of all cables in folder " + c.dir.str() + "/processed\n");

    const table t = readTable(c.file("processed/cable1_range.dat"));
    ASSERT_EQ(t.header.size(), 2u);
    std::ostringstream run;
    run << "% cable1: range over " << times.size() << " output times, t = "
        << *std::min_element(times.begin(), times.end()) << " to " << *std::max_element(times.begin(), times.end())
        << " s; NaN values left out: tension 0, strain 0";
    EXPECT_EQ(t.header[0], run.str());
    const std::vector<double> s = linearCaseArcLength();
    ASSERT_EQ(t.rows.size(), s.size());
    for (std::size_t j = 0; j < s.size(); ++j) {
        std::vector<double> strains, tensions;
        for (double time : times) {
            strains.push_back(factorOfRecord.at(static_cast<std::size_t>(time)) * baseStrain *
                              (1.0 + s[j] / cableLength));
            tensions.push_back(cableEA * strains.back());
        }
        std::vector<double> expected = {s[j]};
        for (const auto& values : {tensions, strains}) {
            const std::vector<double> stats = expectedStatistics(values, times);
            expected.insert(expected.end(), stats.begin(), stats.end());
        }
        expectClose(t.rows[j], expected, "point " + std::to_string(j));
    }
}

INSTANTIATE_TEST_SUITE_P(outputTimes, rangeSelectionTest,
                         ::testing::Values(selectionCase{"allStored", {}, {0, 1, 2, 3, 4}},
                                           selectionCase{"listedBackwards", {"-times", "(4,3,2,1,0)"}, {4, 3, 2, 1, 0}},
                                           selectionCase{"fixedStep", {"-dt", "2"}, {0, 2}},
                                           selectionCase{"single", {"-times", "(2)"}, {2}}),
                         [](const auto& info) { return info.param.name; });

// -print walks on its own and keeps its line per time not stored; the
// statistics in the same run sum them up in one line.
TEST(rangeCommand, theLayoutsTablesKeepTheirLinePerTimeNotStored) {
    commandCase c(linearCase());
    const runResult result = c.run({"-print", "-range", "-times", "(2,9,7.5)"});
    EXPECT_EQ(result.exitCode, 0);
    int perTime = 0;
    for (std::size_t at = result.output.find("was not found"); at != std::string::npos;
         at = result.output.find("was not found", at + 1))
        ++perTime;
    EXPECT_EQ(perTime, 2) << result.output;
    EXPECT_NE(result.output.find("WARNING: 2 of the 3 output times asked for are not stored"), std::string::npos)
        << result.output;
}

// Times outside the stored range are reloaded from the nearest stored time;
// an extreme found there happened at that stored time, not at the time asked
// for, and one warning says so.
TEST(rangeCommand, labelsTimesWithTheStoredTimeOfTheRecordUsed) {
    commandCase c(linearCase());
    const runResult result = c.run({"-range", "-times", "(2,9,7.5)"});
    EXPECT_EQ(result.exitCode, 0);
    const std::string relabelled =
        "WARNING: 2 of the 3 output times asked for are not stored; they are labelled with the stored time of the "
        "record used (t=9 with t=4).\n";
    const std::size_t at = result.output.find(relabelled);
    EXPECT_NE(at, std::string::npos) << result.output;
    EXPECT_EQ(result.output.rfind("are labelled"), at + relabelled.find("are labelled")) << result.output;
    EXPECT_EQ(result.output.find("was not found"), std::string::npos) << "no line per time:\n" << result.output;
    const table t = readTable(c.file("processed/cable1_range.dat"));
    EXPECT_EQ(t.header.at(0), "% cable1: range over 3 output times, t = 2 to 4 s; NaN values left out: tension 0, "
                              "strain 0");
    const std::vector<double> times = {2, 4, 4};
    const std::vector<double> s = linearCaseArcLength();
    ASSERT_EQ(t.rows.size(), s.size());
    for (std::size_t j = 0; j < s.size(); ++j) {
        std::vector<double> strains;
        for (double time : times)
            strains.push_back(factorOfRecord.at(static_cast<std::size_t>(time)) * baseStrain * (1.0 + s[j] / cableLength));
        expectClose(std::vector<double>(t.rows[j].begin() + 7, t.rows[j].end()), expectedStatistics(strains, times),
                    "strain at point " + std::to_string(j));
    }
}

// At a single output time every minimum and maximum is the tension the VTK
// file of that time shows, and ends.dat repeats the first and last points.
TEST(rangeCommand, agreesWithTheVtkTensionsAndListsBothEnds) {
    commandCase c(linearCase());
    const runResult result = c.run({"-r", "-vtk", "-times", "(1)"});
    EXPECT_EQ(result.exitCode, 0);
    // -range walks the system -vtk built, so the globals are set once.
    EXPECT_EQ(result.output, "Printed 1 VTK files of all cables in folder " + c.dir.str() +
                                 "/VTK\n"
                                 "Printed range statistics over 1 output times of all cables in folder " +
                                 c.dir.str() + "/processed\n");
    const std::vector<std::string> vtk = readLines(c.file("VTK/cable1.vtk.0"));
    const table range = readTable(c.file("processed/cable1_range.dat"));
    const std::size_t n = range.rows.size();
    ASSERT_EQ(n, linearCaseArcLength().size());
    ASSERT_GE(vtk.size(), n);
    for (std::size_t j = 0; j < n; ++j) {
        const double vtkTension = numbersOf(vtk[vtk.size() - n + j]).at(0);
        EXPECT_EQ(range.rows[j][1], vtkTension) << j;
        EXPECT_EQ(range.rows[j][5], vtkTension) << j;
        EXPECT_EQ(range.rows[j][4], 0.0) << j;
    }

    const table ends = readTable(c.file("processed/ends.dat"));
    EXPECT_EQ(ends.header.at(0), "% End tension of every cable over 1 output times, t = 1 to 1 s; NaN values left out: 0");
    ASSERT_EQ(ends.rows.size(), 2u);
    const std::size_t rowOfEnd[2] = {0, n - 1};
    for (int e = 0; e < 2; ++e) {
        std::vector<double> expected = {e == 0 ? 1.0 : 2.0};  // the cable's start and end vertices
        expected.insert(expected.end(), range.rows[rowOfEnd[e]].begin(), range.rows[rowOfEnd[e]].begin() + 7);
        EXPECT_EQ(ends.rows[e], expected) << e;
    }
    const std::vector<std::string> lines = readLines(c.file("processed/ends.dat"));
    EXPECT_NE(lines.at(2).find("% cable1 start"), std::string::npos);
    EXPECT_NE(lines.at(3).find("% cable1 end"), std::string::npos);
}

// After -clean in the same call the statistics see the repaired records: the
// restart's records replace the ones it ran again.
TEST(rangeCommand, runsAfterTheCleaningOfTheSameCall) {
    resultsFolder f;
    f.binary = false;
    f.times = {0, 1, 2, 1, 2, 3};
    const std::vector<double> strainOfRecord = {0.01, 0.05, 0.07, 0.02, 0.03, 0.04};
    f.modal = strainPerRecord(f, strainOfRecord);
    commandCase c(f);
    const runResult result = c.run({"-range", "-c"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_NE(result.output.find("Cleaning files of cable : cable1"), std::string::npos) << result.output;
    EXPECT_LT(result.output.find("Cleaning files of cable"), result.output.find("Printed range statistics over 4"))
        << result.output;
    const table t = readTable(c.file("processed/cable1_range.dat"));
    ASSERT_FALSE(t.rows.empty());
    expectClose(std::vector<double>(t.rows[0].begin() + 7, t.rows[0].end()),
                expectedStatistics({0.01, 0.02, 0.03, 0.04}, {0, 1, 2, 3}), "strain after cleaning");
}

TEST(rangeCommand, noOutputTimesWritesNothingAndSaysSo) {
    resultsFolder f;
    f.times = {0.0};  // a single stored time leaves no room for a fixed step
    commandCase c(f);
    const runResult result = c.run({"-range", "-dt", "0.5"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.output, "WARNING: No output times selected, so no range statistics were written.\n");
    EXPECT_FALSE(std::filesystem::exists(c.file("processed")));
}

TEST(rangeCommand, aCableOfOnePointGivesOneRowAndBothEnds) {
    resultsFolder f;
    f.times = {0.0, 1.0};
    f.qPointsAdded = 1;
    f.cables[0].mesh = {storedElement{0, 0, 0}};
    f.modal = strainPerRecord(f, {0.01, 0.03});
    commandCase c(f);
    ASSERT_EQ(c.run({"-range"}).exitCode, 0);
    const table t = readTable(c.file("processed/cable1_range.dat"));
    ASSERT_EQ(t.rows.size(), 1u);
    expectClose(std::vector<double>(t.rows[0].begin() + 1, t.rows[0].begin() + 7),
                expectedStatistics({cableEA * 0.01, cableEA * 0.03}, {0, 1}), "tension");
    const table ends = readTable(c.file("processed/ends.dat"));
    ASSERT_EQ(ends.rows.size(), 2u);
    EXPECT_EQ(std::vector<double>(ends.rows[0].begin() + 1, ends.rows[0].end()),
              std::vector<double>(ends.rows[1].begin() + 1, ends.rows[1].end()));
    EXPECT_GT(std::filesystem::file_size(c.file("processed/cable1_range.svg")), 0u);
}

// NaN in the middle element of two records: reported once, left out of the
// statistics of that element's points and counted in both headers' lines.
TEST(rangeCommand, nanValuesAreReportedOnceLeftOutAndCounted) {
    resultsFolder f = linearCase();
    f.cables[0].mesh = std::vector<storedElement>(3, storedElement{3, 0, 0});
    const modalRecordFn linear = linearStrain(f);
    const storedCable cable = f.cables[0];
    const int dim = f.dim;
    f.modal = [=](int k, int record, double time) {
        std::vector<double> values = linear(k, record, time);
        if (record == 2 || record == 4) {
            for (int d = 0; d < dim; ++d)
                values[(dim + d) * cable.nModes() + 4] = std::numeric_limits<double>::quiet_NaN();
        }
        return values;
    };
    commandCase c(f);
    const runResult result = c.run({"-range"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.output,
              "WARNING: NaN values in the state of cable cable1 at t=1 are left out of the range statistics; the "
              "table headers count them.\n"
              "Printed range statistics over 5 output times of all cables in folder " +
                  c.dir.str() + "/processed\n");
    const table t = readTable(c.file("processed/cable1_range.dat"));
    const int pointsPerElement = 5;
    const int nanPerTime = pointsPerElement;
    EXPECT_NE(t.header.at(0).find("; NaN values left out: tension " + std::to_string(2 * nanPerTime) + ", strain " +
                                  std::to_string(2 * nanPerTime)),
              std::string::npos)
        << t.header.at(0);
    ASSERT_EQ(t.rows.size(), 15u);
    const std::vector<double> allTimes = {0, 1, 2, 3, 4};
    const std::vector<double> cleanTimes = {0, 2, 4};
    for (std::size_t j = 0; j < t.rows.size(); ++j) {
        const bool hit = j / pointsPerElement == 1;
        const std::vector<double>& times = hit ? cleanTimes : allTimes;
        std::vector<double> strains;
        for (double time : times)
            strains.push_back(factorOfRecord.at(static_cast<std::size_t>(time)) * baseStrain *
                              (1.0 + t.rows[j][0] / cableLength));
        expectClose(std::vector<double>(t.rows[j].begin() + 7, t.rows[j].end()), expectedStatistics(strains, times),
                    "strain at point " + std::to_string(j));
    }
    // The ends lie outside the element with NaN.
    EXPECT_NE(readTable(c.file("processed/ends.dat")).header.at(0).find("NaN values left out: 0"), std::string::npos);
}

}  // namespace
}  // namespace kelva
