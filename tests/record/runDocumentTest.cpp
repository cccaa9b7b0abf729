// The parts of run.json: the options as the commands read them, the inputs
// of a results folder, the check's rows, the times and the paths.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <limits>

#include "options/runOptions.h"
#include "record/fileDigest.h"
#include "record/runDocument.h"
#include "statistics/tnCurve.h"
#include "support/testSupport.h"

namespace kelva {
namespace {

using namespace test;
using json = runDocument::json;
namespace fs = std::filesystem;

// The commands these tests name, as the command table spells them.
const std::vector<optionSpelling> commands = {
    {"-range", "", "", ""}, {"-fatigue", "", "", ""}, {"-check", "", "FILE", ""}, {"-campaign", "", "", ""}};

// Puts a program name and a folder in front of the arguments and builds argv from each string's
// own buffer. It parses them against the command table above and returns only the options part of
// the run document. The strings in args outlive argv, since both last until the return.
json optionsOf(std::vector<std::string> args) {
    args.insert(args.begin(), {"kelvaPost.x", "folder"});
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    return runDocument::options(
        kelva::runOptions::parse(static_cast<int>(argv.size()), argv.data(), commands));
}

// Only -range is given, so every other entry shows what is used when nothing is said. Optional
// settings without a default are recorded as null rather than left out.
TEST(runDocument, optionsNotGivenAreRecordedWithTheirDefaults) {
    const json o = optionsOf({"-range"});
    EXPECT_EQ(o["commands"], json::array({"-range"}));
    EXPECT_EQ(o["times"], json({{"by", "every stored time"}}));
    EXPECT_EQ(o["fatigue"]["tn"], json({{"all", tnCurve::standard().describe()}}));
    EXPECT_EQ(o["fatigue"]["eq_frequency_Hz"], 1.0);
    EXPECT_EQ(o["duration_s"], 10800.0);
    EXPECT_EQ(o["segment"], "default");  // chosen by the number of output times
    EXPECT_EQ(o["fit"], "weibull");
    EXPECT_EQ(o["bootstrap"], 1000);
    EXPECT_TRUE(o["confidence"].is_null());
    EXPECT_TRUE(o["check"].is_null());
    EXPECT_TRUE(o["split_Hz"].is_null());
    EXPECT_FALSE(o.contains("jobs")) << "-j only means something to a campaign";
}

TEST(runDocument, optionsGivenAreRecordedAsRead) {
    // The tn curve is given only for cable2, so "all" keeps the standard curve. The diameter is
    // given without a cable name and lands under "all", while the area, named for cable2, lands
    // only there. -vkt is not a known option and is listed under "unknown" instead of stopping the
    // parse.
    const json o = optionsOf({"-fatigue", "-dt", "0.5", "-tn", "cable2=(1e12,5)", "-diameter", "0.07", "-area",
                              "cable2=0.005", "-duration", "600", "-vkt"});
    EXPECT_EQ(o["times"], json({{"by", "-dt"}, {"dt", 0.5}}));
    EXPECT_EQ(o["fatigue"]["tn"]["all"], tnCurve::standard().describe()) << "the default of the other cables";
    EXPECT_EQ(o["fatigue"]["tn"]["cable2"], tnCurve::parse("(1e12,5)")->describe());
    EXPECT_EQ(o["fatigue"]["diameter_m"], json({{"all", 0.07}}));
    EXPECT_EQ(o["fatigue"]["area_m2"], json({{"cable2", 0.005}}));
    EXPECT_EQ(o["duration_s"], 600.0);
    EXPECT_EQ(o["unknown"], json::array({"-vkt"}));
    // The -times list is recorded in the order given, 2 then 1, not sorted.
    const json listed = optionsOf({"-range", "-times", "(2,1)"});
    EXPECT_EQ(listed["times"], json({{"by", "-times"}, {"list", {2.0, 1.0}}}));
    const json campaign = optionsOf({"-campaign", "-range", "-j", "3"});
    EXPECT_EQ(campaign["jobs"], 3);
    EXPECT_EQ(campaign["merge"], false);
}

// Only three of the entries are inputs. The setup and time files get a hash, the cable record gets
// its size and modification time but no hash, and notes.txt and the processed folder are left out,
// so the list holds exactly these three in this order.
TEST(runDocument, aFolderGivesItsSetupAndTimesHashedAndItsRecordsDated) {
    tempFolder dir;
    writeText(dir.file("setup.txt"), "setup");
    writeText(dir.file("time.dat"), "0\n1\n");
    writeText(dir.file("cable1.dat"), "12345");
    writeText(dir.file("notes.txt"), "not a record");
    fs::create_directory(dir.file("processed"));
    writeText(dir.file("processed/cable1_range.dat"), "an output");
    using namespace std::chrono;
    const sys_time<nanoseconds> mayDay = sys_days{year{2024} / 5 / 1};
    // The record's modification time is set to a fixed midnight UTC, so the recorded timestamp can
    // be compared exactly, milliseconds included.
    fs::last_write_time(dir.file("cable1.dat"), file_clock::from_sys(mayDay));
    const json inputs = runDocument::folderInputs(dir.str(), dir.str());
    ASSERT_EQ(inputs.size(), 3u);
    EXPECT_EQ(inputs[0], json({{"path", "setup.txt"}, {"size", 5}, {"role", "setup"},
                               {"sha256", fileDigest::sha256OfText("setup")}}));
    EXPECT_EQ(inputs[1]["path"], "time.dat");
    EXPECT_EQ(inputs[1]["sha256"], fileDigest::sha256OfText("0\n1\n"));
    EXPECT_EQ(inputs[2], json({{"path", "cable1.dat"}, {"size", 5}, {"role", "record"},
                               {"modified", "2024-05-01T00:00:00.000Z"}}));
    // Paths are written relative to the second argument, so seen from the processed folder, the
    // setup file sits one level up.
    const json fromProcessed = runDocument::folderInputs(dir.str(), dir.file("processed"));
    EXPECT_EQ(fromProcessed[0]["path"], "../setup.txt");
}

// A row whose utilisation is NaN gets a null utilisation and the result "fail".
TEST(runDocument, checkRowsSayWhatCouldNotBeWorkedOut) {
    designCheck::row passing;
    passing.line = "cable1";
    passing.limitState = "uls";
    passing.group = "-";
    passing.s = 12.5;
    passing.utilisation = 0.5;
    designCheck::row unknown = passing;
    unknown.limitState = "fls";
    unknown.utilisation = std::numeric_limits<double>::quiet_NaN();
    const json rows = runDocument::checkRows({passing, unknown});
    EXPECT_EQ(rows[0], json({{"line", "cable1"}, {"limit_state", "uls"}, {"group", "-"}, {"s_m", 12.5},
                             {"utilisation", 0.5}, {"result", "pass"}}));
    EXPECT_TRUE(rows[1]["utilisation"].is_null());
    EXPECT_EQ(rows[1]["result"], "fail") << "a check that could not be made is no pass";
}

// The cases cover the epoch itself, the last millisecond of a leap day, and one millisecond before
// the epoch. In the last case the negative time must round down into the previous day rather than
// toward zero.
TEST(runDocument, timesAreUtcToTheMillisecond) {
    using namespace std::chrono;
    const struct {
        system_clock::time_point time;
        const char* text;
    } cases[] = {
        {system_clock::time_point{}, "1970-01-01T00:00:00.000Z"},
        {sys_days{year{2024} / 2 / 29} + hours{23} + minutes{59} + seconds{59} + milliseconds{999},
         "2024-02-29T23:59:59.999Z"},
        {system_clock::time_point{} - milliseconds{1}, "1969-12-31T23:59:59.999Z"},
    };
    for (const auto& c : cases) EXPECT_EQ(runDocument::utcTime(c.time), c.text);
}

// The result depends only on the text of the paths. "." and ".." segments are folded, a trailing
// slash on the base makes no difference, and a path outside the base climbs out with "..".
TEST(runDocument, pathsAreRelativeToTheBase) {
    EXPECT_EQ(runDocument::relative("/a/b/processed/x.dat", "/a/b"), "processed/x.dat");
    EXPECT_EQ(runDocument::relative("/a/b/./VTK/../setup.txt", "/a/b/"), "setup.txt");
    EXPECT_EQ(runDocument::relative("/a/design.txt", "/a/b"), "../design.txt");
}

}  // namespace
}  // namespace kelva
