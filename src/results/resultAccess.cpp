// The reader's result-file helpers: opening the stored result files of the
// output folder for reading, finding the record of a time,
// positioning on records and reading raw records back.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <limits>
#include <sstream>

#include "input/printer.h"
#include "input/reader.h"
#include "results/restartOrder.h"
#include "results/resultFileNames.h"
#include "results/storedFile.h"
#include "results/timeIndex.h"
#include "results/timeLines.h"
#include "results/timeTolerance.h"

namespace kelva {

namespace {

// Stored results are only ever appended to or repaired; a mode that would
// truncate them has no place in the post-processor.
void requireAppendMode(char mode, const std::string& path) {
    if (mode != 'a')
        printer::fatalMessage("FATAL ERROR: Unsupported open mode '" + std::string(1, mode) + "' for result file " +
                              path + ". Only 'a' (append) is supported.");
}

// Reading only, no line-end translation. The stored results are never
// written through these streams (cleaning rewrites files by their names), so
// a read-only folder can be read and a missing file is not created: its
// stream stays closed and reads nothing.
void openForReading(std::fstream& stream, const std::string& path) {
    if (stream.is_open()) stream.close();
    stream.clear();
    storedFile::requireRegularOrMissing(path);
    stream.open(path, std::ios::in | std::ios::binary);
    stream.precision(16);
}

int saturated(long long value) {
    constexpr long long least = std::numeric_limits<int>::min();
    constexpr long long most = std::numeric_limits<int>::max();
    return static_cast<int>(std::clamp(value, least, most));
}

void skipLine(std::istream& stream) { stream.ignore(std::numeric_limits<std::streamsize>::max(), '\n'); }

// Only big-endian hosts need it; stored records are little-endian.
[[maybe_unused]] std::uint64_t byteSwap(std::uint64_t v) {
    std::uint64_t r = 0;
    for (int i = 0; i < 8; ++i) r = (r << 8) | ((v >> (8 * i)) & 0xffu);
    return r;
}

}  // namespace

void reader::readDoubles(std::istream& stream, int n, double* values) {
    if (n <= 0) return;
    stream.read(reinterpret_cast<char*>(values), static_cast<std::streamsize>(sizeof(double)) * n);
    if constexpr (std::endian::native == std::endian::big) {
        for (int i = 0; i < n; ++i) values[i] = std::bit_cast<double>(byteSwap(std::bit_cast<std::uint64_t>(values[i])));
    }
}

bool reader::skipForward(std::istream& stream, int n) {
    for (int i = 0; i < n; ++i) skipLine(stream);
    return stream.good();
}

int reader::findStartTimeLine(std::istream& stream, const double& time, const double& tolerance) {
    timeIndex index;
    index.build(stream);
    const timeIndex::match found = index.search(time, tolerance);
    // Found, the stream stands at its end; otherwise it is rewound for the caller.
    if (found.within) return found.record;
    stream.clear();
    stream.seekg(0, std::ios::beg);
    timeIndex::reportNotFound(time, found.error);
    return found.record;
}

int reader::readMeshSize(std::istream& stream, int n, int& modes) {
    stream.clear();
    stream.seekg(0, std::ios::beg);
    // Damaged mesh lines may hold counts whose sum leaves the range of int.
    long long elements = 0;
    long long modeTotal = 0;
    int linesRead = 0;
    int lastElements = 0;
    int lastModes = 0;
    while (linesRead < n && stream.good()) {
        double t = 0.0;
        if (!(stream >> t >> lastElements >> lastModes)) break;
        skipLine(stream);
        elements += lastElements;
        modeTotal += lastModes;
        ++linesRead;
        stream.peek();
    }
    // A mesh that never changes is stored once and stands for every record;
    // more generally the last stored mesh holds until the next one.
    if (linesRead > 0 && linesRead < n) {
        elements += static_cast<long long>(n - linesRead) * lastElements;
        modeTotal += static_cast<long long>(n - linesRead) * lastModes;
    }
    stream.clear();
    stream.seekg(0, std::ios::end);
    // A total out of range stays out of range: no record lies at its offset.
    modes = saturated(modeTotal);
    return saturated(elements);
}

int reader::openTimeFile(std::fstream& stream, char mode, const double& time) {
    timeIndex index;
    return openTimeFile(stream, mode, time, index);
}

int reader::openTimeFile(std::fstream& stream, char mode, const double& time, timeIndex& index) {
    const std::string path = outputname() + "/time.dat";
    requireAppendMode(mode, path);
    storedFile::require(path);
    index.build(timeLines::read(path));
    // The tolerance follows every stored step, also those after a line without a time.
    const timeTolerance tolerance(index.lines().times);
    const int n = index.find(time, tolerance.at(time));
    openForReading(stream, path);
    return n;
}

std::string reader::openFile(std::fstream& stream, const std::string& name, char mode, int n) {
    const std::string path = resultFileNames::path(outputname(), name);
    requireAppendMode(mode, path);
    openForReading(stream, path);
    stream.seekg(0, std::ios::beg);
    std::string last;
    std::string line;
    for (int i = 0; i < n && stream.good(); ++i) {
        if (std::getline(stream, line)) last = line;
    }
    stream.clear();
    stream.seekg(0, std::ios::end);
    return last;
}

void reader::openBinFile(std::fstream& stream, const std::string& name, char mode, int /*n*/) {
    const std::string path = resultFileNames::path(outputname(), name);
    requireAppendMode(mode, path);
    openForReading(stream, path);
    stream.seekg(0, std::ios::end);
}

bool reader::checkCausality(std::istream& timeStream, std::vector<bool>& keep) {
    const std::vector<double> T = timeLines::read(timeStream).times;
    timeStream.clear();
    timeStream.seekg(0, std::ios::beg);
    const restartOrder order(T);
    if (order.keepsAll()) return true;
    keep = order.kept();
    return false;
}

}  // namespace kelva
