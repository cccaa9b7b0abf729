/*
 * Checks the reader's helpers that locate records in stored results: finding the line of a time,
 * skipping lines, summing element and mode counts from a mesh file, reading binary doubles at a
 * computed offset and spotting repeated times. It then checks the methods that open result files,
 * using a reader built on a temporary folder. The stream helpers get in-memory streams, so each
 * case states its file inline. Warnings go to standard output and are captured and compared
 * character for character. Paths that end the run go through runInChild, so the parent can check
 * the exit code and the printed message.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "input/reader.h"
#include "support/resultsWriter.h"
#include "support/testSupport.h"

namespace kelva {
namespace {

using test::readText;
using test::tempFolder;
using test::writeText;

// The exact warning findStartTimeLine prints when no time lies within the tolerance. Time and
// error appear as a default stream prints them, so 7.0 shows as "7" and 6.5 as "6.5".
std::string notFoundWarning(const std::string& time, const std::string& error) {
    return "WARNING: Time t=" + time +
           " was not found in file during extractValues. Values were extracted from best matching time with error: " +
           error + "\n";
}

TEST(FindStartTimeLine, FindsTheLineOrWarnsWithTheBestMatch) {
    struct timeCase {
        double time;
        int line;
        std::string warning;
    };
    const std::vector<timeCase> cases = {
        {0.0, 1, ""},
        {0.25, 2, ""},
        {0.5, 3, ""},
        {0.375, 2, notFoundWarning("0.375", "0.125")},  // equally close to 0.25 and 0.5: the first wins
        {7.0, 3, notFoundWarning("7", "6.5")},
        {-1.0, 1, notFoundWarning("-1", "1")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.time);
        const std::string file = "0\n0.25\n0.5\n";
        std::istringstream times(file);
        testing::internal::CaptureStdout();
        const int line = reader::findStartTimeLine(times, c.time, 1e-8);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.warning);
        EXPECT_EQ(line, c.line);
        // Found: the stream stands at its end; not found: rewound and usable.
        times.clear();
        EXPECT_EQ(static_cast<std::size_t>(times.tellg()), c.warning.empty() ? file.size() : 0);
    }
}

TEST(FindStartTimeLine, SkipsTheRestOfEachLineAndHonoursTheTolerance) {
    std::istringstream times("0 9 9\n1.00000000001 5\n2\n");
    testing::internal::CaptureStdout();
    EXPECT_EQ(reader::findStartTimeLine(times, 1.0, 1e-10), 2);
    EXPECT_EQ(reader::findStartTimeLine(times, 9.0, 1e-10), 3);
    EXPECT_EQ(reader::findStartTimeLine(times, 1.0, 1e-12), 2);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              notFoundWarning("9", "7") + notFoundWarning("1", "1e-11"));
}

TEST(FindStartTimeLine, EmptyOrMissingFileGivesTheFirstLine) {
    std::istringstream empty("");
    std::ifstream missing("/nonexistent/kelva/time.dat");
    testing::internal::CaptureStdout();
    EXPECT_EQ(reader::findStartTimeLine(empty, 0.5, 1e-8), 1);
    EXPECT_EQ(reader::findStartTimeLine(missing, 0.5, 1e-8), 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              notFoundWarning("0.5", "1e+20") + notFoundWarning("0.5", "1e+20"));
}

TEST(SkipForward, SkipsWholeLinesAndReportsTheStreamState) {
    std::istringstream lines("a 1\nb 2\nc 3\n");
    // Two whole lines are consumed, so the next getline reads the third. Asking for four lines of
    // a three-line file returns false.
    EXPECT_TRUE(reader::skipForward(lines, 2));
    std::string line;
    std::getline(lines, line);
    EXPECT_EQ(line, "c 3");
    lines.clear();
    lines.seekg(0);
    EXPECT_FALSE(reader::skipForward(lines, 4));
}

// Each mesh line starts with a time, an element count and a mode count. For the adaptive file, n=2
// sums 2+3 elements and 10+15 modes; n=5 adds the last line's 4 and 20 twice more, giving 17 and
// 85. modes starts at -1 to show the output is set, not added to. The stream is left good at its
// end whatever n is, even 0.
TEST(ReadMeshSize, SumsTheFirstLinesAndExtendsTheLastStoredMesh) {
    const std::string oneLine = "0\t4\t20\t25\t4\t0\t0\t4\t0\t0\t4\t0\t0\t4\t0\t0\n";
    const std::string adaptive = "0 2 10 50 4 0 0 4 0 0\n1 3 15 50 4 0 0 4 1 0 4 1 1\n2 4 20 50\n";
    struct meshCase {
        std::string file;
        int n;
        int elements;
        int modes;
    };
    const std::vector<meshCase> cases = {
        {oneLine, 5, 20, 100},  // one line stands for every record
        {oneLine, 1, 4, 20},
        {adaptive, 2, 5, 25},
        {adaptive, 3, 9, 45},
        {adaptive, 5, 17, 85},  // records beyond the file keep the last mesh
        {adaptive, 0, 0, 0},
        {"", 3, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file + " n=" + std::to_string(c.n));
        std::istringstream mesh(c.file);
        int modes = -1;
        EXPECT_EQ(reader::readMeshSize(mesh, c.n, modes), c.elements);
        EXPECT_EQ(modes, c.modes);
        EXPECT_TRUE(mesh.good());
        EXPECT_EQ(static_cast<std::size_t>(mesh.tellg()), c.file.size());
    }
}

TEST(ReadDoubles, ReadsLittleEndianRecordsAtTheirOffsets) {
    // dim 3, 4 elements of order 4: 20 modes, records of 241 doubles.
    tempFolder folder;
    test::resultsFolder f;
    f.folder = folder.str();
    f.times = {0.0, 0.5, 1.0, 1.5, 2.0};
    test::writeResults(f);

    std::ifstream mesh(folder.file("cable1_mesh.dat"), std::ios::binary);
    std::ifstream modes(folder.file("cable1.dat"), std::ios::binary);
    for (int k = 1; k <= 5; ++k) {
        SCOPED_TRACE(k);
        int total = 0;
        reader::readMeshSize(mesh, k, total);
        // total is the mode count summed over records 1..k, which is 20k here. Record k therefore
        // starts after k-1 times plus 12 doubles per mode of the earlier records: for k=3, 8 * (2
        // + 12 * 40) = 3856 bytes = 8 * 2 * 241.
        const std::streamoff offset = 8 * ((k - 1) + 4 * 3 * (total - 20));
        EXPECT_EQ(offset, 8 * (k - 1) * 241);
        modes.seekg(offset);
        double record[3] = {};
        reader::readDoubles(modes, 3, record);
        EXPECT_EQ(record[0], f.times[k - 1]);
        EXPECT_EQ(record[1], test::recordTag(k, 0));
        EXPECT_EQ(record[2], test::recordTag(k, 1));
    }
}

// A causal file returns true and leaves the list as it was. Otherwise the list gets one entry per
// non-blank line, and a record is dropped when a later line goes back to a time at or below its
// own. In the first case the second 2 does so, dropping the earlier 2 and 3. Times 1e-9 apart stay
// distinct, and 1.000000001 counts as after a restart at 1.
TEST(CheckCausality, KeepsTheLastOccurrenceOfEveryRepeatedTime) {
    struct causalCase {
        std::string times;
        std::vector<bool> keep;  // empty: causal
    };
    const std::vector<causalCase> cases = {
        {"0\n1\n2\n3\n2\n3\n4\n", {true, true, false, false, true, true, true}},
        {"0\n1\n2\n1\n2\n3\n", {true, false, false, true, true, true}},
        {"0\n1\n0\n1\n2\n", {false, false, true, true, true}},                          // restart from the start
        {"0\n1\n2\n1\n2\n1\n2\n3", {true, false, false, false, false, true, true, true}},  // restarted twice
        {"0\n1\n1.000000001\n2\n", {}},  // a stored step of 1e-9 s: distinct times
        {"0\n1e-9\n2e-9\n3e-9\n4e-9\n", {}},
        {"0\n1e-9\n2e-9\n1e-9\n2e-9\n3e-9\n", {true, false, false, true, true, true}},  // restarted at 1e-9 steps
        {"0\n1.000000001\n2\n1\n", {true, false, false, true}},  // a repeat a thousandth of a step away
        {"0\n0.1\n0.2\n0.30000000000000004\n0.2\n0.3\n", {true, true, false, false, true, true}},  // rounded repeat
        {"2\n2\n2\n", {false, false, true}},                                                   // one time only
        {"0\n\n1\n  \t\n0\n1\n2\n\n", {false, false, true, true, true}},  // blank lines hold no record
        {"0 x\n1 y\n0 z\n", {false, false, true}},                                      // rest of a line ignored
        {"0\n1\n2\n", {}},
        {"0\n1\n1.0001\n", {}},
        {"", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.times);
        std::istringstream times(c.times);
        std::vector<bool> keep = {false};  // a causal file leaves the list untouched
        EXPECT_EQ(reader::checkCausality(times, keep), c.keep.empty());
        EXPECT_EQ(keep, c.keep.empty() ? std::vector<bool>{false} : c.keep);
        // Although it reads to the end, the helper leaves the stream good for both outcomes and
        // for an empty file.
        EXPECT_TRUE(times.good());
    }
}

// m_folder is declared before m_reader, so it is constructed first and its path exists when the
// reader is built from it.
class OpenResultFiles : public testing::Test {
protected:
    tempFolder m_folder;
    reader m_reader{m_folder.str()};
};

// openFile returns line n of short.dat, the last line when n passes the end, and an empty string
// for n=0. In every case the stream is left good at byte 8, the end of the file.
TEST_F(OpenResultFiles, OpenFileReturnsTheRequestedOrLastLineAndStandsAtTheEnd) {
    writeText(m_folder.file("short.dat"), "a 1\nb 2\n");
    struct lineCase {
        int n;
        std::string line;
    };
    for (const auto& c : std::vector<lineCase>{{1, "a 1"}, {2, "b 2"}, {3, "b 2"}, {0, ""}}) {
        SCOPED_TRACE(c.n);
        std::fstream stream;
        EXPECT_EQ(m_reader.openFile(stream, "short", 'a', c.n), c.line);
        EXPECT_TRUE(stream.good());
        EXPECT_EQ(static_cast<int>(stream.tellg()), 8);
    }
}

// The stored results are only read through these streams: nothing can be
// written through them and a missing file is not created.
TEST_F(OpenResultFiles, OpenForReadingOnlyAndCreateNothing) {
    writeText(m_folder.file("short.dat"), "a 1\nb 2\n");
    writeText(m_folder.file("body.dat"), std::string(24, 'x'));
    {
        std::fstream text;
        m_reader.openFile(text, "short", 'a', 1);
        // Writing sets failbit because the stream was opened for reading only.
        text << 1.0 / 3.0 << "\n" << std::flush;
        EXPECT_TRUE(text.fail());
        std::fstream binary;
        m_reader.openBinFile(binary, "body", 'a', 7);
        // After asking for record 7, the binary stream stands at the file's end, byte 24.
        EXPECT_EQ(static_cast<int>(binary.tellg()), 24);
        binary.write("yy", 2);
        binary.flush();
        EXPECT_TRUE(binary.fail());
        std::fstream missing;
        EXPECT_EQ(m_reader.openFile(missing, "missing", 'a', 2), "");
        EXPECT_FALSE(missing.is_open());
        // A missing name leaves the stream closed, as openFile did above.
        m_reader.openBinFile(missing, "newBody", 'a', 1);
        EXPECT_FALSE(missing.is_open());
    }
    // The streams are closed at the end of the block, so these reads see what reached the disk.
    EXPECT_EQ(readText(m_folder.file("short.dat")), "a 1\nb 2\n");
    EXPECT_EQ(readText(m_folder.file("body.dat")), std::string(24, 'x'));
    EXPECT_FALSE(std::filesystem::exists(m_folder.file("missing.dat")));
    EXPECT_FALSE(std::filesystem::exists(m_folder.file("newBody.dat")));
}

TEST_F(OpenResultFiles, OpenTimeFileFindsTheRecordOfATime) {
    writeText(m_folder.file("time.dat"), "0\n0.5\n1\n");
    std::fstream stream;
    EXPECT_EQ(m_reader.openTimeFile(stream, 'a', 0.5), 2);
    EXPECT_TRUE(stream.is_open());
    EXPECT_EQ(stream.precision(), 16);
    EXPECT_EQ(reader::findStartTimeLine(stream, 1.0, 1e-8), 3);  // the opened stream reads the same file
}

TEST(OpenTimeFile, MissingTimeFileEndsTheRunNamingItAndIsNotCreated) {
    tempFolder folder;
    // The reader runs in a child process because a missing time file ends the run with exit code
    // 1; the attempt does not create the file.
    const auto result = test::runInChild([&] {
        reader r(folder.str());
        std::fstream stream;
        r.openTimeFile(stream, 'a', 0.0);
    });
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.output, "FATAL ERROR: Could not read " + folder.file("time.dat") + ": the file is missing.\n");
    EXPECT_FALSE(std::filesystem::exists(folder.file("time.dat")));
}

TEST(OpenResultFile, ModeOtherThanAppendIsRefusedWithoutTouchingTheFile) {
    tempFolder folder;
    writeText(folder.file("cable1.dat"), "0 1 2\n");
    // Only 'a' is accepted. 'w' ends the child with code 1, and cable1.dat keeps its content, so
    // opening did not truncate it.
    const auto result = test::runInChild([&] {
        reader r(folder.str());
        std::fstream stream;
        r.openFile(stream, "cable1", 'w', 1);
    });
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.output, "FATAL ERROR: Unsupported open mode 'w' for result file " + folder.file("cable1.dat") +
                                 ". Only 'a' (append) is supported.\n");
    EXPECT_EQ(readText(folder.file("cable1.dat")), "0 1 2\n");
}

}  // namespace
}  // namespace kelva
