// Results folders as a crashed run, a half-copied folder or a hand edit may
// leave them, run through the program: each ends with correct output, or
// with a message naming the file and record (or the key) and exit code 1.
// -clean changes no file unless it can repair every file, and wherever it is
// stopped the folder keeps every record, so that cleaning again finishes.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "support/commandCase.h"
#include "support/caseFixture.h"

namespace kelva {
namespace {

using namespace test;
namespace fs = std::filesystem;

// ---- folders and files ----

// Every regular file of the folder (not of the folders in it) with its bytes.
std::map<std::string, std::string> filesOf(const fs::path& dir) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.is_regular_file()) files[entry.path().filename()] = readText(entry.path());
    return files;
}

// The text with every {F} replaced by the folder.
std::string inFolder(std::string text, const std::string& folder) {
    for (std::size_t at; (at = text.find("{F}")) != std::string::npos;) text.replace(at, 3, folder);
    return text;
}

// Cuts a file to its first bytes; a negative count cuts that many bytes off its end.
void cutFile(const std::string& path, long long bytes) {
    const auto size = static_cast<long long>(fs::file_size(path));
    fs::resize_file(path, static_cast<std::uintmax_t>(bytes >= 0 ? bytes : size + bytes));
}

void appendText(const std::string& path, const std::string& text) { writeText(path, readText(path) + text); }

void replaceText(const std::string& path, const std::string& from, const std::string& to) {
    std::string text = readText(path);
    const std::size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from << " in " << path;
    writeText(path, text.replace(at, from.size(), to));
}

std::string doublesText(const std::vector<double>& values) {
    return std::string(reinterpret_cast<const char*>(values.data()), 8 * values.size());
}

// Value i (from 0) of a binary file replaced.
void setDouble(const std::string& path, std::size_t i, double value) {
    std::vector<double> values = readBinaryFile(path);
    values.at(i) = value;
    writeText(path, doublesText(values));
}

// The records of a file: fixed-size binary records (recordBytes > 0, a tail
// shorter than a record dropped) or lines.
std::vector<std::string> recordsOf(const std::string& text, std::size_t recordBytes) {
    std::vector<std::string> records;
    if (recordBytes > 0) {
        for (std::size_t at = 0; at + recordBytes <= text.size(); at += recordBytes)
            records.push_back(text.substr(at, recordBytes));
        return records;
    }
    std::size_t at = 0;
    for (std::size_t end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
        records.push_back(text.substr(at, end + 1 - at));
    return records;
}

std::string recordsKept(const std::string& text, std::size_t recordBytes, const std::vector<int>& kept) {
    const std::vector<std::string> records = recordsOf(text, recordBytes);
    std::string out;
    for (int k : kept) out += records.at(k - 1);
    return out;
}

// ---- runs of the program with a changed environment ----

// Files written by the program may not grow beyond bytes; a write beyond ends
// it (SIGXFSZ), or fails when failWrites is set.
std::function<void()> fileSizeLimit(rlim_t bytes, bool failWrites) {
    return [=] {
        const rlimit limit{bytes, bytes};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ::signal(SIGXFSZ, failWrites ? SIG_IGN : SIG_DFL);
    };
}

// The program is killed right before or right after its n-th rename.
std::function<void()> killAtRename(const std::string& when, int n) {
    return [=] {
        ::setenv("LD_PRELOAD", KELVA_RENAME_HOOK, 1);
        // A sanitized build insists on its own runtime coming first.
        const char* asan = std::getenv("ASAN_OPTIONS");
        ::setenv("ASAN_OPTIONS", (std::string(asan ? asan : "") + ":verify_asan_link_order=0").c_str(), 1);
        ::setenv(("KELVA_HOOK_KILL_" + when + "_RENAME").c_str(), std::to_string(n).c_str(), 1);
    };
}

constexpr int killedBySignal = 128 + SIGKILL;
// The skip reason of a script of runUnshared that could not set up its mount.
const char* const cannotMount =
    "SKIPPED: cannot mount here; needs unshare (util-linux) and unprivileged user namespaces "
    "(sysctl kernel.unprivileged_userns_clone=1, or a container run with --privileged)";

// ---- reading damaged folders ----

// Three stored times of one straight cable of two elements (121 doubles a
// modal record, 968 bytes) and one body (112 bytes a record).
resultsFolder storedRun(bool binary) {
    resultsFolder f;
    f.binary = binary;
    f.cables = {cableNamed("cable1", std::vector<storedElement>(2))};
    f.bodies = {storedBody{}};
    f.modal = strainPerRecord(f, {0.01, 0.02, 0.03});
    return f;
}
constexpr long long modalBytes = 968;  // one record: 8 bytes * (time + 4 * 3 dimensions * 10 modes of two quartics)

struct readCase {
    std::string name;
    bool binary;
    std::function<void(const commandCase&)> damage;
    std::vector<std::string> options;
    int exitCode;
    std::string output;  // {F} stands for the folder
    int vtkFiles;        // VTK files of cable1 written
};

const std::string printed2 = "Printed 2 VTK files of all cables in folder {F}/VTK\n";
const std::string printed3 = "Printed 3 VTK files of all cables in folder {F}/VTK\n";
const std::string cutAtRecord3 = "WARNING: {F}/cable1.dat ends before record 3 (time 2) is complete, as a run that "
                                 "stopped while writing leaves it; no later stored time is read.\n";
std::string unreadable(const std::string& record, const std::string& file, const std::string& reason) {
    return "FATAL ERROR: Could not read " + record + " of {F}/" + file + ": " + reason + ".\n";
}
std::string meshMismatch(const std::string& problem) {
    return "FATAL ERROR: Mesh record 1 of {F}/cable1_mesh.dat does not match cable cable1 (" + problem + ")\n";
}
std::string wrongTime(int k, const std::string& file, const std::string& recordTime, const std::string& lineTime,
                      const std::string& recordSize) {
    return "FATAL ERROR: Record " + std::to_string(k) + " of {F}/" + file + " holds the time " + recordTime +
           " where line " + std::to_string(k) + " of time.dat holds " + lineTime +
           ": the file does not belong to this time.dat, or its records are not " + recordSize + " doubles long.\n";
}

std::string outOfOrder(const std::string& line, const std::string& time, const std::string& before,
                       const std::string& lineBefore) {
    return "WARNING: Line " + line + " of {F}/time.dat holds the time " + time + ", which is not after the time " +
           before + " of line " + lineBefore +
           ", and repeats no earlier time as a restarted run would: the stored times are out of order, and -clean "
           "cannot order them.\n";
}

void PrintTo(const readCase& row, std::ostream* out) { *out << row.name; }

const std::vector<readCase>& readCases() {
    static const std::vector<readCase> cases = {
        {"intact", true, nullptr, {"-vtk"}, 0, printed3, 3},
        // A run killed while writing: the records before the cut are output.
        {"modalCutInsideTheLastRecord", true, [](const commandCase& c) { cutFile(c.file("cable1.dat"), -100); },
         {"-vtk"}, 0, cutAtRecord3 + printed2, 2},
        {"modalCutAtARecordEnd", true, [](const commandCase& c) { cutFile(c.file("cable1.dat"), 2 * modalBytes); },
         {"-vtk"}, 0, cutAtRecord3 + printed2, 2},
        {"modalCutInsideTheFirstRecord", true, [](const commandCase& c) { cutFile(c.file("cable1.dat"), 500); },
         {"-vtk"}, 1,
         unreadable("record 1 (time 0)", "cable1.dat", "the file ends before it is complete (it holds 500 bytes)"),
         0},
        {"modalCutAfterOneByte", true, [](const commandCase& c) { cutFile(c.file("cable1.dat"), 1); }, {"-vtk"}, 1,
         unreadable("record 1 (time 0)", "cable1.dat", "the file ends before it is complete (it holds 1 byte)"), 0},
        {"modalEmpty", true, [](const commandCase& c) { cutFile(c.file("cable1.dat"), 0); }, {"-vtk"}, 1,
         unreadable("record 1 (time 0)", "cable1.dat", "the file is empty"), 0},
        // Opened for reading only, a missing record file stays missing.
        {"modalMissing", true, [](const commandCase& c) { fs::remove(c.file("cable1.dat")); }, {"-vtk"}, 1,
         unreadable("record 1 (time 0)", "cable1.dat", "the file is missing"), 0},
        // Binary records are found through the mesh lines.
        {"meshFileMissing", true, [](const commandCase& c) { fs::remove(c.file("cable1_mesh.dat")); }, {"-vtk"}, 1,
         unreadable("record 1 (time 0)", "cable1.dat",
                    "its records cannot be found, since {F}/cable1_mesh.dat holds no mesh line"),
         0},
        {"cutRecordAskedForByTime", true, [](const commandCase& c) { cutFile(c.file("cable1.dat"), -100); },
         {"-vtk", "-times", "(0,2)"}, 1,
         unreadable("record 3 (time 2)", "cable1.dat", "the file ends before it is complete (it holds 2804 bytes)"),
         1},
        {"textModalCutInsideTheLastLine", false, [](const commandCase& c) { cutFile(c.file("cable1.dat"), -20); },
         {"-vtk"}, 0, cutAtRecord3 + printed2, 2},
        {"textModalLineWithValuesMissing", false,
         [](const commandCase& c) {
             std::vector<std::string> lines = readLines(c.file("cable1.dat"));
             lines[1] = lines[1].substr(0, lines[1].size() / 2);
             writeText(c.file("cable1.dat"), lines[0] + "\n" + lines[1] + "\n" + lines[2] + "\n");
         },
         {"-vtk"}, 1,
         unreadable("record 2 (time 1)", "cable1.dat",
                    "its line does not hold the values of one record of cable cable1"),
         1},
        // Text as the stream extraction took it: any blank separates, text
        // after the last value is no further number, a value beyond the range
        // of double is none.
        {"textModalCrlfLinesWithTrailingText", false,
         [](const commandCase& c) {
             std::string text;
             for (const std::string& line : readLines(c.file("cable1.dat"))) text += line + "\tend\r\n";
             writeText(c.file("cable1.dat"), text);
         },
         {"-vtk"}, 0, printed3, 3},
        {"textModalValueBeyondTheRange", false,
         [](const commandCase& c) {
             std::vector<std::string> lines = readLines(c.file("cable1.dat"));
             lines[1].replace(lines[1].find('\t'), 1, "\t1e999\t");
             lines[1].erase(lines[1].rfind('\t'));
             writeText(c.file("cable1.dat"), lines[0] + "\n" + lines[1] + "\n" + lines[2] + "\n");
         },
         {"-vtk"}, 1,
         unreadable("record 2 (time 1)", "cable1.dat",
                    "its line does not hold the values of one record of cable cable1"),
         1},
        {"bodyRecordsOf13Doubles", true,
         [](const commandCase& c) {
             std::vector<double> values = readBinaryFile(c.file("rigidBody1.dat"));
             for (std::size_t k = 3; k-- > 0;) values.erase(values.begin() + static_cast<long>(14 * k + 13));
             writeText(c.file("rigidBody1.dat"), doublesText(values));
         },
         {"-vtk"}, 1, wrongTime(2, "rigidBody1.dat", "2000", "1", "14"), 1},
        {"bodyIncompleteRecordAfterTheListedOnes", true,
         [](const commandCase& c) { appendText(c.file("rigidBody1.dat"), doublesText({3, 1, 2, 3, 4})); }, {"-vtk"},
         0,
         "WARNING: {F}/rigidBody1.dat ends with 40 bytes of an incomplete record after its 3 complete records, as a "
         "run that stopped while writing leaves it; they are not read.\n" +
             printed3,
         3},
        {"bodyCutInsideTheLastRecord", true, [](const commandCase& c) { cutFile(c.file("rigidBody1.dat"), -8); },
         {"-vtk"}, 0,
         "WARNING: {F}/rigidBody1.dat ends before record 3 (time 2) is complete, as a run that stopped while writing "
         "leaves it; no later stored time is read.\n" +
             printed2,
         2},
        {"notANumberInTimeFile", true, [](const commandCase& c) { writeText(c.file("time.dat"), "0\nnan\n2\n"); },
         {"-vtk"}, 1, "FATAL ERROR: Line 2 of {F}/time.dat holds no finite time: \"nan\"\n", 0},
        {"infiniteTimeInTimeFile", true, [](const commandCase& c) { writeText(c.file("time.dat"), "0\n1\ninf\n"); },
         {"-vtk"}, 1, "FATAL ERROR: Line 3 of {F}/time.dat holds no finite time: \"inf\"\n", 0},
        {"overflowingTimeInTimeFile", true,
         [](const commandCase& c) { writeText(c.file("time.dat"), "0\n1e999\n2\n"); }, {"-vtk"}, 1,
         "FATAL ERROR: Line 2 of {F}/time.dat holds no finite time: \"1e999\"\n", 0},
        {"zeroBytesAtTheEndOfTimeFile", true,
         [](const commandCase& c) { writeText(c.file("time.dat"), std::string("0\n1\n\0\0\0\n", 8)); }, {"-vtk"}, 1,
         "FATAL ERROR: Line 3 of {F}/time.dat holds no finite time: \"???\"\n", 0},
        // Lines are counted with the blank ones; the line end is part of the line shown.
        {"textAfterTheLastTimeOfACrlfTimeFile", true,
         [](const commandCase& c) { writeText(c.file("time.dat"), "0\r\n\r\n1\r\n2\r\nend\r\n"); }, {"-vtk"}, 1,
         "FATAL ERROR: Line 5 of {F}/time.dat holds no finite time: \"end?\"\n", 0},
        // The search reads it as 0; no stored time is that small.
        {"timeBelowTheSmallestDouble", true, [](const commandCase& c) { writeText(c.file("time.dat"), "0\n1e-400\n2\n"); },
         {"-vtk"}, 1, "FATAL ERROR: Line 2 of {F}/time.dat holds no finite time: \"1e-400\"\n", 0},
        {"notANumberAsARecordTime", true,
         [](const commandCase& c) {
             setDouble(c.file("cable1.dat"), 121, std::numeric_limits<double>::quiet_NaN());
         },
         {"-vtk"}, 1, wrongTime(2, "cable1.dat", "nan", "1", "121"), 1},
        {"infiniteTimeOfABodyRecord", true,
         [](const commandCase& c) {
             setDouble(c.file("rigidBody1.dat"), 28, std::numeric_limits<double>::infinity());
         },
         {"-vtk"}, 1, wrongTime(3, "rigidBody1.dat", "inf", "2", "14"), 2},
        // The walk ends once it has passed the last stored time; times out
        // of an order no restart explains are reported.
        {"unsortedTimeFile", true,
         [](const commandCase& c) {
             writeText(c.file("time.dat"), "0\n2\n1\n");
             setDouble(c.file("cable1.dat"), 121, 2.0);
             setDouble(c.file("cable1.dat"), 242, 1.0);
             setDouble(c.file("rigidBody1.dat"), 14, 2.0);
             setDouble(c.file("rigidBody1.dat"), 28, 1.0);
         },
         {"-vtk"}, 0, outOfOrder("3", "1", "2", "2") + printed2, 2},
        {"timeFileOfOtherTimes", true, [](const commandCase& c) { writeText(c.file("time.dat"), "0\n5\n10\n"); },
         {"-vtk"}, 1, wrongTime(2, "cable1.dat", "1", "5", "121"), 1},
        {"timeFileLongerThanTheRecords", true, [](const commandCase& c) { appendText(c.file("time.dat"), "3\n"); },
         {"-vtk"}, 0,
         "WARNING: {F}/cable1.dat ends before record 4 (time 3) is complete, as a run that stopped while writing "
         "leaves it; no later stored time is read.\n" +
             printed3,
         3},
        {"meshOrderAboveTheBasisSet", true,
         [](const commandCase& c) { writeText(c.file("cable1_mesh.dat"), "0\t2\t24\t50\t13\t0\t0\t9\t0\t0\n"); },
         {"-vtk"}, 1, meshMismatch("element 0 has order 13, above the highest order 12 of the basis set"), 0},
        {"meshWithANegativeElementCount", true,
         [](const commandCase& c) { writeText(c.file("cable1_mesh.dat"), "0\t-2\t10\t50\n"); }, {"-vtk"}, 1,
         meshMismatch("element count -2 is not positive"), 0},
        {"meshFarLargerThanItsRecords", true,
         [](const commandCase& c) {
             std::string line = "0\t200000\t1000000\t50";
             for (int e = 0; e < 200000; ++e) line += "\t4\t0\t0";
             writeText(c.file("cable1_mesh.dat"), line + "\n");
         },
         {"-vtk"}, 1,
         meshMismatch("a record of its 200000 elements and 1000000 modes takes at least 96000008 bytes, but "
                      "{F}/cable1.dat holds 2904"),
         0},
    };
    return cases;
}

class readingDamagedFolders : public ::testing::TestWithParam<readCase> {};

TEST_P(readingDamagedFolders, endWithCorrectOutputOrAMessageNamingTheRecord) {
    const readCase& row = GetParam();
    commandCase c(storedRun(row.binary));
    if (row.damage) row.damage(c);
    const runResult result = c.run(row.options);
    EXPECT_EQ(result.exitCode, row.exitCode);
    EXPECT_EQ(result.output, inFolder(row.output, c.dir.str()));
    // No output comes from a record that could not be read.
    for (int i = 0; i <= row.vtkFiles; ++i)
        EXPECT_EQ(fs::exists(c.file("VTK/cable1.vtk." + std::to_string(i))), i < row.vtkFiles) << i;
}

INSTANTIATE_TEST_SUITE_P(table, readingDamagedFolders, ::testing::ValuesIn(readCases()),
                         [](const auto& info) { return info.param.name; });

// ---- case values beyond what memory holds ----

struct limitCase {
    std::string from;
    std::string to;
    std::string message;
};

TEST(caseLimits, endWithAFramedMessageNamingTheKey) {
    const std::vector<limitCase> cases = {
        {"cable1.mesh.N = 2", "cable1.mesh.N = 2000000000",
         "The input cable1.mesh.N (the number of elements of cable cable1) must be between 1 and 100000. Found "
         "2000000000."},
        {"cable1.mesh.N = 2", "cable1.mesh.N = -3",
         "The input cable1.mesh.N (the number of elements of cable cable1) must be between 1 and 100000. Found -3."},
        {"cable1.mesh.N = 2", "cable1.N = 100001",
         "The input cable1.N (the number of elements of cable cable1) must be between 1 and 100000. Found 100001."},
        {"numLib.qPointsAdded = 2", "numLib.qPointsAdded = 1000000",
         "The input numLib.qPointsAdded must be at most 30. Found 1000000."},
    };
    for (const limitCase& row : cases) {
        SCOPED_TRACE(row.to);
        commandCase c(storedRun(true));
        replaceText(c.file("setup.txt"), row.from, row.to);
        const runResult result = c.run({"-vtk"});
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.output, fatalFrame(row.message));
    }
}

// ---- cleaning damaged folders ----

// A run that crashed after time 2 and restarted from time 1: records 1, 4, 5
// and 6 are kept. One cable of two elements and one body.
resultsFolder restartedRun(bool binary) {
    resultsFolder f = storedRun(binary);
    f.times = {0, 1, 2, 1, 2, 3};
    f.modal = nullptr;
    return f;
}
const std::vector<int> keptRecords = {1, 4, 5, 6};

// The bytes of one record of each record file (0 for text lines).
std::map<std::string, std::size_t> recordBytes(const resultsFolder& f) {
    const storedCable& c = f.cables.at(0);
    const int nQ = c.nQ(f.qPointsAdded);
    std::map<std::string, std::size_t> sizes{{"time.dat", 0}, {"rigidBody1.dat", 8 * bodyRecordSize}};
    sizes["cable1.dat"] = f.binary ? 8 * modalRecordSize(f.dim, c.nModes()) : 0;
    for (const std::string& suffix : derivedSuffixes())
        sizes["cable1" + suffix + ".dat"] =
            f.binary ? 8 * (isVectorQuantity(suffix) ? vectorRecordSize(f.dim, nQ) : scalarRecordSize(nQ)) : 0;
    return sizes;
}

// The folder as a complete cleaning leaves it: every record file with its kept records.
std::map<std::string, std::string> cleaned(const std::map<std::string, std::string>& original,
                                           const resultsFolder& f) {
    std::map<std::string, std::string> files = original;
    for (const auto& [name, bytes] : recordBytes(f)) files[name] = recordsKept(original.at(name), bytes, keptRecords);
    return files;
}

// Every file of before holds either its bytes of before or those of after.
void expectEachFileEither(const commandCase& c, const std::map<std::string, std::string>& before,
                          const std::map<std::string, std::string>& after) {
    const auto now = filesOf(c.dir.path());
    for (const auto& [name, bytes] : before) {
        ASSERT_TRUE(now.count(name)) << name;
        EXPECT_TRUE(now.at(name) == bytes || now.at(name) == after.at(name)) << name;
    }
}

void expectBytes(const commandCase& c, const std::map<std::string, std::string>& expected) {
    const auto now = filesOf(c.dir.path());
    for (const auto& [name, bytes] : expected) {
        ASSERT_TRUE(now.count(name)) << name;
        EXPECT_EQ(now.at(name), bytes) << name;
    }
}

// Every file as expected, and no copy or journal of a repair left behind.
void expectFiles(const commandCase& c, const std::map<std::string, std::string>& expected) {
    expectBytes(c, expected);
    for (const auto& [name, bytes] : filesOf(c.dir.path())) EXPECT_NE(name.rfind("tmp_", 0), 0u) << name << " was left";
    EXPECT_FALSE(fs::exists(c.file("cleaning.journal")));
}

const std::string cleaning = "time file was not causal, cleaning all output files...\n"
                             "Cleaning files of cable : cable1 ... \n";
const std::string nothingChanged = "FATAL ERROR: No result file was changed, since not every file could be repaired.\n";

using fileMap = std::map<std::string, std::string>;

struct cleanCase {
    std::string name;
    bool binary;
    std::function<void(const commandCase&, const fileMap& repaired)> damage;
    int exitCode;
    std::string output;  // {F} stands for the folder
    bool repaired;       // every file ends up cleaned; otherwise every file is left as it was damaged
    // The files that hold fewer records than time.dat lists, as the repair leaves them.
    std::function<void(fileMap& expected, const fileMap& damaged)> short_ = nullptr;
};

// A file that holds only its first records keeps those of them to keep (records 1 and 4 of 6).
std::function<void(fileMap&, const fileMap&)> keepsHeldRecords(std::vector<std::string> names, std::size_t bytes) {
    return [=](fileMap& expected, const fileMap& damaged) {
        for (const std::string& name : names) expected[name] = recordsKept(damaged.at(name), bytes, {1, 4});
    };
}

std::string lacks(const std::string& file, int missing, int held) {
    return "WARNING: {F}/" + file + " lacks its last " + std::to_string(missing) + " record" +
           (missing == 1 ? "" : "s") + ": it holds " + std::to_string(held) +
           " of the 6 records time.dat lists, as a run that stopped before writing them leaves it; the repaired file "
           "keeps those of them to keep.\n";
}

void PrintTo(const cleanCase& row, std::ostream* out) { *out << row.name; }

const std::vector<cleanCase>& cleanCases() {
    static const std::vector<cleanCase> cases = {
        {"restartedRun", true, nullptr, 0, cleaning, true},
        {"restartedRunInTextForm", false, nullptr, 0, cleaning, true},
        {"incompleteRecordAfterTheListedOnes", true,
         [](const commandCase& c, const auto&) { appendText(c.file("cable1.dat"), std::string(100, 'x')); }, 0,
         "WARNING: {F}/cable1.dat ends with 100 bytes of an incomplete record after its 6 complete records, as a run "
         "that stopped while writing leaves it; they are not read.\n" +
             cleaning +
             "WARNING: {F}/cable1.dat ends with 100 bytes of an incomplete record after the records time.dat lists; "
             "the repaired file leaves them out.\n",
         true},
        {"textLineCutAfterTheListedOnes", false,
         [](const commandCase& c, const auto&) { appendText(c.file("cable1_strain.dat"), "4\t1"); }, 0,
         cleaning +
             "WARNING: {F}/cable1_strain.dat ends with 3 bytes of an incomplete record after the records time.dat "
             "lists; the repaired file leaves them out.\n",
         true},
        {"derivedFileCutInsideARecord", true,
         [](const commandCase& c, const auto&) { cutFile(c.file("cable1_strain.dat"), -8); }, 1,
         cleaning +
             "FATAL ERROR: Could not repair {F}/cable1_strain.dat: it holds 616 bytes, which is not a whole number "
             "of its records from its start (its 6 records take 624 bytes)\n" +
             nothingChanged,
         false},
        {"derivedFileWithMoreRecordsThanTimeFileLists", true,
         [](const commandCase& c, const auto&) {
             appendText(c.file("cable1_strain.dat"), readText(c.file("cable1_strain.dat")).substr(0, 208));
         },
         1,
         cleaning +
             "FATAL ERROR: Could not repair {F}/cable1_strain.dat: it holds 832 bytes, more than its 6 records (624 "
             "bytes) and an incomplete one after them\n" +
             nothingChanged,
         false},
        // A case that writes derived files while the run wrote none.
        {"derivedFileEmpty", true, [](const commandCase& c, const auto&) { cutFile(c.file("cable1_tension.dat"), 0); },
         0, cleaning, true, [](fileMap& expected, const fileMap&) { expected["cable1_tension.dat"] = ""; }},
        // A run that stopped before writing the last records of a file.
        {"derivedFileLackingItsLastRecords", true,
         [](const commandCase& c, const auto&) { cutFile(c.file("cable1_tension.dat"), 4 * 296); }, 0,
         cleaning + lacks("cable1_tension.dat", 2, 4), true, keepsHeldRecords({"cable1_tension.dat"}, 296)},
        {"textFileWithALineMissing", false,
         [](const commandCase& c, const auto&) {
             std::vector<std::string> lines = readLines(c.file("cable1_velocity.dat"));
             std::string text;
             for (std::size_t i = 1; i < lines.size(); ++i) text += lines[i] + "\n";
             writeText(c.file("cable1_velocity.dat"), text);
         },
         0, cleaning + lacks("cable1_velocity.dat", 1, 5), true,
         [](fileMap& expected, const fileMap& damaged) {
             expected["cable1_velocity.dat"] = recordsKept(damaged.at("cable1_velocity.dat"), 0, {1, 4, 5});
         }},
        {"textFileCutInsideALineBeforeItsLastRecords", false,
         [](const commandCase& c, const auto&) {
             const std::string text = readText(c.file("cable1_strain.dat"));
             std::size_t at = 0;
             for (int line = 0; line < 4; ++line) at = text.find('\n', at) + 1;
             cutFile(c.file("cable1_strain.dat"), static_cast<long long>(at) + 10);
         },
         1,
         cleaning +
             "FATAL ERROR: Could not repair {F}/cable1_strain.dat: it holds 5 lines, the last one cut before its "
             "line end, short of its 6 records\n" +
             nothingChanged,
         false},
        {"notANumberInTimeFile", true,
         [](const commandCase& c, const auto&) { replaceText(c.file("time.dat"), "2\n1\n", "nan\n1\n"); }, 1,
         "FATAL ERROR: Line 3 of {F}/time.dat holds no finite time: \"nan\"\n", false},
        // Files of the size a repair would give them, without the journal of
        // a cleaning that replaced them: files that lag behind (a restarted
        // run killed before it flushed), repaired with the records they hold.
        {"filesOfTheRepairedSizeWithoutJournal", true,
         [](const commandCase& c, const auto& repaired) {
             for (const std::string name : {"cable1.dat", "cable1_position.dat", "rigidBody1.dat"})
                 writeText(c.file(name), repaired.at(name));
         },
         0,
         cleaning + lacks("cable1.dat", 2, 4) + lacks("cable1_position.dat", 2, 4) + lacks("rigidBody1.dat", 2, 4),
         true,
         [](fileMap& expected, const fileMap& damaged) {
             keepsHeldRecords({"cable1.dat"}, modalBytes)(expected, damaged);
             keepsHeldRecords({"cable1_position.dat"}, 296)(expected, damaged);
             keepsHeldRecords({"rigidBody1.dat"}, 8 * bodyRecordSize)(expected, damaged);
         }},
        {"unfinishedCopyOfAnInterruptedCleaning", true,
         [](const commandCase& c, const auto&) { writeText(c.file("tmp_cable1_tangent.dat"), "half a copy"); }, 0,
         cleaning + "WARNING: Removed {F}/tmp_cable1_tangent.dat, the unfinished copy of an interrupted cleaning.\n",
         true},
        {"folderInTheWayOfACopy", true,
         [](const commandCase& c, const auto&) { fs::create_directory(c.file("tmp_rigidBody1.dat")); }, 1,
         cleaning +
             "FATAL ERROR: Could not repair {F}/rigidBody1.dat: the temporary file {F}/tmp_rigidBody1.dat already "
             "exists\n" +
             nothingChanged,
         false},
        // No restart explains the order: -clean cannot order the records.
        {"unsortedTimesWithoutRepeats", true,
         [](const commandCase& c, const auto&) { writeText(c.file("time.dat"), "0\n1\n2\n0.5\n1.5\n3\n"); }, 1,
         outOfOrder("4", "0.5", "2", "3") +
             "FATAL ERROR: Could not clean {F}: line 4 of time.dat holds the time 0.5, which is not after the time 2 "
             "of line 3, and no restarted run explains that order. No result file was changed.\n",
         false},
        {"restartAfterATimeItNeverStored", true,
         [](const commandCase& c, const auto&) { writeText(c.file("time.dat"), "0\n1\n2\n1.5\n2.5\n3\n"); }, 1,
         outOfOrder("4", "1.5", "2", "3") +
             "FATAL ERROR: Could not clean {F}: line 4 of time.dat holds the time 1.5, which is not after the time 2 "
             "of line 3, and no restarted run explains that order. No result file was changed.\n",
         false},
    };
    return cases;
}

class cleaningDamagedFolders : public ::testing::TestWithParam<cleanCase> {};

TEST_P(cleaningDamagedFolders, repairsEveryFileOrNone) {
    const cleanCase& row = GetParam();
    commandCase c(restartedRun(row.binary));
    const auto original = filesOf(c.dir.path());
    const auto repaired = cleaned(original, c.results);
    if (row.damage) row.damage(c, repaired);
    const auto damaged = filesOf(c.dir.path());

    const runResult result = c.run({"-clean"});
    EXPECT_EQ(result.exitCode, row.exitCode);
    EXPECT_EQ(result.output, inFolder(row.output, c.dir.str()));
    fileMap expected = row.repaired ? repaired : damaged;
    if (row.short_) row.short_(expected, damaged);
    expectFiles(c, expected);
    // A cleaning that fails changes nothing at all, s-plots included.
    EXPECT_EQ(fs::exists(c.file("cable1_sPlot.dat")), row.repaired);
}

INSTANTIATE_TEST_SUITE_P(table, cleaningDamagedFolders, ::testing::ValuesIn(cleanCases()),
                         [](const auto& info) { return info.param.name; });

// ---- cleaning stopped or unable to write ----

// Record files in the order their repaired copies replace them; time.dat last.
const std::vector<std::string> replacementOrder = {
    "cable1.dat",        "cable1_position.dat", "cable1_velocity.dat",   "cable1_tangent.dat", "cable1_tension.dat",
    "cable1_strain.dat", "cable1_strainRate.dat", "rigidBody1.dat",      "time.dat"};

// Killed right before or after any replacement, the folder holds every file
// either as it was or completely cleaned, and cleaning again finishes the job.
TEST(interruptedCleaning, keepsEveryRecordAndCleaningAgainFinishes) {
    for (const std::string when : {"BEFORE", "AFTER"}) {
        for (std::size_t n = 1; n <= replacementOrder.size(); ++n) {
            SCOPED_TRACE(when + " replacement " + std::to_string(n));
            commandCase c(restartedRun(true));
            const auto original = filesOf(c.dir.path());
            const auto repaired = cleaned(original, c.results);

            const runResult killed = runPrepared(c.dir.str(), {"-clean"}, killAtRename(when, static_cast<int>(n)));
            ASSERT_EQ(killed.exitCode, killedBySignal) << killed.output;
            expectEachFileEither(c, original, repaired);
            const std::size_t replaced = when == "AFTER" ? n : n - 1;
            for (std::size_t i = 0; i < replacementOrder.size(); ++i) {
                const std::string& name = replacementOrder[i];
                EXPECT_EQ(readText(c.file(name)), i < replaced ? repaired.at(name) : original.at(name)) << name;
            }

            const runResult again = c.run({"-clean"});
            EXPECT_EQ(again.exitCode, 0) << again.output;
            expectFiles(c, repaired);
        }
    }
}

TEST(interruptedCleaning, killedWhileWritingACopyCleaningAgainFinishes) {
    commandCase c(restartedRun(true));
    const auto original = filesOf(c.dir.path());
    const auto repaired = cleaned(original, c.results);
    // The copy of cable1.dat (3872 bytes kept of 5808) outgrows the limit.
    const runResult killed = runPrepared(c.dir.str(), {"-clean"}, fileSizeLimit(2000, false));
    ASSERT_EQ(killed.exitCode, 128 + SIGXFSZ) << killed.output;
    expectBytes(c, original);
    EXPECT_TRUE(fs::exists(c.file("tmp_cable1.dat")));
    const runResult again = c.run({"-clean"});
    EXPECT_EQ(again.exitCode, 0) << again.output;
    EXPECT_EQ(again.output,
              cleaning + "WARNING: Removed " + c.file("tmp_cable1.dat") +
                  ", the unfinished copy of an interrupted cleaning.\n");
    expectFiles(c, repaired);
}

TEST(cleaningThatCannotWrite, failedWriteLeavesEveryFileAsItWas) {
    commandCase c(restartedRun(true));
    const auto original = filesOf(c.dir.path());
    const runResult result = runPrepared(c.dir.str(), {"-clean"}, fileSizeLimit(2000, true));
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.output, inFolder(cleaning +
                                          "FATAL ERROR: Could not repair {F}/cable1.dat: could not write the temporary "
                                          "file {F}/tmp_cable1.dat\n" +
                                          nothingChanged,
                                      c.dir.str()));
    expectFiles(c, original);
}

// Mounting needs user namespaces; a machine without them skips these.
TEST(cleaningThatCannotWrite, readOnlyFolderLeavesEveryFileAsItWas) {
    commandCase c(restartedRun(true));
    const auto original = filesOf(c.dir.path());
    const runResult result = runUnshared(
        "mount --bind \"$1\" \"$1\" && mount -o remount,bind,ro \"$1\" || exit 77\n"
        "exec \"$2\" \"$1\" -clean",
        {c.dir.str(), KELVA_EXE});
    if (result.exitCode == skipped) GTEST_SKIP() << cannotMount;
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.output.find(cleaning + "FATAL ERROR: Could not repair " + c.file("cable1.dat") +
                                 ": could not create the temporary file " + c.file("tmp_cable1.dat") + "\n"),
              std::string::npos)
        << result.output;
    EXPECT_NE(result.output.find(nothingChanged), std::string::npos) << result.output;
    expectFiles(c, original);
}

TEST(cleaningThatCannotWrite, fullFileSystemLeavesEveryFileAsItWas) {
    commandCase c(restartedRun(true));
    const auto original = filesOf(c.dir.path());
    tempFolder mount("kelva_mount");
    tempFolder after("kelva_after");
    // The folder is copied onto a small file system that is then filled up,
    // cleaned there, and copied back out for the checks.
    const runResult result = runUnshared(
        "mount -t tmpfs -o size=1m tmpfs \"$1\" || exit 77\n"
        "mkdir \"$1/r\" && cp -a \"$2/.\" \"$1/r/\" || exit 78\n"
        "cat /dev/zero > \"$1/filler\" 2>/dev/null\n"
        "\"$3\" \"$1/r\" -clean; status=$?\n"
        "cp -a \"$1/r/.\" \"$4/\"; exit $status",
        {mount.str(), c.dir.str(), KELVA_EXE, after.str()});
    if (result.exitCode == skipped) GTEST_SKIP() << cannotMount;
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.output.find("could not write the temporary file"), std::string::npos) << result.output;
    EXPECT_NE(result.output.find(nothingChanged), std::string::npos) << result.output;
    const auto now = filesOf(after.path());
    for (const auto& [name, bytes] : original) EXPECT_EQ(now.at(name), bytes) << name;
    for (const auto& [name, bytes] : now) EXPECT_NE(name.rfind("tmp_", 0), 0u) << name << " was left";
}

}  // namespace
}  // namespace kelva
