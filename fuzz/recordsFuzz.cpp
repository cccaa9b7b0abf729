// Arbitrary stored results behind a valid case: time.dat, the mesh file and
// the modal record file of one cable, in binary or text form. The low-level
// result helpers and the cable's own reload are run on them. Besides
// surviving, they must not change a byte of the results folder, must find
// record indices from 1 on, and the time-file causality walk must agree with
// a plain transcription of its rule.
//
// Input sections, separated by "#--\n": a control line "<b|t> <k> <time>
// <n>" (format, record index, requested time, line count), time.dat, the
// mesh file, the modal record file.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cable/cable.h"
#include "commands/timeKeeper.h"
#include "fuzzSupport.h"
#include "input/reader.h"
#include "numerics/numLib.h"

namespace kelva::fuzz {
namespace {

constexpr int dim = 3;
constexpr int qPointsAdded = 2;
constexpr int pMax = 8;
constexpr int maxIndex = 64;

struct control {
    bool binary = true;
    int k = 1;
    double time = 0.0;
    int n = 1;
};

control readControl(const std::string& line) {
    control c;
    std::istringstream in = controlLine(line, c.binary);
    in >> c.k >> c.time >> c.n;
    c.k = std::clamp(c.k, -2, maxIndex);
    c.n = std::clamp(c.n, -2, maxIndex);
    return c;
}

void checkTimeFile(const std::string& path, const std::string& bytes, const control& c) {
    std::ifstream in(path, std::ios::binary);
    const int line = reader::findStartTimeLine(in, c.time, 1e-8);
    require(line >= 1, "findStartTimeLine gave the record index " + std::to_string(line));

    in.clear();
    in.seekg(0, std::ios::beg);
    std::vector<bool> keep = {true, false};
    const bool causal = reader::checkCausality(in, keep);
    const std::vector<bool> expected = causalKeep(bytes);
    const bool allKept = std::find(expected.begin(), expected.end(), false) == expected.end();
    require(causal == allKept, "checkCausality disagrees on whether the time file is causal");
    require(causal ? keep == std::vector<bool>{true, false} : keep == expected,
            "checkCausality keeps other lines than its rule");

    timeKeeper keeper;
    keeper.readTimeRange(path.substr(0, path.rfind('/')));
    std::istringstream first(bytes);
    double t = 0.0;
    require((first >> t) ? keeper.startTime == t : keeper.startTime == -1.0, "readTimeRange missed the first time");
}

void checkMeshFile(const std::string& path, const control& c) {
    std::ifstream in(path, std::ios::binary);
    int modes = -1;
    const int elements = reader::readMeshSize(in, c.n, modes);
    require(c.n > 0 || (elements == 0 && modes == 0), "readMeshSize counted lines it was not asked for");
    in.clear();
    in.seekg(0, std::ios::beg);
    reader::skipForward(in, c.n);
}

// Positions on record k of the modal file as a cable of nModes modes does, and
// reads exactly one record into a buffer of exactly that size.
void readRecord(const std::string& meshPath, const std::string& modesPath, const control& c, int nModes) {
    std::ifstream mesh(meshPath, std::ios::binary);
    std::ifstream modes(modesPath, std::ios::binary);
    int total = 0;
    reader::readMeshSize(mesh, c.k, total);
    const long long doubles = (c.k - 1) + 4LL * dim * (static_cast<long long>(total) - nModes);
    modes.seekg(static_cast<std::streamoff>(8 * doubles), std::ios::beg);
    std::vector<double> record(static_cast<std::size_t>(1 + 4 * dim * std::max(nModes, 0)));
    reader::readDoubles(modes, static_cast<int>(record.size()), record.data());
}

void checkOpenHelpers(reader& r, const std::string& meshBytes, const control& c) {
    std::fstream stream;
    require(r.openTimeFile(stream, 'a', c.time) >= 1, "openTimeFile gave a record index below 1");
    const std::string line = r.openFile(stream, "cable1_mesh", 'a', c.n);
    const std::vector<std::string> lines = linesOf(meshBytes);
    require(line.empty() || std::find(lines.begin(), lines.end(), line) != lines.end(),
            "openFile returned a line that is not in the file");
    require(static_cast<std::size_t>(stream.tellg()) == meshBytes.size(), "openFile did not leave the stream at its end");
    r.openBinFile(stream, "cable1", 'a', c.n);
}

// The cable's own reading, as the mooring system drives it.
void reloadCable(reader& r, const control& c) {
    static const numLib lib(pMax, 0, qPointsAdded);
    try {
        cable line(r, "cable1", lib);
        line.printOpen(r, std::max(c.k, 1), 'a');
        line.reload(std::max(c.k, 1));
        line.reloadNext();
        line.reloadNext();
        line.reload(1);
        line.printClose();
    } catch (const processEnd& end) {
        require(end.code == 1, "reading stored records ended with exit code " + std::to_string(end.code));
    }
}

}  // namespace
}  // namespace kelva::fuzz

KELVA_FUZZ_SURVIVE_FATAL_REPORTS()

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kelva::fuzz;
    const std::vector<std::string> parts = inputSections(data, size, 4);
    const control c = readControl(parts[0]);
    const std::string folder = freshResultsFolder(oneCableCase(c.binary, "numLib.qPointsAdded = 2\n"));
    const std::string timePath = folder + "/time.dat";
    const std::string meshPath = folder + "/cable1_mesh.dat";
    const std::string modesPath = folder + "/cable1.dat";
    const std::vector<storedFile> files = {{timePath, parts[1]}, {meshPath, parts[2]}, {modesPath, parts[3]}};
    writeAll(files);

    checkTimeFile(timePath, parts[1], c);
    checkMeshFile(meshPath, c);
    readRecord(meshPath, modesPath, c, 5);

    kelva::reader::binaryOutput = true;
    {
        kelva::reader r(folder);
        require(kelva::reader::binaryOutput == c.binary, "the case did not set the result format");
        checkOpenHelpers(r, parts[2], c);
        reloadCable(r, c);
    }
    require(unchanged(files), "reading the results changed a stored file");
    return 0;
}
