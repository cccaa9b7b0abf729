/*
 * Checks the repair of result files after a restarted run: makeCausal keeps the marked lines of a
 * text file, and makeBinCausal keeps the marked records of a binary file cut by the given record
 * sizes. A repair works through a copy named tmp_ plus the file name, and each folder listing
 * checks that no copy is left once a repair returns. A failure must print one exact FATAL ERROR
 * line, return false and leave the original byte for byte. The last test chains the steps:
 * checkCausality on time.dat gives the keep list, time.dat is repaired with it, and then every
 * cable and body file of a generated folder is repaired.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>
#include <numeric>
#include <sstream>

#include "input/printer.h"
#include "input/reader.h"
#include "support/resultsWriter.h"
#include "support/testSupport.h"

namespace kelva {
namespace {

namespace fs = std::filesystem;
using test::readBinaryFile;
using test::readText;
using test::tempFolder;
using test::writeText;

// Writes the raw bytes of the doubles in memory order, 8 each, with no header.
void writeDoubles(const std::string& path, const std::vector<double>& values) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(values.data()), static_cast<std::streamsize>(8 * values.size()));
}

// Values 0, 1, ..., n-1, so each double equals its index in the file and an expected list names
// the kept positions.
std::vector<double> countingValues(int n) {
    std::vector<double> v(n);
    std::iota(v.begin(), v.end(), 0.0);
    return v;
}

std::vector<std::string> folderEntries(const tempFolder& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder.path())) names.push_back(e.path().filename().string());
    // Sorted so that comparisons do not depend on the order in which the directory is listed; a
    // leftover tmp_ copy would show as an extra name.
    std::sort(names.begin(), names.end());
    return names;
}

TEST(MakeCausal, KeepsExactlyTheMarkedLines) {
    tempFolder folder;
    writeText(folder.file("time.dat"), "0\n1\n2\n1\n2\n3");  // last line without its line end
    // The last line lacks its line end, yet the result ends every kept line with "\n".
    EXPECT_TRUE(printer::makeCausal("time.dat", folder.str(), {true, false, false, true, true, true}));
    EXPECT_EQ(readText(folder.file("time.dat")), "0\n1\n2\n3\n");
    EXPECT_EQ(folderEntries(folder), std::vector<std::string>{"time.dat"});
}

TEST(MakeBinCausal, KeepsExactlyTheMarkedRecords) {
    struct binCase {
        std::vector<int> sizes;
        std::vector<bool> keep;
        int fileDoubles;
        std::vector<double> expected;
    };
    // Record i takes sizes[i] doubles. With sizes 3, 5, 3 the records are values 0-2, 3-7 and
    // 8-10, so keeping the first and third gives 0, 1, 2, 8, 9, 10. In the 13-double case the two
    // values after the 11 of the records are dropped.
    const std::vector<binCase> cases = {
        {{3, 5, 3}, {true, false, true}, 11, {0, 1, 2, 8, 9, 10}},
        {{2, 2, 2, 2}, {false, true, false, true}, 8, {2, 3, 6, 7}},
        {{1, 4}, {true, true}, 5, {0, 1, 2, 3, 4}},
        {{3, 5, 3}, {true, false, true}, 13, {0, 1, 2, 8, 9, 10}},  // bytes beyond the last record are dropped
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fileDoubles);
        tempFolder folder;
        writeDoubles(folder.file("rec.dat"), countingValues(c.fileDoubles));
        EXPECT_TRUE(
            printer::makeBinCausal("rec.dat", folder.str(), static_cast<int>(c.sizes.size()), c.keep, c.sizes));
        EXPECT_EQ(readBinaryFile(folder.file("rec.dat")), c.expected);
        EXPECT_EQ(folderEntries(folder), std::vector<std::string>{"rec.dat"});
    }
}

std::string repairFailure(const tempFolder& folder, const std::string& file, const std::string& reason) {
    return "FATAL ERROR: Could not repair " + folder.file(file) + ": " + reason + "\n";
}

// Both repairs on a 3-record file of sizes 3, 5, 3 keeping the first and last.
using repairFn = std::function<bool(const std::string& folder)>;
// Built once, on the first call. Sizes 3, 5, 3 make 11 doubles, 88 bytes, in records of 24, 40 and
// 24 bytes.
const std::vector<std::pair<std::string, repairFn>>& repairs() {
    static const std::vector<std::pair<std::string, repairFn>> list = {
        {"text", [](const std::string& f) { return printer::makeCausal("rec.dat", f, {true, false, true}); }},
        {"binary",
         [](const std::string& f) {
             return printer::makeBinCausal("rec.dat", f, 3, {true, false, true}, {3, 5, 3});
         }},
    };
    return list;
}

TEST(RepairFailure, MissingFileIsReportedAndNotCreated) {
    for (const auto& [kind, repair] : repairs()) {
        SCOPED_TRACE(kind);
        tempFolder folder;
        testing::internal::CaptureStdout();
        EXPECT_FALSE(repair(folder.str()));
        // With no file, the repair returns false, prints one failure line and leaves the folder
        // empty: it does not create rec.dat.
        EXPECT_EQ(testing::internal::GetCapturedStdout(), repairFailure(folder, "rec.dat", "no such file"));
        EXPECT_TRUE(folderEntries(folder).empty());
    }
}

TEST(RepairFailure, UnwritableTemporaryFileLeavesTheOriginalUntouched) {
    for (const auto& [kind, repair] : repairs()) {
        SCOPED_TRACE(kind);
        tempFolder folder;
        // 6 bytes of lines plus 82 of padding make 88 bytes, the size of the binary records. The
        // binary repair therefore passes its size check, and both repairs reach the step that
        // makes the copy.
        const std::string original = "0\n1\n2\n" + std::string(88 - 6, 'z');
        writeText(folder.file("rec.dat"), original);
        fs::create_directory(folder.file("tmp_rec.dat"));  // the copy cannot be created under this name
        testing::internal::CaptureStdout();
        EXPECT_FALSE(repair(folder.str()));
        EXPECT_EQ(testing::internal::GetCapturedStdout(),
                  repairFailure(folder, "rec.dat", "the temporary file " + folder.file("tmp_rec.dat") + " already exists"));
        EXPECT_EQ(readText(folder.file("rec.dat")), original);
        // The blocking directory is left in place.
        EXPECT_TRUE(fs::is_directory(folder.file("tmp_rec.dat")));
    }
}

// Without a journal no copy ever replaced its original: a leftover copy is
// the unfinished copy of an interrupted cleaning and is removed, unless the
// original is refused before anything is written.
TEST(RepairFailure, LeftoverCopyIsRemovedUnlessTheOriginalIsRefused) {
    struct leftoverCase {
        std::string kind;
        std::string original;
        std::string repaired;  // empty: refused
    };
    // A text file with only two of three lines keeps "0\n", and 88 binary bytes keep the first and
    // last 24-byte records. 40 bytes end inside the second record, which spans bytes 24-64, so
    // that file is refused and the earlier copy is kept as it was.
    const std::vector<leftoverCase> cases = {
        {"text", "0\n1\n2\n", "0\n2\n"},
        {"text", "0\n1\n", "0\n"},  // lacks its last record
        {"binary", std::string(88, 'b'), std::string(24, 'b') + std::string(24, 'b')},
        {"binary", std::string(40, 'b'), ""},  // not a whole number of records
    };
    for (const leftoverCase& c : cases) {
        SCOPED_TRACE(c.kind + " of " + std::to_string(c.original.size()) + " bytes");
        const repairFn& repair = c.kind == "text" ? repairs()[0].second : repairs()[1].second;
        tempFolder folder;
        writeText(folder.file("rec.dat"), c.original);
        writeText(folder.file("tmp_rec.dat"), "copy of an earlier repair");
        testing::internal::CaptureStdout();
        EXPECT_EQ(repair(folder.str()), !c.repaired.empty());
        const std::string output = testing::internal::GetCapturedStdout();
        if (!c.repaired.empty()) {
            // rfind with position 0 can only match at the start, so this checks that the output
            // begins with the removal warning.
            EXPECT_EQ(output.rfind("WARNING: Removed " + folder.file("tmp_rec.dat") +
                                       ", the unfinished copy of an interrupted cleaning.\n",
                                   0),
                      0u)
                << output;
            EXPECT_EQ(folderEntries(folder), std::vector<std::string>{"rec.dat"});
            EXPECT_EQ(readText(folder.file("rec.dat")), c.repaired);
        } else {
            EXPECT_EQ(output.rfind("FATAL ERROR: Could not repair " + folder.file("rec.dat"), 0), 0u) << output;
            EXPECT_EQ(readText(folder.file("rec.dat")), c.original);
            EXPECT_EQ(readText(folder.file("tmp_rec.dat")), "copy of an earlier repair");
        }
    }
}

// A file of exactly the size its repair would give it may be a file that
// lags behind (a restarted run killed before it flushed): only a journal says
// that a cleaning replaced it, so without one it is repaired with the records
// it holds, and a warning says how many it lacks.
TEST(RepairAgain, FileOfTheRepairedSizeIsRepairedWithTheRecordsItHolds) {
    struct againCase {
        std::string kind;
        std::string content;
        repairFn repair;
        std::string repaired;
    };
    // Text "0\n2\n" holds records 1 and 2 of the three listed, so keep {true, false, true} keeps
    // only its first line. The binary file holds 48 bytes, two 24-byte records of the sizes 3, 3,
    // 3, and keeps the first. Either way one record is missing and the warning counts it.
    const std::vector<againCase> cases = {
        {"text", "0\n2\n", [](const std::string& f) { return printer::makeCausal("rec.dat", f, {true, false, true}); },
         "0\n"},
        {"binary", std::string(24, 'a') + std::string(24, 'c'),
         [](const std::string& f) { return printer::makeBinCausal("rec.dat", f, 3, {true, false, true}, {3, 3, 3}); },
         std::string(24, 'a')},
    };
    for (const againCase& c : cases) {
        SCOPED_TRACE(c.kind);
        tempFolder folder;
        writeText(folder.file("rec.dat"), c.content);
        testing::internal::CaptureStdout();
        EXPECT_TRUE(c.repair(folder.str()));
        EXPECT_EQ(testing::internal::GetCapturedStdout(),
                  "WARNING: " + folder.file("rec.dat") +
                      " lacks its last 1 record: it holds 2 of the 3 records time.dat lists, as a run that stopped "
                      "before writing them leaves it; the repaired file keeps those of them to keep.\n");
        EXPECT_EQ(readText(folder.file("rec.dat")), c.repaired);
        EXPECT_EQ(folderEntries(folder), std::vector<std::string>{"rec.dat"});
    }
}

// A case that writes derived files while its run wrote none: nothing to repair.
TEST(RepairAgain, EmptyFileStaysEmpty) {
    for (const auto& [kind, repair] : repairs()) {
        SCOPED_TRACE(kind);
        tempFolder folder;
        writeText(folder.file("rec.dat"), "");
        testing::internal::CaptureStdout();
        EXPECT_TRUE(repair(folder.str()));
        // An empty file lacks all three records, yet the repair prints nothing and leaves it
        // empty.
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        EXPECT_EQ(readText(folder.file("rec.dat")), "");
        EXPECT_EQ(folderEntries(folder), std::vector<std::string>{"rec.dat"});
    }
}

// The repaired file replaces its original with the original's permission bits.
TEST(RepairAgain, RepairedFileKeepsThePermissionsOfItsOriginal) {
    for (const auto& [kind, repair] : repairs()) {
        SCOPED_TRACE(kind);
        tempFolder folder;
        writeText(folder.file("rec.dat"), kind == "text" ? "0\n1\n2\n" : std::string(88, 'b'));
        // The check compares the whole permission set of the file that replaced the original.
        const auto mode = fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read;
        fs::permissions(folder.file("rec.dat"), mode);
        EXPECT_TRUE(repair(folder.str()));
        EXPECT_EQ(fs::status(folder.file("rec.dat")).permissions(), mode);
    }
}

TEST(RepairFailure, BinaryFileTooShortForItsRecordsIsRefused) {
    struct shortCase {
        int fileDoubles;
        int n;
        std::vector<bool> keep;
        std::string reason;
    };
    // The records 3, 5, 3 end at bytes 24, 64 and 88. 80 and 40 bytes end inside a record. 136
    // bytes run 48 past the 88 of the records and are refused, whereas the 16 extra bytes of 13
    // doubles in the MakeBinCausal test were dropped. The last case gives only two keep entries
    // for three records.
    const std::vector<shortCase> cases = {
        {10, 3, {true, false, true},  // last record cut short
         "it holds 80 bytes, which is not a whole number of its records from its start (its 3 records take 88 "
         "bytes)"},
        {5, 3, {true, false, true},  // first record cut short
         "it holds 40 bytes, which is not a whole number of its records from its start (its 3 records take 88 "
         "bytes)"},
        {17, 3, {true, false, true},  // more than an incomplete record beyond the last one
         "it holds 136 bytes, more than its 3 records (88 bytes) and an incomplete one after them"},
        {11, 3, {true, false}, "the record list does not cover its 3 records"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        tempFolder folder;
        writeDoubles(folder.file("rec.dat"), countingValues(c.fileDoubles));
        const std::string original = readText(folder.file("rec.dat"));
        testing::internal::CaptureStdout();
        EXPECT_FALSE(printer::makeBinCausal("rec.dat", folder.str(), c.n, c.keep, {3, 5, 3}));
        EXPECT_EQ(testing::internal::GetCapturedStdout(), repairFailure(folder, "rec.dat", c.reason));
        // Every refusal comes before anything is written: the original is unchanged and no copy
        // remains.
        EXPECT_EQ(readText(folder.file("rec.dat")), original);
        EXPECT_EQ(folderEntries(folder), std::vector<std::string>{"rec.dat"});
    }
}

// A run that crashed after time 2 and restarted from time 1: every file keeps
// records 1, 4, 5 and 6 and shrinks by exactly the sizes of records 2 and 3.
TEST(RepairRestartedRun, EveryFileKeepsTheRecordsOfTheRestart) {
    // Both output formats are repaired with the same keep list. The times 0, 1, 2, 1, 2, 3 give
    // {true, false, false, true, true, true}: the second 1 restarts the run, dropping records 2
    // and 3.
    for (bool binary : {true, false}) {
        SCOPED_TRACE(binary ? "binary" : "text");
        tempFolder folder;
        test::resultsFolder f;
        f.folder = folder.str();
        f.binary = binary;
        f.times = {0, 1, 2, 1, 2, 3};
        f.bodies = {test::storedBody{}};
        test::writeResults(f);

        std::vector<bool> keep;
        {
            std::ifstream times(folder.file("time.dat"), std::ios::binary);
            ASSERT_FALSE(reader::checkCausality(times, keep));
        }
        // time.dat is repaired first, down to the four kept times.
        ASSERT_TRUE(printer::makeCausal("time.dat", f.folder, keep));
        EXPECT_EQ(readText(folder.file("time.dat")), "0\n1\n2\n3\n");

        const int nModes = f.cables[0].nModes();
        const int nQ = f.cables[0].nQ(f.qPointsAdded);
        // Each file's record size comes from the layout helpers. The mesh does not change between
        // records, so all six records of a file have that size.
        std::vector<std::pair<std::string, std::size_t>> files = {{"cable1", test::modalRecordSize(3, nModes)}};
        for (const auto& s : test::derivedSuffixes())
            files.emplace_back("cable1" + s, test::isVectorQuantity(s) ? test::vectorRecordSize(3, nQ)
                                                                       : test::scalarRecordSize(nQ));
        for (const auto& [name, size] : files) {
            SCOPED_TRACE(name);
            const std::string file = name + ".dat";
            const std::vector<int> sizes(6, static_cast<int>(size));
            ASSERT_TRUE(binary ? printer::makeBinCausal(file, f.folder, 6, keep, sizes)
                               : printer::makeCausal(file, f.folder, keep));
            std::vector<double> firstValues;
            if (binary) {
                const auto values = readBinaryFile(folder.file(file));
                ASSERT_EQ(values.size(), 4 * size);
                // Index 1 of each kept record is its first value after the time.
                for (std::size_t r = 0; r < 4; ++r) firstValues.push_back(values[r * size + 1]);
            } else {
                for (const auto& line : test::readLines(folder.file(file))) {
                    std::istringstream in(line);
                    double t = 0, v = 0;
                    in >> t >> v;
                    firstValues.push_back(v);
                }
            }
            // These belong to records 1, 4, 5 and 6, the kept ones, in order.
            EXPECT_EQ(firstValues, (std::vector<double>{1000, 4000, 5000, 6000}));
        }
        // Body files are binary in both formats, with records of 14 doubles.
        ASSERT_TRUE(printer::makeBinCausal("rigidBody1.dat", f.folder, 6, keep, std::vector<int>(6, 14)));
        const auto body = readBinaryFile(folder.file("rigidBody1.dat"));
        ASSERT_EQ(body.size(), 4 * 14u);  // four kept records of 14 doubles
        // Index 14 starts the second kept record, record 4, whose time is 1.
        EXPECT_EQ(body[14], 1.0);  // time of record 4
        EXPECT_EQ(body[15], 4000.0);

        std::ifstream times(folder.file("time.dat"), std::ios::binary);
        // After the repair time.dat is causal, so a second check returns true.
        EXPECT_TRUE(reader::checkCausality(times, keep));  // a second cleaning finds the folder causal
    }
}

}  // namespace
}  // namespace kelva
