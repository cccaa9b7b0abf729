// The <cable>.vtk.series file that lets ParaView play a cable with its real
// times: its exact text, times written as in timeOfIndex.txt, entries left out
// for times JSON cannot hold, and cable names escaped as JSON strings.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <iomanip>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "support/commandCase.h"
#include "frontend/postProcessingFunctions.h"

namespace kelva {
namespace {

using namespace test;

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

struct seriesCase {
    const char* name;
    std::string cable;
    std::vector<double> times;
    std::string entries;  // the lines between "files" : [ and ]
};

class vtkSeriesTest : public ::testing::TestWithParam<seriesCase> {};

TEST_P(vtkSeriesTest, writesParaViewsFileSeriesForm) {
    const seriesCase& k = GetParam();
    std::ostringstream out;
    out << std::setprecision(17) << std::scientific;  // a caller's settings must not leak into the times
    postProcessingFunctions::printVTKseries(out, k.cable, k.times);
    EXPECT_EQ(out.str(), "{\n  \"file-series-version\" : \"1.0\",\n  \"files\" : [\n" + k.entries + "  ]\n}\n");
}

INSTANTIATE_TEST_SUITE_P(cases, vtkSeriesTest,
                         ::testing::Values(seriesCase{"timesAsInTheIndexTable",
                                                      "cable1",
                                                      {0.0, 0.1, 1e-5, 1234567.0, -0.25},
                                                      "    { \"name\" : \"cable1.vtk.0\", \"time\" : 0 },\n"
                                                      "    { \"name\" : \"cable1.vtk.1\", \"time\" : 0.1 },\n"
                                                      "    { \"name\" : \"cable1.vtk.2\", \"time\" : 1e-05 },\n"
                                                      "    { \"name\" : \"cable1.vtk.3\", \"time\" : 1.23457e+06 },\n"
                                                      "    { \"name\" : \"cable1.vtk.4\", \"time\" : -0.25 }\n"},
                                           seriesCase{"nonFiniteTimesLeftOutIndicesKept",
                                                      "line",
                                                      {nan, 2.0, inf, 3.0, -inf},
                                                      "    { \"name\" : \"line.vtk.1\", \"time\" : 2 },\n"
                                                      "    { \"name\" : \"line.vtk.3\", \"time\" : 3 }\n"},
                                           seriesCase{"noOutputs", "cable1", {}, ""},
                                           seriesCase{
                                               "namesEscaped",
                                               "a\"b\\c\td",
                                               {0.5},
                                               "    { \"name\" : \"a\\\"b\\\\c\\u0009d.vtk.0\", \"time\" : 0.5 }\n"}),
                         [](const ::testing::TestParamInfo<seriesCase>& info) { return std::string(info.param.name); });

// One series per cable beside its numbered files, for the walk's times.
TEST(vtkSeries, vtkCommandWritesOneSeriesPerCable) {
    resultsFolder f;
    f.times = {0.0, 0.5, 1.0};
    f.cables = {cableNamed("cable1", std::vector<storedElement>(2)), cableNamed("cable2", {storedElement{}})};
    commandCase c(f);
    ASSERT_EQ(c.run({"-vtk", "-times", "(1,0.25)"}).exitCode, 0);
    EXPECT_EQ(readLines(c.file("VTK/timeOfIndex.txt")), (std::vector<std::string>{"time\tindex", "1\t0", "0.25\t1"}));
    for (const std::string cable : {"cable1", "cable2"}) {
        std::ostringstream expected;
        postProcessingFunctions::printVTKseries(expected, cable, {1.0, 0.25});
        EXPECT_EQ(readText(c.file("VTK/" + cable + ".vtk.series")), expected.str()) << cable;
    }
}

// A shorter run into the VTK folder of a longer one: the numbered files left
// from before are named in a warning and kept; the series lists this run's.
TEST(vtkSeries, filesOfAnEarlierLongerRunAreReportedAndKept) {
    resultsFolder f;
    f.times = {0.0, 0.5, 1.0, 1.5};
    f.cables = {cableNamed("cable1", {storedElement{}}), cableNamed("cable2", {storedElement{}})};
    commandCase c(f);
    ASSERT_EQ(c.run({"-vtk"}).exitCode, 0);
    writeText(c.file("VTK/cable1.vtk.2x"), "not a numbered file\n");
    const runResult result = c.run({"-vtk", "-times", "(1)"});
    EXPECT_EQ(result.exitCode, 0);
    std::string expected;
    for (const std::string cable : {"cable1", "cable2"}) {
        expected += "WARNING: " + c.dir.str() + "/VTK holds 3 numbered files of cable " + cable +
                    " that are not from this run (index 1 or higher, left by an earlier run); " + cable +
                    ".vtk.series lists the 1 files of this run only.\n";
        std::ostringstream series;
        postProcessingFunctions::printVTKseries(series, cable, {1.0});
        EXPECT_EQ(readText(c.file("VTK/" + cable + ".vtk.series")), series.str()) << cable;
        for (int i = 0; i < 4; ++i) EXPECT_TRUE(std::filesystem::exists(c.file("VTK/" + cable + ".vtk." + std::to_string(i))));
    }
    EXPECT_EQ(result.output, expected + "Printed 1 VTK files of all cables in folder " + c.dir.str() + "/VTK\n");
    // The same run again over its own files says nothing new.
    EXPECT_EQ(c.run({"-vtk"}).output, "Printed 4 VTK files of all cables in folder " + c.dir.str() + "/VTK\n");
}

}  // namespace
}  // namespace kelva
