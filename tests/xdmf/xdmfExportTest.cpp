// -xdmf end to end: cables.h5 holds the values of the VTK files and of the
// -print tables of the same run for every cable and step, in 1, 2 and 3
// dimensions; cables.xmf describes them; a process that cannot start the
// writer's thread writes the same files.
#include <gtest/gtest.h>
#include <hdf5.h>

#include <string>
#include <vector>

#include "support/commandCase.h"
#include "support/addressSanitizer.h"
#include "xdmf/h5Handle.h"
#include "xdmf/hdf5SeriesFile.h"
#include "xdmf/xdmfDocument.h"

namespace kelva {
namespace {

using namespace test;

// Shape and flattened values of one dataset as read back.
struct h5Data {
    std::vector<hsize_t> dims;
    std::vector<double> values;
};

// A missing dataset adds a non-fatal failure and returns an empty shape and empty values, so the
// loops over cables and steps keep going; a failed read is reported the same way.
h5Data readDataset(hid_t file, const std::string& path) {
    h5Data d;
    const h5Handle set(H5Dopen2(file, path.c_str(), H5P_DEFAULT), H5Dclose);
    if (!set.valid()) {
        ADD_FAILURE() << "no dataset " << path;
        return d;
    }
    const h5Handle space(H5Dget_space(set.id()), H5Sclose);
    d.dims.resize(static_cast<std::size_t>(H5Sget_simple_extent_ndims(space.id())));
    H5Sget_simple_extent_dims(space.id(), d.dims.data(), nullptr);
    d.values.resize(static_cast<std::size_t>(H5Sget_simple_extent_npoints(space.id())));
    EXPECT_GE(H5Dread(set.id(), H5T_NATIVE_DOUBLE, H5S_ALL, H5S_ALL, H5P_DEFAULT, d.values.data()), 0) << path;
    return d;
}

h5Handle openFile(const std::string& path) {
    // Turns off the library's automatic error printing, so opening a missing file yields an
    // invalid handle without diagnostics in the test output.
    H5Eset_auto2(H5E_DEFAULT, nullptr, nullptr);
    return h5Handle(H5Fopen(path.c_str(), H5F_ACC_RDONLY, H5P_DEFAULT), H5Fclose);
}

// The numbers of every line of a text file after its first `skip` lines.
std::vector<std::vector<double>> rowsOf(const std::string& path, std::size_t skip = 0) {
    std::vector<std::vector<double>> rows;
    const std::vector<std::string> lines = readLines(path);
    // Each remaining line becomes the numbers it holds; a table row starts with its time.
    for (std::size_t i = skip; i < lines.size(); ++i) rows.push_back(numbersOf(lines[i]));
    return rows;
}

// Points and tensions of a VTK file of the same run.
void vtkValues(const std::string& path, std::vector<double>& points, std::vector<double>& tensions) {
    const std::vector<std::string> lines = readLines(path);
    // Skips five header lines and takes every number before the LINES line as a point coordinate.
    // It then skips to the lookup-table line and keeps the first number of each later line as a
    // tension.
    std::size_t i = 5;
    for (; i < lines.size() && lines[i].rfind("LINES", 0) != 0; ++i)
        for (double x : numbersOf(lines[i])) points.push_back(x);
    while (i < lines.size() && lines[i] != "LOOKUP_TABLE default") ++i;
    for (++i; i < lines.size(); ++i) tensions.push_back(numbersOf(lines[i]).at(0));
}

// Printed with 6 significant digits on one side, doubles on the other.
void expectSame(const std::vector<double>& printed, const std::vector<double>& stored, const std::string& what) {
    // Six significant digits stay within 5e-6 relative: stored 0.0123456789 prints as 0.0123457,
    // which is off by 2.1e-8 against an allowed 6.3e-8; the 1e-9 term covers zeros.
    ASSERT_EQ(printed.size(), stored.size()) << what;
    for (std::size_t i = 0; i < printed.size(); ++i)
        EXPECT_NEAR(stored[i], printed[i], 5e-6 * std::abs(stored[i]) + 1e-9) << what << " value " << i;
}

// dim * n component-major values of a table row (after its time) as x, y, z per point.
std::vector<double> paddedRow(const std::vector<double>& row, int dim, int n) {
    // The first entry of a row is its time, hence the offset of one.
    return cableFrame::xyz(dim, n, row.data() + 1);
}

// The parameter is the dimension of the run.
class xdmfValuesTest : public ::testing::TestWithParam<int> {};

TEST_P(xdmfValuesTest, everyCableAndStepHoldsTheValuesOfTheOtherOutputs) {
    const int dim = GetParam();
    resultsFolder f;
    f.dim = dim;
    f.times = {0.0, 0.5, 1.0};
    f.cables = {cableNamed("cable1", std::vector<storedElement>(2)), cableNamed("cable2", {storedElement{2, 0, 0}})};
    std::vector<straightLine> lines(2, lineIn(dim, 0.0));
    // Only the second line is given momentum, so only cable2 moves.
    lines[1].momentum = std::vector<double>(dim, 3.0);
    std::vector<modalRecordFn> records;
    // One record per strain, 0.01 to 0.03, each holding a straight line per cable.
    for (double strain : {0.01, 0.02, 0.03}) {
        for (straightLine& l : lines) l.strain = strain;
        records.push_back(straightLines(f, lines));
    }
    // Record numbers count from 1, so record 1 holds strain 0.01 and record 3 holds strain 0.03.
    f.modal = [records](int cable, int record, double time) { return records.at(record - 1)(cable, record, time); };
    commandCase c(f);
    // VTK files, print tables and the XDMF pair all come from one run, so each stored value can be
    // checked against the other two outputs.
    const runResult result = c.run({"-vtk", "-xdmf", "-print", "-times", "(1,0,0.5)"});
    ASSERT_EQ(result.exitCode, 0) << result.output;
    EXPECT_NE(result.output.find("Printed 3 XDMF time steps of all cables in " + c.dir.str() + "/VTK/cables.xmf\n"),
              std::string::npos)
        << result.output;

    const h5Handle file = openFile(c.file("VTK/cables.h5"));
    ASSERT_TRUE(file.valid());
    // Times are stored in the order given, 1, 0, 0.5, not sorted.
    EXPECT_EQ(readDataset(file.id(), "/times").values, (std::vector<double>{1.0, 0.0, 0.5}));
    for (const std::string cable : {"cable1", "cable2"}) {
        const std::string table = c.file("processed/" + cable + "_");
        const auto strain = rowsOf(table + "strain.dat");
        const auto velocity = rowsOf(table + "velocity.dat");
        const auto tangent = rowsOf(table + "tangent.dat");
        for (int step = 0; step < 3; ++step) {
            const std::string what = cable + " step " + std::to_string(step);
            std::vector<double> points;
            std::vector<double> tensions;
            vtkValues(c.file("VTK/" + cable + ".vtk." + std::to_string(step)), points, tensions);
            // The point count of a step is the number of tensions in its VTK file.
            const int n = static_cast<int>(tensions.size());
            const h5Data stored = readDataset(file.id(), hdf5SeriesFile::datasetPath(cable, "points", step));
            // Points are stored n by 3 in every dimension.
            EXPECT_EQ(stored.dims, (std::vector<hsize_t>{hsize_t(n), 3})) << what;
            expectSame(points, stored.values, what + " points");
            expectSame(tensions, readDataset(file.id(), hdf5SeriesFile::datasetPath(cable, "Tension(N)", step)).values,
                       what + " Tension(N)");
            const std::vector<double> s(strain[step].begin() + 1, strain[step].end());
            expectSame(s, readDataset(file.id(), hdf5SeriesFile::datasetPath(cable, "Strain", step)).values,
                       what + " Strain");
            // Velocity and tangent rows hold dim * n values, component by component; they are
            // turned into x, y, z per point to match the stored layout.
            expectSame(paddedRow(velocity[step], dim, n),
                       readDataset(file.id(), hdf5SeriesFile::datasetPath(cable, "Velocity", step)).values,
                       what + " Velocity");
            expectSame(paddedRow(tangent[step], dim, n),
                       readDataset(file.id(), hdf5SeriesFile::datasetPath(cable, "Tangent", step)).values,
                       what + " Tangent");
        }
    }
    // The moving cable moves, and the record order follows the listed times.
    EXPECT_NE(readDataset(file.id(), "/steps/0/cable2/Velocity").values.at(0), 0.0);
    // Step 0 is time 1, the third record with strain 0.03; step 1 is time 0, the first record with
    // strain 0.01.
    EXPECT_NEAR(readDataset(file.id(), "/steps/0/cable1/Strain").values.at(0), 0.03, 1e-12);
    EXPECT_NEAR(readDataset(file.id(), "/steps/1/cable1/Strain").values.at(0), 0.01, 1e-12);
}

// Runs the check for 1, 2 and 3 dimensions.
INSTANTIATE_TEST_SUITE_P(dimensions, xdmfValuesTest, ::testing::Values(1, 2, 3));

// The document names every grid and dataset of the run, in output order.
TEST(xdmfExport, documentDescribesEveryStepInOutputOrder) {
    resultsFolder f;
    f.times = {0.0, 1.0};
    f.cables = {cableNamed("cable1", std::vector<storedElement>(2)), cableNamed("cable2", {storedElement{}})};
    commandCase c(f);
    // Steps go out in the listed order, time 1 before time 0.
    ASSERT_EQ(c.run({"-xdmf", "-times", "(1,0)"}).exitCode, 0);
    const std::string text = readText(c.file("VTK/cables.xmf"));
    EXPECT_EQ(text.rfind(xdmfDocument::header(), 0), 0u);
    ASSERT_GE(text.size(), xdmfDocument::closing().size());
    EXPECT_EQ(text.substr(text.size() - xdmfDocument::closing().size()), xdmfDocument::closing());
    // Times are written in shortest form, so 1.0 appears as 1 and 0.0 as 0.
    const std::size_t first = text.find("<Time Value=\"1\"/>");
    const std::size_t second = text.find("<Time Value=\"0\"/>");
    ASSERT_NE(first, std::string::npos);
    ASSERT_NE(second, std::string::npos);
    EXPECT_LT(first, second);
    for (const std::string cable : {"cable1", "cable2"}) {
        EXPECT_NE(text.find("<Grid Name=\"" + cable + "\""), std::string::npos);
        // The '<' after the path makes the match end exactly at the Tangent dataset of step 1.
        EXPECT_NE(text.find("cables.h5:" + hdf5SeriesFile::datasetPath(cable, "Tangent", 1) + "<"), std::string::npos);
    }
}

// Every dataset the document names ("cables.h5:<path><"), in its order.
std::vector<std::string> datasetsNamed(const std::string& document) {
    std::vector<std::string> paths;
    const std::string prefix = "cables.h5:";
    // Each search resumes after the previous prefix, and each path runs up to the next '<', so
    // every reference is taken once, in document order.
    for (std::size_t at = document.find(prefix); at != std::string::npos; at = document.find(prefix, at)) {
        at += prefix.size();
        paths.push_back(document.substr(at, document.find('<', at) - at));
    }
    return paths;
}

// The steps are written on a thread of their own; where no thread can be
// started, each is written as it comes, and the files are the same.
TEST(xdmfExport, withoutASecondThreadTheFilesAreTheSame) {
#ifdef KELVA_ADDRESS_SANITIZER
    GTEST_SKIP() << "AddressSanitizer reserves far more address space than the limit allows";
#endif
    resultsFolder f;
    f.times = {0.0, 1.0, 2.0};
    f.cables = {cableNamed("cable1", std::vector<storedElement>(2)), cableNamed("cable2", {storedElement{}})};
    // Each record gets its own strain, so the three steps differ.
    f.modal = strainPerRecord(f, {0.01, 0.02, 0.03});
    commandCase threaded(f);
    // Two folders from the same description: one is run normally, the other with new threads
    // forbidden.
    commandCase alone(f);
    const std::vector<std::string> options = {"-xdmf", "-times", "(2,0,1)"};
    const runResult expected = threaded.run(options);
    ASSERT_EQ(expected.exitCode, 0) << expected.output;
    // runPrepared applies forbidNewThreads to this run, so it writes each step as it comes.
    const runResult got = runPrepared(alone.dir.str(), options, forbidNewThreads);
    ASSERT_EQ(got.exitCode, 0) << got.output;
    const std::string document = readText(threaded.file("VTK/cables.xmf"));
    EXPECT_EQ(readText(alone.file("VTK/cables.xmf")), document);
    const h5Handle before = openFile(threaded.file("VTK/cables.h5"));
    const h5Handle after = openFile(alone.file("VTK/cables.h5"));
    ASSERT_TRUE(before.valid() && after.valid());
    std::vector<std::string> paths = datasetsNamed(document);
    // Three steps, two cables and six datasets each make 36 references.
    ASSERT_EQ(paths.size(), 3u * 2u * 6u);  // steps, cables, and points, polyline and four fields
    // /times is not named by the document but is compared too.
    paths.push_back("/times");
    for (const std::string& path : paths) {
        const h5Data a = readDataset(before.id(), path);
        const h5Data b = readDataset(after.id(), path);
        EXPECT_EQ(b.dims, a.dims) << path;
        // Values must be identical, not merely close.
        EXPECT_EQ(b.values, a.values) << path;
    }
}

}  // namespace
}  // namespace kelva
