/*
 * Checks what a cable's state rests on: element records, the resizable kelvaObject storage, and
 * cableState, whose sizes come from case keys read through a reader on a temporary setup.txt. A
 * cableState is built from the case, readMesh may then replace its mesh with a stored record, and
 * only fitStorage sizes the storage for whichever mesh is current. After that, readModes fills the
 * state and the tangent rate from one text record. Fatal paths run in a child process and are
 * compared with the exact printed text and exit code 1. Text record reading is checked bit for bit
 * against a plain stream-extraction model.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "cable/cableState.h"
#include "cable/element.h"
#include "cable/kelvaObject.h"
#include "input/reader.h"
#include "results/textRecordReader.h"
#include "support/caseFixture.h"
#include "support/testSupport.h"

namespace kelva {
namespace {

using test::fatalFrame;
using test::runInChild;
using test::tempFolder;
using test::writeText;

// A reader on a folder whose setup.txt holds the given case text.
struct caseFolder {
    explicit caseFolder(const std::string& text) {
        writeText(dir.file("setup.txt"), text);
        r = std::make_unique<reader>(dir.str());
    }
    tempFolder dir;
    std::unique_ptr<reader> r;
};

// Each record gives order, level and a third field. Q comes out as order plus two, and length is
// the given 100 halved once per level, so "4 3 1" gives 100 / 2^3 = 12.5. The id set at
// construction (7) is left alone.
TEST(elementTest, ReadTakesOrderAndLevelsAndKeepsId) {
    struct row {
        std::string record;
        int P, Q;
        double length;
    };
    for (const row& c : {row{"4 0 0", 4, 6, 100.0}, row{"4 3 1", 4, 6, 12.5}, row{"2 1 0", 2, 4, 50.0}}) {
        element e(7, 1, 3, 1.0);
        std::istringstream in(c.record);
        e.read(in, 100.0, 2);
        EXPECT_EQ(e.id, 7) << c.record;
        EXPECT_EQ(e.P, c.P) << c.record;
        EXPECT_EQ(e.Q, c.Q) << c.record;
        EXPECT_DOUBLE_EQ(e.length, c.length) << c.record;
    }
}

// update shrinks the visible size to 3 but keeps the capacity of 6. loadState brings back both the
// saved size and the saved values, so the write to element 0 made after saving is undone.
TEST(kelvaObjectTest, UpdateRepointsWithoutResizingAndSaveLoadRestores) {
    kelvaObject o(6);
    EXPECT_EQ(o.capacity(), 6);
    for (int i = 0; i < 6; ++i) o.state()[i] = i + 1.0;
    o.saveState();
    o.update(3);
    EXPECT_EQ(o.size(), 3);
    EXPECT_EQ(o.capacity(), 6);
    o.state()[0] = -1.0;
    o.loadState();
    EXPECT_EQ(o.size(), 6);
    EXPECT_EQ(o.state()[0], 1.0);
    EXPECT_EQ(o.state()[5], 6.0);
}

// Copy construction and copy assignment each get their own buffer, so writes through b and c leave
// a's value 5 untouched.
TEST(kelvaObjectTest, CopyPointsAtItsOwnStorage) {
    kelvaObject a(4);
    a.state()[2] = 5.0;
    kelvaObject b(a);
    kelvaObject c;
    c = a;
    b.state()[2] = 7.0;
    c.state()[2] = 9.0;
    EXPECT_EQ(a.state()[2], 5.0);
    EXPECT_EQ(b.state()[2], 7.0);
    EXPECT_EQ(c.state()[2], 9.0);
}

// reserve sets the size to what is asked but only raises the capacity: after reserve(10),
// reserve(2) reports size 2 and capacity 10.
TEST(kelvaObjectTest, ReserveGrowsAndNeverShrinks) {
    kelvaObject o(4);
    o.reserve(10);
    EXPECT_EQ(o.size(), 10);
    EXPECT_EQ(o.capacity(), 10);
    o.state()[9] = 1.0;
    o.reserve(2);
    EXPECT_EQ(o.size(), 2);
    EXPECT_EQ(o.capacity(), 10);
}

// mesh.N wins over N when both are given, and a missing count falls back to one element with a
// warning. Any order other than 4 prints the apology, with mesh.P taking precedence over P, so P =
// 6 with mesh.P = 4 is silent. Every element still gets P 4, Q 6, five modes and an equal share of
// the length 100.
TEST(cableStateTest, CreationMessagesAndSizes) {
    struct row {
        std::string keys;
        std::string output;
        int nElements;
    };
    const std::string warning =
        "Warning no input to number of elements for cable: line1.\nWill use a single element. Specify:  line1.mesh.N = "
        "<int>\n";
    const std::string sorry =
        "We're sorry, but polynomial order cannot be changed in this version. P=4 is always used instead.\n";
    const std::vector<row> rows = {
        {"", warning, 1},
        {"line1.N = 3\n", "", 3},
        {"line1.mesh.N = 2\nline1.N = 3\n", "", 2},
        {"line1.mesh.N = 2\nline1.P = 3\n", sorry, 2},
        {"line1.mesh.N = 2\nline1.P = 6\nline1.mesh.P = 4\n", "", 2},
        {"line1.mesh.N = 2\nline1.mesh.P = 5\n", sorry, 2},
    };
    for (const row& c : rows) {
        caseFolder f(c.keys);
        testing::internal::CaptureStdout();
        cableState s(*f.r, "line1", 100.0, 2);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.output) << c.keys;
        EXPECT_EQ(s.nElements(), c.nElements) << c.keys;
        EXPECT_EQ(s.nModes(), 5 * c.nElements) << c.keys;
        ASSERT_EQ(static_cast<int>(s.mesh().size()), c.nElements);
        for (int i = 0; i < c.nElements; ++i) {
            EXPECT_EQ(s.mesh()[i].id, i);
            EXPECT_EQ(s.mesh()[i].P, 4);
            EXPECT_EQ(s.mesh()[i].Q, 6);
            EXPECT_DOUBLE_EQ(s.mesh()[i].length, 100.0 / c.nElements);
        }
    }
}

// Ten elements of order 4 give 50 modes and 60 quadrature points. With two components one field is
// 2 x 50 = 100 values, and the whole state is three times that.
TEST(cableStateTest, SizesInTwoDimensions) {
    caseFolder f("dimensionNumber = 2\nc.mesh.N = 10\n");
    cableState s(*f.r, "c", 50.0, 2);
    s.fitStorage();
    EXPECT_EQ(s.dim(), 2);
    EXPECT_EQ(s.nModes(), 50);
    EXPECT_EQ(s.nQ(), 60);
    EXPECT_EQ(s.size(), 300);  // 3 * 2 dimensions * 50 modes
    EXPECT_EQ(s.fieldSize(), 100);
    EXPECT_EQ(s.creationOrder(), 4);
    EXPECT_EQ(s.creationElements(), 10);
}

// The count must lie in 1..100000 whether it came from mesh.N or N, and the message names
// whichever key supplied it and quotes the value found, even one as large as 2000000000.
TEST(cableStateTest, ElementCountOutsideItsRangeIsFatalNamingTheKey) {
    struct countCase {
        std::string keys;
        std::string message;
    };
    const std::string range = " (the number of elements of cable c) must be between 1 and 100000. Found ";
    const std::vector<countCase> cases = {
        {"c.mesh.N = 0\n", "The input c.mesh.N" + range + "0."},
        {"c.mesh.N = -2\n", "The input c.mesh.N" + range + "-2."},
        {"c.mesh.N = 100001\n", "The input c.mesh.N" + range + "100001."},
        {"c.mesh.N = 2000000000\n", "The input c.mesh.N" + range + "2000000000."},
        {"c.N = -1\n", "The input c.N" + range + "-1."},
    };
    for (const countCase& row : cases) {
        SCOPED_TRACE(row.keys);
        caseFolder f(row.keys);
        // Construction exits the process on these inputs, so it runs in a child whose exit code
        // and output are collected.
        const auto result = runInChild([&] { cableState s(*f.r, "c", 50.0, 2); });
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.output, fatalFrame(row.message));
    }
}

// Lengths follow each element's level from the stored length 100, giving 100, 50 and 25, and
// quadrature points add up to 6 + 5 + 4 = 15. The case's five elements give way to the three
// stored, and each element's third field becomes its localLevel.
TEST(cableStateTest, ReadMeshResizesKeepingLeadingElements) {
    caseFolder f("c.mesh.N = 5\n");
    cableState s(*f.r, "c", 100.0, 2);
    // time, 3 elements, 12 modes, length 100; orders 4, 3, 2 at levels 0, 1, 2
    EXPECT_EQ(s.readMesh("0.5\t3\t12\t100\t4 0 0\t3 1 0\t2 2 1", 2), 0.5);
    ASSERT_EQ(s.mesh().size(), 3u);
    const int P[3] = {4, 3, 2};
    const double h[3] = {100.0, 50.0, 25.0};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(s.mesh()[i].id, i);
        EXPECT_EQ(s.mesh()[i].P, P[i]);
        EXPECT_EQ(s.mesh()[i].Q, P[i] + 2);
        EXPECT_EQ(s.mesh()[i].length, h[i]);
    }
    EXPECT_EQ(s.mesh()[2].localLevel, 1);
    EXPECT_EQ(s.nElements(), 3);
    EXPECT_EQ(s.nModes(), 12);
    EXPECT_EQ(s.nQ(), 15);
    s.fitStorage();
    // With three components the state is 3 x 3 x 12 = 108 values and one field is 3 x 12 = 36.
    EXPECT_EQ(s.size(), 3 * 3 * 12);
    EXPECT_EQ(s.fieldSize(), 36);
}

// An empty record leaves the case mesh of two elements in place and does not put the stream into a
// failed state.
TEST(cableStateTest, EmptyMeshLineKeepsTheMesh) {
    caseFolder f("c.mesh.N = 2\n");
    cableState s(*f.r, "c", 100.0, 2);
    std::istringstream empty("");
    s.readMesh(empty, 2);
    EXPECT_EQ(s.nElements(), 2);
    EXPECT_EQ(s.nModes(), 10);
    EXPECT_TRUE(empty.good());
}

// One element of order 4 gives 3 x 3 x 5 = 45 values. A stored mesh of three such elements needs
// 135, so fitStorage has to grow the storage.
TEST(cableStateTest, LargerStoredMeshGrowsTheStorage) {
    caseFolder f("c.mesh.N = 1\nprint.format = ascii\n");
    cableState s(*f.r, "c", 100.0, 2);
    s.fitStorage();
    ASSERT_EQ(s.capacity(), 45);
    s.readMesh("0 3 15 10 4 0 0 4 0 0 4 0 0", 2);
    s.fitStorage();
    EXPECT_GE(s.capacity(), 3 * 3 * 15);
    // One text record: time, 135 state values, 45 tangent rate values.
    std::ostringstream record;
    record << 2.5;
    for (int i = 0; i < 180; ++i) record << '\t' << i;
    std::istringstream in(record.str() + "\n");
    EXPECT_EQ(s.readModes(in), 2.5);
    // The first 135 numbers after the time fill the state and the next 45 fill the tangent rate,
    // so tangentRate()[0] holds 135.
    EXPECT_EQ(s.state()[134], 134.0);
    EXPECT_EQ(s.tangentRate()[0], 135.0);
    EXPECT_EQ(s.tangentRate()[44], 179.0);
}

// The case's element count only says how large a mesh may come: storage is
// made for the mesh actually used, the stored one when there is one.
TEST(cableStateTest, StorageFollowsTheStoredMeshNotTheCase) {
    // 100000 elements would mean 500000 modes, yet neither construction nor readMesh allocates.
    // After fitStorage, only the 90 values of the two stored elements are held, well under 8000
    // bytes.
    caseFolder f("c.mesh.N = 100000\n");
    cableState s(*f.r, "c", 100.0, 30);
    EXPECT_EQ(s.capacity(), 0);
    EXPECT_EQ(s.nModes(), 500000);
    s.readMesh("0 2 10 50 4 0 0 4 0 0", 30);
    EXPECT_EQ(s.capacity(), 0);
    s.fitStorage();
    EXPECT_EQ(s.capacity(), 3 * 3 * 10);
    EXPECT_LT(s.storageBytes(), 8000u);
    EXPECT_TRUE(s.meshStored());
}

// What reading one text modal record left: the time, the bits of every state
// and tangent rate value (each preset to a marker), and the outcome.
struct textRecordResult {
    // Values are kept as bit patterns so the comparison tells -0 from 0, matches NaN, which never
    // equals itself, and spots the unread marker.
    std::uint64_t time;
    std::vector<std::uint64_t> values;
    recordRead outcome;
    bool operator==(const textRecordResult&) const = default;
};

// Marker written before each read; any slot still holding it was not filled by the record.
constexpr double unread = -7.25;

// The record read as text records were read by stream extraction: one line,
// its numbers taken one after the other until one fails, and the line whole
// when one more number cannot be taken.
textRecordResult readByStream(const std::string& content, int count) {
    // Only the first line is parsed. A failing extraction stops the loop and leaves the later
    // slots at the marker.
    std::istringstream file(content);
    std::string line;
    const bool gotLine = static_cast<bool>(std::getline(file, line));
    std::istringstream in(line);
    double time = -1.0;
    std::vector<double> values(count, unread);
    in >> time;
    for (double& x : values)
        if (!(in >> x)) break;
    double extra = 0.0;
    recordRead outcome = recordRead::cutAtEnd;
    // A record is whole only when a line was read, every extraction succeeded and no further
    // number follows. Otherwise it is malformed if more of the file follows, and cut at end if
    // not. For example, "0.5" followed by another line is malformed, while "0.5" alone or with
    // just a newline is cut at end.
    if (gotLine && !in.fail() && !(in >> extra))
        outcome = recordRead::whole;
    else if (gotLine && file.peek() != std::char_traits<char>::eof())
        outcome = recordRead::malformed;
    textRecordResult r{std::bit_cast<std::uint64_t>(time), {}, outcome};
    for (double x : values) r.values.push_back(std::bit_cast<std::uint64_t>(x));
    return r;
}

textRecordResult readByState(cableState& s, const std::string& content) {
    // Both buffers are preset to the marker so that slots the reader skips show up in the
    // comparison.
    std::fill(s.state(), s.state() + s.size(), unread);
    std::fill(s.tangentRate(), s.tangentRate() + s.fieldSize(), unread);
    std::istringstream file(content);
    textRecordReader records(file);
    const double time = s.readModes(records);
    textRecordResult r{std::bit_cast<std::uint64_t>(time), {}, s.lastRecord()};
    for (int i = 0; i < s.size(); ++i) r.values.push_back(std::bit_cast<std::uint64_t>(s.state()[i]));
    for (int i = 0; i < s.fieldSize(); ++i) r.values.push_back(std::bit_cast<std::uint64_t>(s.tangentRate()[i]));
    return r;
}

// Every line a run or a hand edit may leave, with and without a line after
// it, gives the values and the record check's verdict the stream gave.
TEST(cableStateTest, TextRecordsReadAsByStreamExtraction) {
    caseFolder f("c.mesh.N = 1\nprint.format = ascii\n");
    cableState s(*f.r, "c", 100.0, 2);
    s.fitStorage();
    const int count = s.size() + s.fieldSize();  // 45 state and 15 tangent rate values
    ASSERT_EQ(count, 60);
    std::vector<std::string> values;
    std::ostringstream printed;
    printed.precision(17);
    for (int i = 0; i < count; ++i) {
        printed.str("");
        // Printed to 17 significant digits so each text maps back to one double, with alternating
        // sign and magnitudes spread over many decades.
        printed << (i % 2 ? -1.0 : 1.0) / (3.0 + i) * std::pow(10.0, i % 9 - 4);
        values.push_back(printed.str());
    }
    auto record = [&](const std::string& time, const std::vector<std::string>& v, const std::string& separator) {
        std::string line = time;
        for (const std::string& x : v) line += separator + x;
        return line;
    };
    auto with = [&](int at, const std::string& text) {
        std::vector<std::string> v = values;
        v[at] = text;
        return record("0.5", v, "\t");
    };
    std::vector<std::string> plus;
    for (const std::string& x : values) plus.push_back(x[0] == '-' ? x : "+" + x);
    const std::vector<std::string> shortOne(values.begin(), values.end() - 1);
    std::vector<std::string> longer = values;
    longer.push_back("2.5");
    // Cases cover carriage returns, leading and trailing blanks, plus signs, subnormal,
    // overflowing and underflowing numbers, inf, nan, negative zero, hexadecimal and broken
    // numbers, a long exact decimal, one value too few or too many, trailing text, a bad time,
    // blank lines and a lone time.
    const std::vector<std::string> lines = {
        record("0.5", values, "\t"), record("0.5", values, "\t") + "\r", record("0.5", values, "\t") + " \t ",
        "  " + record("+0.5", plus, "  "), record("0.5", values, " \r "), with(0, "4.9406564584124654e-324"),
        with(1, "2.2250738585072011e-308"), with(2, "-1e-999"), with(3, "1.7976931348623159e308"),
        with(4, "1e999"), with(5, "-1e999"), with(6, "inf"), with(7, "nan"), with(8, "-0"), with(9, "1e"),
        with(10, "+-1"), with(11, "0x1p3"), with(count - 1, "1.5.5"), with(count - 1, "1e5e3"),
        with(20, "0.1000000000000000055511151231257827021181583404541015625"),
        record("0.5", shortOne, "\t"), record("0.5", longer, "\t"), record("0.5", values, "\t") + "\tend",
        record("0.5", values, "\t") + "\t1e999", record("0.5", values, "\t") + "\tinf", record("nan", values, "\t"),
        record("1e", values, "\t"), "", " \r", "0.5"};
    for (const std::string& line : lines) {
        // Each line is tried with a newline after it, with a further line after it, and at end of
        // file, because the choice between malformed and cut at end depends on what follows.
        for (const std::string& after : {std::string("\n"), std::string("\n0.75\t1\n"), std::string()}) {
            const std::string content = line + after;
            EXPECT_EQ(readByState(s, content), readByStream(content, count)) << "\"" << content.substr(0, 60) << "\"";
        }
    }
    // An empty file gives no line at all, and both readers must still agree on the time, the
    // values and the outcome.
    EXPECT_EQ(readByState(s, ""), readByStream("", count));
}

// Each bad record stops the run with one FATAL ERROR line. It names record 3, the file and the
// cable from meshSource, then the reason: a non-positive element count, a negative mode count, an
// order outside 0..12, a mode count that differs from the sum of order + 1 (5 + 5 = 10, not 11),
// fewer element triples than the count, or a missing header.
TEST(cableStateTest, MeshThatDoesNotFitIsFatal) {
    struct row {
        std::string line, details;
    };
    const std::vector<row> rows = {
        {"0 -1 5 10 4 0 0", "element count -1 is not positive"},
        {"0 0 0 10", "element count 0 is not positive"},
        {"0 1 -5 10 4 0 0", "mode count -5 is negative"},
        {"0 2 10 10 4 0 0 13 0 0", "element 1 has order 13, above the highest order 12 of the basis set"},
        {"0 2 10 10 4 0 0 -1 0 0", "element 1 has the negative order -1"},
        {"0 2 11 10 4 0 0 4 0 0", "mode count 11 differs from 10, the sum of order + 1 over the elements"},
        {"0 3 15 10 4 0 0 4 0 0", "only 2 of 3 elements are given"},
        {"0 x", "the line does not start with a time, an element count, a mode count and a length"},
    };
    caseFolder f("c.mesh.N = 2\n");
    for (const row& c : rows) {
        const auto result = runInChild([&] {
            cableState s(*f.r, "c", 100.0, 2);
            s.readMesh(c.line, 2, meshSource{"c", "res/c_mesh.dat", 3, 12});
        });
        EXPECT_EQ(result.exitCode, 1) << c.line;
        EXPECT_EQ(result.output,
                  "FATAL ERROR: Mesh record 3 of res/c_mesh.dat does not match cable c (" + c.details + ")\n")
            << c.line;
    }
}

// saveState records the mesh and its sizes along with the values. After readMesh swaps in a single
// order-2 element of 3 modes, loadState restores two elements, 10 modes, 12 points, 90 state
// values and 30 tangent rate values. savedSizes lists elements, modes and points.
TEST(cableStateTest, LoadStateRestoresMeshSizesAndTangentRate) {
    caseFolder f("c.mesh.N = 2\n");
    cableState s(*f.r, "c", 100.0, 2);
    s.fitStorage();
    s.state()[3] = 4.0;
    s.tangentRate()[29] = 8.0;
    s.saveState();
    s.readMesh("0 1 3 10 2 0 0", 2);
    s.state()[3] = 0.0;
    ASSERT_EQ(s.nModes(), 3);
    s.loadState();
    EXPECT_EQ(s.nElements(), 2);
    EXPECT_EQ(s.nModes(), 10);
    EXPECT_EQ(s.nQ(), 12);
    EXPECT_EQ(s.size(), 90);  // 3 * 3 dimensions * 10 modes
    EXPECT_EQ(s.fieldSize(), 30);
    EXPECT_EQ(s.mesh()[1].length, 50.0);
    EXPECT_EQ(s.state()[3], 4.0);
    EXPECT_EQ(s.tangentRate()[29], 8.0);
    EXPECT_EQ(s.savedSizes(), (std::vector<int>{2, 10, 12}));
}

}  // namespace
}  // namespace kelva
