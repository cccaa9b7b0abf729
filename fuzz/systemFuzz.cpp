// Arbitrary stored results of a whole system behind a valid case: one cable
// from a fixed anchor to a point body, with time.dat, the cable's mesh and
// modal record files and the body's record file taken from the input. The
// system is built at the first stored time, reloaded as the commands do, and
// finally closed and cleaned as -clean does. Besides surviving: reloading
// never changes a stored file; cleaning a causal folder changes no record
// file and drops only the blank lines of time.dat; a
// cleaning that fails leaves every file as it was, and one that succeeds
// leaves time.dat and the body file with exactly their kept lines or records.
//
// Input sections, separated by "#--\n": a control line "<b|t> <time>
// <next>" (format, requested time, number of reloadNext calls), time.dat, the
// mesh file, the modal record file, the body record file.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "commands/timeKeeper.h"
#include "fuzzSupport.h"
#include "input/globals.h"
#include "input/reader.h"
#include "system/mooringSystem.h"

namespace kelva::fuzz {
namespace {

constexpr std::size_t bodyRecordBytes = 8 * 14;
constexpr int maxReloadNext = 8;

struct control {
    bool binary = true;
    double time = 0.0;
    int next = 1;
};

control readControl(const std::string& line) {
    control c;
    std::istringstream in = controlLine(line, c.binary);
    in >> c.time >> c.next;
    c.next = std::clamp(c.next, 0, maxReloadNext);
    return c;
}

// The cable from a fixed anchor at vertex 1 to a point body at vertex 2.
std::string caseText(bool binary) {
    return oneCableCase(binary,
                        "numLib.pMax = 4\nnumLib.qPointsAdded = 2\nvertexLocations = [1 0 0 -50 2 100 0 -10]\n",
                        "bc1.mode = fixed\nbc1.vertex = 1\n"
                        "rigidBody1.type = point\nrigidBody1.vertex = 2\nrigidBody1.mass = 1000\nrigidBody1.volume = 1\n");
}

// The kept records of a file of equal-sized records.
std::string keptRecords(const std::string& file, const std::vector<bool>& keep, std::size_t recordBytes) {
    std::string out;
    // A file that lacks its last records is repaired with those it holds.
    for (std::size_t i = 0; i < keep.size() && (i + 1) * recordBytes <= file.size(); ++i)
        if (keep[i]) out += file.substr(i * recordBytes, recordBytes);
    return out;
}

}  // namespace
}  // namespace kelva::fuzz

KELVA_FUZZ_SURVIVE_FATAL_REPORTS()

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kelva::fuzz;
    const std::vector<std::string> parts = inputSections(data, size, 5);
    const control c = readControl(parts[0]);
    const std::string folder = freshResultsFolder(caseText(c.binary));
    const storedFile time{folder + "/time.dat", parts[1]};
    const storedFile body{folder + "/rigidBody1.dat", parts[4]};
    const std::vector<storedFile> files = {
        time, {folder + "/cable1_mesh.dat", parts[2]}, {folder + "/cable1.dat", parts[3]}, body};
    writeAll(files);

    kelva::globals::reset();
    kelva::reader::binaryOutput = true;
    kelva::reader r(folder);
    kelva::timeKeeper keeper;
    keeper.readTimeRange(folder);
    std::unique_ptr<kelva::mooringSystem> system;
    try {
        system = std::make_unique<kelva::mooringSystem>(r, keeper.startTime);
        system->reload(c.time);
        for (int i = 0; i < c.next; ++i) system->reloadNext();
        system->reload(keeper.endTime);
    } catch (const processEnd& end) {
        require(end.code == 1, "reloading stored results ended with exit code " + std::to_string(end.code));
        system.reset();
        require(unchanged(files), "a run that stopped on a fatal report changed a stored file");
        return 0;
    }
    require(unchanged(files), "reloading stored results changed a stored file");

    bool cleaned = false;
    bool stopped = false;
    try {
        cleaned = system->printCloseAndClean(folder);
    } catch (const processEnd& end) {
        require(end.code == 1, "cleaning ended with exit code " + std::to_string(end.code));
        stopped = true;
    }
    system.reset();

    const std::vector<bool> keep = causalKeep(time.original);
    // A folder in order keeps every record file as it is; only the blank
    // lines of its time.dat go.
    if (std::find(keep.begin(), keep.end(), false) == keep.end()) {
        const std::vector<storedFile> records(files.begin() + 1, files.end());
        require(unchanged(records), "cleaning a causal folder changed a record file");
        const std::vector<std::string> lines = linesOf(time.original);
        const bool blanks = std::any_of(lines.begin(), lines.end(), isBlank);
        const std::string timeNow = readFile(time.path);
        const bool rewritten = blanks && timeNow == keptTimeLines(time.original, keep);
        require(rewritten || timeNow == time.original,
                "cleaning a causal folder changed more of time.dat than its blank lines");
        if (cleaned && blanks) require(rewritten, "cleaning reported success but kept the blank lines of time.dat");
        return 0;
    }
    // Every file is replaced or none, so that time.dat and the record files
    // always describe the same records.
    const bool repaired = readFile(time.path) == keptTimeLines(time.original, keep) &&
                          readFile(body.path) == keptRecords(body.original, keep, bodyRecordBytes);
    if (cleaned) require(repaired, "cleaning reported success but kept other records");
    if (!cleaned && !stopped) require(unchanged(files), "cleaning failed and left a partly repaired folder");
    if (stopped) require(repaired || unchanged(files), "cleaning stopped and left a partly repaired folder");
    return 0;
}
