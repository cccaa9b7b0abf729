/*
 * Checks the test writer that generates result folders: the sizes and layout of binary records,
 * the text format, reading files back through the reader, the setup it writes for several cables,
 * its check of callback sizes, and the modal values it gives a straight line. The fixture stores
 * three times and one rigid body in a temporary folder. Each test changes the layout before
 * calling writeResults.
 */
#include "support/resultsWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "input/reader.h"
#include "support/testSupport.h"

namespace kelva {
namespace {

namespace fs = std::filesystem;
using test::readText;
using test::tempFolder;

class ResultsWriter : public testing::Test {
protected:
    void SetUp() override {
        m_f.folder = m_folder.str();
        m_f.times = {0.0, 0.5, 1.0};
        m_f.bodies = {test::storedBody{}};
    }
    // Size in bytes of a file in the fixture's folder.
    std::uintmax_t size(const std::string& file) const { return fs::file_size(m_folder.file(file)); }

    tempFolder m_folder;
    test::resultsFolder m_f;
};

TEST_F(ResultsWriter, BinaryFilesHoldWholeRecordsOfTheLayoutSizes) {
    m_f.dim = 2;
    m_f.qPointsAdded = 3;
    m_f.cables[0].mesh = {{4, 0, 0}, {2, 1, 0}, {2, 1, 1}};  // 11 modes, 17 points
    test::writeResults(m_f);

    // Each binary modal record is a time followed by 4 × dim × modes values: 3 records × 8 bytes ×
    // (1 + 4 × 2 × 11) = 2136 bytes. Derived files hold 2 × 17 or 17 point values after the time.
    EXPECT_EQ(size("cable1.dat"), 3u * 8 * (1 + 4 * 2 * 11));
    for (const auto& s : test::derivedSuffixes())
        EXPECT_EQ(size("cable1" + s + ".dat"), 3u * 8 * (test::isVectorQuantity(s) ? 1 + 2 * 17 : 1 + 17)) << s;
    EXPECT_EQ(size("rigidBody1.dat"), 3u * 8 * 14);
    EXPECT_EQ(readText(m_folder.file("time.dat")), "0\n0.5\n1\n");
    // Without meshLinePerRecord, the mesh file has a single line for all three records.
    EXPECT_EQ(readText(m_folder.file("cable1_mesh.dat")), "0\t3\t11\t50\t4\t0\t0\t2\t1\t0\t2\t1\t1\n");

    const auto body = test::readBinaryFile(m_folder.file("rigidBody1.dat"));
    EXPECT_EQ(body[2 * 14], 1.0);  // record 3 starts at byte 2 * 14 * 8 with its time
    EXPECT_EQ(body[2 * 14 + 13], test::recordTag(3, 12));
}

// Values are printed to 16 significant digits, so 1/3 and -1e-20 appear as shown. The one-element
// mesh takes 8 values a record, the size the callback must return. Records count from 1, so the
// first record's first value is 0.1.
TEST_F(ResultsWriter, TextRecordsAreTabSeparatedLinesAtFullPrecision) {
    m_f.binary = false;
    m_f.dim = 1;
    m_f.times = {0.0, 1.0 / 3.0};
    m_f.cables[0].mesh = {{1, 0, 0}};
    m_f.modal = [](int, int record, double) {
        std::vector<double> v(8, 0.0);
        v[0] = record * 0.1;
        v[7] = -1e-20;
        return v;
    };
    test::writeResults(m_f);

    EXPECT_EQ(test::readLines(m_folder.file("cable1.dat")),
              (std::vector<std::string>{"0\t0.1\t0\t0\t0\t0\t0\t0\t-9.999999999999999e-21",
                                        "0.3333333333333333\t0.2\t0\t0\t0\t0\t0\t0\t-9.999999999999999e-21"}));
    EXPECT_EQ(test::readLines(m_folder.file("cable1_strain.dat"))[1], "0.3333333333333333\t2000\t2001\t2002");
    EXPECT_EQ(size("rigidBody1.dat"), 2u * 8 * 14);  // bodies are always binary
}

TEST_F(ResultsWriter, RecordsReadBackThroughTheReaderHelpers) {
    m_f.binary = false;
    m_f.cables[0].meshLinePerRecord = true;
    test::writeResults(m_f);

    // A reader built on the folder reads the setup the writer produced; text output leaves
    // binaryOutput false.
    reader r(m_f.folder);
    EXPECT_FALSE(reader::binaryOutput);
    EXPECT_EQ(reader::read(r.m_input, "cable1.mesh.N", 0), 4);
    EXPECT_EQ(reader::read(r.m_input, "cableType1.materialModel.EA", 0.0), 1e6);

    std::fstream mesh;
    const std::string line = r.openFile(mesh, "cable1_mesh", 'a', 2);
    // Cut at the tab after the fourth field: for "0.5\t4\t20\t25\t...", find('\t', 9) gives index
    // 11.
    EXPECT_EQ(line.substr(0, line.find('\t', 9)), "0.5\t4\t20\t25");
    int modes = 0;
    // openFile left the stream at its end, yet readMeshSize sums the first three lines: 3 × 4
    // elements and 3 × 20 modes.
    EXPECT_EQ(reader::readMeshSize(mesh, 3, modes), 12);
    EXPECT_EQ(modes, 60);

    std::fstream modal;
    r.openFile(modal, "cable1", 'a', 3);
    // openFile leaves the stream at its end, so it is rewound before skipping two lines to reach
    // record 3.
    modal.seekg(0);
    ASSERT_TRUE(reader::skipForward(modal, 2));
    double t = 0, first = 0;
    modal >> t >> first;
    EXPECT_EQ(t, 1.0);
    EXPECT_EQ(first, test::recordTag(3, 0));
}

TEST_F(ResultsWriter, ComposedCaseNamesEveryCableTypeAndBodyOnce) {
    test::storedCable second;
    second.name = "cableObject12";
    // The second cable's files are named cable12, after its object name.
    m_f.cables.push_back(second);  // same type number as the first
    m_f.vertexLocations = {1, 0, 0, -100, 2, 50, 0, -10};
    m_f.extraKeys = "bc1.vertex = 1\n";
    test::writeResults(m_f);

    EXPECT_TRUE(fs::exists(m_folder.file("cable12.dat")));
    EXPECT_TRUE(fs::exists(m_folder.file("cable12_mesh.dat")));
    reader r(m_f.folder);
    EXPECT_TRUE(reader::binaryOutput);
    EXPECT_EQ(r.getKeys("cableObject"), std::vector<std::string>{"cableObject12"});
    EXPECT_EQ(r.getKeys("rigidBody"), std::vector<std::string>{"rigidBody1"});
    std::vector<double> vertices;
    ASSERT_TRUE(reader::read(r.m_input, "vertexLocations", vertices));
    EXPECT_EQ(vertices, m_f.vertexLocations);
    EXPECT_EQ(reader::read(r.m_input, "bc1.vertex", 0), 1);
    const std::string text = readText(m_folder.file("setup.txt"));
    // find equals rfind only when the key appears at most once.
    EXPECT_EQ(text.find("cableType1.gamma0"), text.rfind("cableType1.gamma0"));
}

TEST_F(ResultsWriter, CallbackOfTheWrongSizeIsRejected) {
    m_f.modal = [](int, int, double) { return std::vector<double>(3, 0.0); };
    // A callback giving 3 values does not match the layout's record size, so writeResults throws.
    EXPECT_THROW(test::writeResults(m_f), std::invalid_argument);
}

// Legendre modes: the value at the element ends is c0 - c1 and c0 + c1.
TEST(StraightLines, ModesDescribeTheStretchedLineAcrossMixedLevels) {
    test::resultsFolder f;
    f.dim = 2;
    f.cables[0].length = 80.0;
    f.cables[0].mesh = {{4, 1, 0}, {4, 1, 1}, {3, 0, 0}};  // lengths 20, 20, 40
    test::straightLine line{{1.0, -50.0}, {0.6, 0.8}, 0.01, {2.0, 3.0}, 10.0};
    // Values of record 1 at time 0 for one line. Lengths 20, 20, 40 sum to 80, and offsets 0, 5,
    // 10 within 14 modes give the elements 5, 5 and 4 modes.
    const auto values = test::straightLines(f, {line})(0, 1, 0.0);

    const int nModes = f.cables[0].nModes();
    ASSERT_EQ(nModes, 14);
    ASSERT_EQ(values.size(), 4u * 2 * 14);
    const std::vector<int> offsets = {0, 5, 10};
    const std::vector<double> sEnds = {0.0, 20.0, 40.0, 80.0};
    // Values hold blocks of 14 per component: r in blocks 0-1, q in 2-3, v in 4-5, and the tangent
    // rate in the last two. For d=0 and element 1, the ends at s=20 and 40 give (1 + 1.01 × 0.6 ×
    // 20) / 10 = 1.312 and (1 + 1.01 × 0.6 × 40) / 10 = 2.524.
    for (int d = 0; d < 2; ++d) {
        for (int e = 0; e < 3; ++e) {
            const double* r = &values[d * nModes + offsets[e]];
            const double* q = &values[(2 + d) * nModes + offsets[e]];
            const double* v = &values[(4 + d) * nModes + offsets[e]];
            EXPECT_NEAR(r[0] - r[1], (line.origin[d] + 1.01 * line.direction[d] * sEnds[e]) / 10.0, 1e-12);
            EXPECT_NEAR(r[0] + r[1], (line.origin[d] + 1.01 * line.direction[d] * sEnds[e + 1]) / 10.0, 1e-12);
            EXPECT_DOUBLE_EQ(q[0], 1.01 * line.direction[d]);
            EXPECT_EQ(v[0], line.momentum[d]);
            // Position is linear along each element and q is constant, so the higher modes of r
            // and the second mode of q are zero.
            for (int m = 2; m < 4; ++m) EXPECT_EQ(r[m], 0.0);
            EXPECT_EQ(q[1], 0.0);
        }
    }
    for (std::size_t i = 6 * 14; i < values.size(); ++i) EXPECT_EQ(values[i], 0.0);  // tangent rate
}

}  // namespace
}  // namespace kelva
