// The HDF5 series and its XDMF document written directly: a cable whose point
// count changes between steps, odd cable names, and a document that is
// complete after every step.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/testSupport.h"
#include "xdmf/hdf5SeriesFile.h"
#include "xdmf/xdmfDocument.h"

namespace kelva {
namespace {

using namespace test;

// Every component of every array is set to value, so a step written with its own number as value
// can be told apart from the others when read back; points, velocity and tangent hold three
// entries per point, tension and strain one.
cableFrame frameOf(const std::string& name, int n, double value) {
    cableFrame f;
    f.name = name;
    f.n = n;
    f.points.assign(3 * n, value);
    f.tension.assign(n, value);
    f.strain.assign(n, value);
    f.velocity.assign(3 * n, value);
    f.tangent.assign(3 * n, value);
    return f;
}

// Returns the extent of the dataset at path, or an empty vector when it cannot be opened, so a
// missing dataset fails the comparison instead of stopping the test.
std::vector<hsize_t> dimsOf(hid_t file, const std::string& path) {
    const h5Handle set(H5Dopen2(file, path.c_str(), H5P_DEFAULT), H5Dclose);
    if (!set.valid()) return {};
    const h5Handle space(H5Dget_space(set.id()), H5Sclose);
    std::vector<hsize_t> dims(static_cast<std::size_t>(H5Sget_simple_extent_ndims(space.id())));
    H5Sget_simple_extent_dims(space.id(), dims.data(), nullptr);
    return dims;
}

TEST(hdf5SeriesFile, pointCountMayChangeBetweenSteps) {
    tempFolder dir("kelva_h5");
    const std::string path = dir.file("cables.h5");
    hdf5SeriesFile data(path);
    xdmfDocument document(dir.file("cables.xmf"), "cables.h5");
    // Point counts 3, 5, 3: the middle step grows the cable and the last shrinks it back, and each
    // frame's values equal its step number.
    for (const auto& [step, n] : std::vector<std::pair<int, int>>{{0, 3}, {1, 5}, {2, 3}}) {
        const std::vector<cableFrame> frames = {frameOf("line", n, step)};
        data.writeStep(step, 0.5 * step, frames);
        document.addStep(step, 0.5 * step, frames);
    }
    // Both writers are closed before the file is opened again, read-only, for the checks.
    data.close();
    document.close();
    const h5Handle file(H5Fopen(path.c_str(), H5F_ACC_RDONLY, H5P_DEFAULT), H5Fclose);
    ASSERT_TRUE(file.valid());
    EXPECT_EQ(dimsOf(file.id(), "/steps/1/line/points"), (std::vector<hsize_t>{5, 3}));
    EXPECT_EQ(dimsOf(file.id(), "/steps/2/line/Strain"), (std::vector<hsize_t>{3}));
    // Polylines are kept by point count as 1 by n datasets, so the 3-point and 5-point steps each
    // have one.
    EXPECT_EQ(dimsOf(file.id(), "/polylines/3"), (std::vector<hsize_t>{1, 3}));
    EXPECT_EQ(dimsOf(file.id(), "/polylines/5"), (std::vector<hsize_t>{1, 5}));
    EXPECT_EQ(dimsOf(file.id(), "/times"), (std::vector<hsize_t>{3}));
    const std::string text = readText(dir.file("cables.xmf"));
    // The 5-point step carries that node count, and its points are referenced as a 5 by 3
    // eight-byte float array in cables.h5 under the step's path, using the file name given to the
    // document.
    EXPECT_NE(text.find("NodesPerElement=\"5\""), std::string::npos);
    EXPECT_NE(text.find("<DataItem Dimensions=\"5 3\" NumberType=\"Float\" Precision=\"8\" "
                        "Format=\"HDF\">cables.h5:/steps/1/line/points</DataItem>"),
              std::string::npos);
}

// Built with the writer's own datasetPath, so the checks follow its layout of step, cable and
// field.
std::string datasetPathOf(int step) { return hdf5SeriesFile::datasetPath("line", "Tension(N)", step); }

// Reads every element as a double whatever the dataset's rank; a failed open or read yields an
// empty vector.
std::vector<double> valuesOf(hid_t file, const std::string& path) {
    const h5Handle set(H5Dopen2(file, path.c_str(), H5P_DEFAULT), H5Dclose);
    const h5Handle space(H5Dget_space(set.id()), H5Sclose);
    if (!set.valid() || !space.valid()) return {};
    std::vector<double> values(static_cast<std::size_t>(H5Sget_simple_extent_npoints(space.id())));
    if (H5Dread(set.id(), H5T_NATIVE_DOUBLE, H5S_ALL, H5S_ALL, H5P_DEFAULT, values.data()) < 0) return {};
    return values;
}

// The writer closes and opens the file again every hundred steps (to keep
// the library's memory bounded): nothing written before or after is lost, and
// a polyline first needed after an opening is written too.
TEST(hdf5SeriesFile, keepsEveryStepAcrossReopenings) {
    tempFolder dir("kelva_h5");
    const std::string path = dir.file("cables.h5");
    hdf5SeriesFile data(path);
    // Steps 0 to 1200; the point count changes from 2 to 4 at step 700, itself a multiple of a
    // hundred.
    constexpr int steps = 1201;
    for (int step = 0; step < steps; ++step)
        data.writeStep(step, 0.5 * step, {frameOf("line", step < 700 ? 2 : 4, step)});
    data.close();
    const h5Handle file(H5Fopen(path.c_str(), H5F_ACC_RDONLY, H5P_DEFAULT), H5Fclose);
    ASSERT_TRUE(file.valid());
    const std::vector<double> times = valuesOf(file.id(), "/times");
    ASSERT_EQ(times.size(), static_cast<std::size_t>(steps));
    for (int step = 0; step < steps; ++step) EXPECT_EQ(times[step], 0.5 * step) << step;
    // Samples on either side of 500 and 700, plus the last step; each tension holds the step
    // number, two values before 700 and four from it on.
    for (const int step : {0, 499, 500, 501, 699, 700, 1000, 1200}) {
        const std::vector<double> tension = valuesOf(file.id(), datasetPathOf(step));
        EXPECT_EQ(tension, std::vector<double>(step < 700 ? 2 : 4, step)) << step;
    }
    EXPECT_EQ(dimsOf(file.id(), "/polylines/2"), (std::vector<hsize_t>{1, 2}));
    EXPECT_EQ(dimsOf(file.id(), "/polylines/4"), (std::vector<hsize_t>{1, 4}));
}

// After every step the file is the header, the steps so far and the closing tags.
TEST(xdmfDocument, isCompleteAfterEveryStep) {
    tempFolder dir("kelva_xmf");
    const std::string path = dir.file("cables.xmf");
    xdmfDocument document(path, "cables.h5");
    std::string steps;
    // Even before any step, the file is a whole document of header and closing tags.
    EXPECT_EQ(readText(path), xdmfDocument::header() + xdmfDocument::closing());
    for (int step = 0; step < 3; ++step) {
        const std::vector<cableFrame> frames = {frameOf("a", 2, 1.0), frameOf("b", 4, 1.0)};
        document.addStep(step, 0.1 * step, frames);
        // stepText builds the expected text of a step from the same inputs, so the file is
        // compared with the running concatenation.
        steps += xdmfDocument::stepText("cables.h5", step, 0.1 * step, frames);
        EXPECT_EQ(readText(path), xdmfDocument::header() + steps + xdmfDocument::closing()) << step;
    }
    // The shortest text that reads back as the same double.
    EXPECT_NE(steps.find("<Time Value=\"0.2\"/>"), std::string::npos);
    // 0.1 + 0.2 is not the double nearest 0.3, so its shortest round-trip text needs seventeen
    // digits, while 0.1 * 2 is written as 0.2.
    EXPECT_NE(xdmfDocument::stepText("x", 0, 0.1 + 0.2, {}).find("<Time Value=\"0.30000000000000004\"/>"),
              std::string::npos);
}

// linkName percent-encodes slash, space, percent and a leading dot, but keeps an inner dot;
// escaped turns the five XML special characters into entities and a tab into a question mark.
// Cables named a/b and . are then found under datasetPath.
TEST(hdf5SeriesFile, cableNamesBecomeSafeLinkAndXmlNames) {
    EXPECT_EQ(hdf5SeriesFile::linkName("cable1"), "cable1");
    EXPECT_EQ(hdf5SeriesFile::linkName("a/b c%"), "a%2Fb%20c%25");
    EXPECT_EQ(hdf5SeriesFile::linkName(".x.y"), "%2Ex.y");
    EXPECT_EQ(xdmfDocument::escaped("a<\"b\">&'\t"), "a&lt;&quot;b&quot;&gt;&amp;&apos;?");
    tempFolder dir("kelva_h5");
    hdf5SeriesFile data(dir.file("cables.h5"));
    data.writeStep(0, 0.0, {frameOf("a/b", 2, 1.0), frameOf(".", 2, 2.0)});
    data.close();
    const h5Handle file(H5Fopen(dir.file("cables.h5").c_str(), H5F_ACC_RDONLY, H5P_DEFAULT), H5Fclose);
    EXPECT_EQ(dimsOf(file.id(), hdf5SeriesFile::datasetPath("a/b", "Tension(N)", 0)), (std::vector<hsize_t>{2}));
    EXPECT_EQ(dimsOf(file.id(), hdf5SeriesFile::datasetPath(".", "Velocity", 0)), (std::vector<hsize_t>{2, 3}));
}

}  // namespace
}  // namespace kelva
