// The reader's result-file helpers: opening the stored result files of the
// output folder for reading, finding the record of a time,
// positioning on records and reading raw records back.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <limits>
#include <numeric>
#include <sstream>

#include "input/printer.h"
#include "input/reader.h"
#include "results/storedFile.h"
#include "results/timeIndex.h"

namespace kelva {

namespace {

// Times closer than this are the same stored time when a restarted run is detected.
constexpr double sameTimeTolerance = 1e-8;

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

// Time of every line of a time file: the first number of the line. A line
// without a number gets infinity, so that it matches no other line.
std::vector<double> readLineTimes(std::istream& stream) {
    std::vector<double> times;
    std::string line;
    while (std::getline(stream, line)) {
        std::istringstream in(line);
        double t = 0.0;
        times.push_back(in >> t ? t : std::numeric_limits<double>::infinity());
    }
    return times;
}

// For every line s, the last line whose time lies within the tolerance of T[s].
// Lines are sorted by time so that a long causal file is walked in n log n.
std::vector<std::size_t> lastOccurrences(const std::vector<double>& T) {
    std::vector<std::size_t> order(T.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return T[a] < T[b]; });
    std::vector<std::size_t> last(T.size());
    for (std::size_t s = 0; s < T.size(); ++s) {
        auto it = std::partition_point(order.begin(), order.end(),
                                       [&](std::size_t i) { return T[i] - T[s] <= -sameTimeTolerance; });
        std::size_t j = s;
        for (; it != order.end() && std::fabs(T[*it] - T[s]) < sameTimeTolerance; ++it) j = std::max(j, *it);
        last[s] = j;
    }
    return last;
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
    stream.clear();
    stream.seekg(0, std::ios::beg);
    int line = 0;
    int bestLine = 1;
    double bestError = 1e20;
    double x = 0.0;
    while (stream.good() && stream >> x) {
        skipLine(stream);
        ++line;
        const double error = std::fabs(x - time);
        if (error < bestError) {
            if (error < tolerance) {
                stream.clear();
                stream.seekg(0, std::ios::end);
                return line;
            }
            bestLine = line;
            bestError = error;
        }
        stream.peek();
    }
    stream.clear();
    stream.seekg(0, std::ios::beg);
    timeIndex::reportNotFound(time, bestError);
    return bestLine;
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
    const std::string path = outputname() + "/time.dat";
    requireAppendMode(mode, path);
    storedFile::require(path);
    std::ifstream search(path, std::ios::binary);
    const int n = findStartTimeLine(search, time, 1e-10);
    search.close();
    openForReading(stream, path);
    return n;
}

std::string reader::openFile(std::fstream& stream, const std::string& name, char mode, int n) {
    const std::string path = outputname() + "/" + name + ".dat";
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
    const std::string path = outputname() + "/" + name + ".dat";
    requireAppendMode(mode, path);
    openForReading(stream, path);
    stream.seekg(0, std::ios::end);
}

bool reader::checkCausality(std::istream& timeStream, std::vector<bool>& keep) {
    const std::vector<double> T = readLineTimes(timeStream);
    timeStream.clear();
    timeStream.seekg(0, std::ios::beg);
    const std::vector<std::size_t> last = lastOccurrences(T);
    std::vector<bool> kept(T.size(), false);
    std::size_t keptCount = 0;
    for (std::size_t s = 0; s < T.size(); s = last[s] + 1) {
        kept[last[s]] = true;
        ++keptCount;
    }
    if (keptCount == T.size()) return true;
    keep = kept;
    return false;
}

}  // namespace kelva
