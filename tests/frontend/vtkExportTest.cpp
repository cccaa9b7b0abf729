// -vtk end to end: the files written for every cable and output time, their
// exact layout, and the points and tensions of straight strained cables.
#include <gtest/gtest.h>

#include <array>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "support/commandCase.h"

namespace kelva {
namespace {

using namespace test;

struct vtkFile {
    std::vector<std::vector<double>> points;  // x, y, z per point
    std::vector<double> tensions;
};

vtkFile readVTK(const std::string& path) {
    const std::vector<std::string> lines = readLines(path);
    vtkFile f;
    std::size_t i = 0;
    while (i < lines.size() && lines[i].rfind(" POINTS ", 0) != 0) ++i;
    for (++i; i < lines.size() && lines[i].rfind("LINES", 0) != 0; ++i) f.points.push_back(numbersOf(lines[i]));
    while (i < lines.size() && lines[i] != "LOOKUP_TABLE default") ++i;
    for (++i; i < lines.size(); ++i) f.tensions.push_back(numbersOf(lines[i]).at(0));
    return f;
}

std::vector<std::string> filesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(vtkExport, oneFilePerCableAndTimeWithTheIndexTable) {
    resultsFolder f;
    f.cables = {cableNamed("cable1", std::vector<storedElement>(2)), cableNamed("cable2", {storedElement{}})};
    commandCase c(f);
    for (int run = 0; run < 2; ++run) {  // a second run overwrites the same indices
        const runResult result = c.run({"-vtk"});
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_EQ(result.output, "Printed 3 VTK files of all cables in folder " + c.dir.str() + "/VTK\n");
        EXPECT_EQ(filesIn(c.file("VTK")),
                  (std::vector<std::string>{"cable1.vtk.0", "cable1.vtk.1", "cable1.vtk.2", "cable1.vtk.series",
                                            "cable2.vtk.0", "cable2.vtk.1", "cable2.vtk.2", "cable2.vtk.series",
                                            "timeOfIndex.txt"}));
        EXPECT_EQ(readText(c.file("VTK/timeOfIndex.txt")), "time\tindex\n0\t0\n1\t1\n2\t2\n");
    }
}

TEST(vtkExport, writesTheExpectedFileForAStraightCable) {
    resultsFolder f;
    f.times = {0.0};
    f.cables[0].mesh = {storedElement{1, 0, 0}};  // three points: both ends and the middle
    f.modal = strainPerRecord(f, {0.01});
    commandCase c(f);
    ASSERT_EQ(c.run({"-vtk"}).exitCode, 0);
    EXPECT_EQ(readText(c.file("VTK/cable1.vtk.0")),
              readText(std::string(KELVA_SOURCE_DIR) + "/tests/frontend/straightCable.vtk.golden"));
}

class vtkLineTest : public ::testing::TestWithParam<int> {};

// In every dimension the points are written as x, y, z with the model's
// vertical last, lie on the line at (1 + eps) times their arc length, and
// carry the tension EA * eps.
TEST_P(vtkLineTest, pointsLieOnTheStrainedLineAndCarryItsTension) {
    const int dim = GetParam();
    const double strain = 0.01;
    resultsFolder f;
    f.dim = dim;
    f.times = {0.0};
    f.cables[0].mesh = std::vector<storedElement>(2, storedElement{3, 0, 0});
    f.modal = strainPerRecord(f, {strain});
    commandCase c(f);
    ASSERT_EQ(c.run({"-vtk"}).exitCode, 0);

    const vtkFile vtk = readVTK(c.file("VTK/cable1.vtk.0"));
    ASSERT_EQ(vtk.points.size(), 10u);  // two cubics: 8 modes + one added point per element
    // Arc length of the five Gauss-Lobatto points of each of the two elements of length 50.
    const double inner = 25.0 * std::sqrt(3.0 / 7.0);
    const std::vector<double> s = {0, 25 - inner, 25, 25 + inner, 50, 50, 75 - inner, 75, 75 + inner, 100};
    const straightLine line = lineIn(dim, strain);
    for (std::size_t j = 0; j < vtk.points.size(); ++j) {
        const std::vector<double>& p = vtk.points[j];
        ASSERT_EQ(p.size(), 3u);
        const std::vector<double> model = dim == 3 ? p : std::vector<double>{p[0], p[2]};
        for (int d = 0; d < dim; ++d)
            EXPECT_NEAR(model[d], line.origin[d] + (1 + strain) * s[j] * line.direction[d], 1e-3) << j;
        // y is written as 0 below three dimensions, and z too in one dimension.
        EXPECT_EQ(p[1] == 0.0, dim < 3) << j;
        if (dim == 1) {
            EXPECT_EQ(p[2], 0.0) << j;
        }
    }
    if (dim == 2) {
        EXPECT_EQ(readLines(c.file("VTK/cable1.vtk.0")).at(5), "\t10\t0\t-5");
    }
    ASSERT_EQ(vtk.tensions.size(), 10u);
    for (double t : vtk.tensions) EXPECT_NEAR(t, cableEA * strain, 1e-6 * cableEA * strain);
}

INSTANTIATE_TEST_SUITE_P(dimensions, vtkLineTest, ::testing::Values(1, 2, 3),
                         [](const ::testing::TestParamInfo<int>& info) { return "dim" + std::to_string(info.param); });

TEST(vtkExport, onePointCableHasNoSegments) {
    resultsFolder f;
    f.times = {0.0};
    f.qPointsAdded = 1;
    f.cables[0].mesh = {storedElement{0, 0, 0}};
    commandCase c(f);
    ASSERT_EQ(c.run({"-vtk"}).exitCode, 0);
    const std::string text = readText(c.file("VTK/cable1.vtk.0"));
    EXPECT_NE(text.find(" POINTS 1 FLOAT\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nLINES 0\t0\nPOINT_DATA 1\n"), std::string::npos) << text;
}

// The index follows the order of output; a time that is not stored is
// written from the nearest record under the time asked for.
TEST(vtkExport, listedTimesKeepTheirOrderAndUseTheNearestRecord) {
    resultsFolder f;
    f.times = {0.0, 0.5, 1.0};
    f.modal = strainPerRecord(f, {0.01, 0.02, 0.03});
    commandCase c(f);
    const runResult result = c.run({"-vtk", "-times", "(0.5,0.1)"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.output,
              "WARNING: Time t=0.1 was not found in file during extractValues. Values were extracted from best "
              "matching time with error: 0.1\n"
              "Printed 2 VTK files of all cables in folder " + c.dir.str() + "/VTK\n");
    EXPECT_EQ(readText(c.file("VTK/timeOfIndex.txt")), "time\tindex\n0.5\t0\n0.1\t1\n");
    EXPECT_NEAR(readVTK(c.file("VTK/cable1.vtk.0")).tensions.at(0), 20000.0, 0.01);
    EXPECT_NEAR(readVTK(c.file("VTK/cable1.vtk.1")).tensions.at(0), 10000.0, 0.01);
    EXPECT_FALSE(std::filesystem::exists(c.file("VTK/cable1.vtk.2")));
}

// Output that cannot be written must not end in a report of files printed.
TEST(vtkExport, unwritableOutputEndsTheRun) {
    const std::vector<std::array<std::string, 3>> blockers = {
        {"VTK", "VTK/timeOfIndex.txt", "Not a directory"}, {"VTK/cable1.vtk.1", "VTK/cable1.vtk.1", "Is a directory"}};
    for (const auto& [blocker, failing, reason] : blockers) {
        commandCase c(resultsFolder{});
        std::filesystem::create_directories(c.file(blocker));  // a folder where a file belongs
        if (blocker == "VTK") {
            std::filesystem::remove(c.file(blocker));
            writeText(c.file(blocker), "a file where the folder belongs");
        }
        const runResult result = c.run({"-vtk"});
        EXPECT_EQ(result.exitCode, 1) << blocker;
        EXPECT_EQ(result.output, "FATAL ERROR: Could not write " + c.file(failing) + ": " + reason + "\n") << blocker;
    }
}

}  // namespace
}  // namespace kelva
