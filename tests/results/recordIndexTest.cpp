// The indexes built once over the stored files against the line-by-line
// readings they stand in for: the record a time search picks (with its
// warning text and error), the position after k lines, the times read on
// after record k, and the mode total of the first n mesh lines. Each case
// compares both on the same file content, for ordinary, restarted, tied,
// malformed and random time files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "input/reader.h"
#include "results/lineIndex.h"
#include "results/meshModeTotals.h"
#include "results/timeIndex.h"

namespace kelva {
namespace {

// The record found and everything printed while finding it.
struct searchResult {
    int line = 0;
    std::string printed;
};

class captureOutput {
public:
    captureOutput() : m_old(std::cout.rdbuf(m_text.rdbuf())) {}
    ~captureOutput() { std::cout.rdbuf(m_old); }
    std::string text() const { return m_text.str(); }

private:
    std::ostringstream m_text;
    std::streambuf* m_old;
};

// The line-by-line search of a time file the index stands in for: read the
// first number of each line and skip the rest; the first line within the
// tolerance wins, else the first line of the smallest error, with the warning.
int lineByLineSearch(std::istream& stream, double time, double tolerance) {
    int line = 0;
    int bestLine = 1;
    double bestError = 1e20;
    double x = 0.0;
    while (stream.good() && stream >> x) {
        stream.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
        ++line;
        const double error = std::fabs(x - time);
        if (error < bestError) {
            if (error < tolerance) return line;
            bestLine = line;
            bestError = error;
        }
        stream.peek();
    }
    std::cout << "WARNING: Time t=" << time
              << " was not found in file during extractValues. Values were extracted from best matching time with "
                 "error: "
              << bestError << std::endl;
    return bestLine;
}

searchResult plainSearch(const std::string& file, double time, double tolerance) {
    std::istringstream stream(file);
    captureOutput out;
    const int line = lineByLineSearch(stream, time, tolerance);
    return {line, out.text()};
}

// The reader's search, which runs on the index.
searchResult readerSearch(const std::string& file, double time, double tolerance) {
    std::istringstream stream(file);
    captureOutput out;
    const int line = reader::findStartTimeLine(stream, time, tolerance);
    return {line, out.text()};
}

searchResult indexedSearch(const timeIndex& index, double time, double tolerance) {
    captureOutput out;
    const int line = index.find(time, tolerance);
    return {line, out.text()};
}

// Every stored time, points between and around them, the tolerance edges and
// times no error can reach.
std::vector<double> queriesFor(const std::vector<double>& stored) {
    std::vector<double> q = {0.0, -1.0, 1e30, -1e30, std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::quiet_NaN()};
    for (std::size_t i = 0; i < stored.size(); ++i) {
        const double t = stored[i];
        for (const double d : {0.0, 5e-9, -5e-9, 1e-8, -1e-8, 2e-8, 0.5, -0.5, 1e-3}) q.push_back(t + d);
        if (i + 1 < stored.size()) q.push_back(0.5 * (t + stored[i + 1]));
    }
    return q;
}

void expectSameSearches(const std::string& file, const std::vector<double>& queries, const std::string& label) {
    std::istringstream stream(file);
    timeIndex index;
    index.build(stream);
    for (const double tolerance : {1e-8, 1e-10, 0.3}) {
        for (const double t : queries) {
            const searchResult plain = plainSearch(file, t, tolerance);
            const searchResult indexed = indexedSearch(index, t, tolerance);
            EXPECT_EQ(indexed.line, plain.line) << label << ": t = " << t << ", tolerance " << tolerance;
            EXPECT_EQ(indexed.printed, plain.printed) << label << ": t = " << t << ", tolerance " << tolerance;
            const searchResult helper = readerSearch(file, t, tolerance);
            EXPECT_EQ(helper.line, plain.line) << label << ": t = " << t << ", tolerance " << tolerance;
            EXPECT_EQ(helper.printed, plain.printed) << label << ": t = " << t << ", tolerance " << tolerance;
        }
    }
}

std::string timeFile(const std::vector<double>& times) {
    std::ostringstream s;
    s.precision(16);
    for (const double t : times) s << t << "\n";
    return s.str();
}

struct timeFileCase {
    const char* name;
    std::string content;
    std::vector<double> stored;  // the times the queries are built around
};

std::vector<timeFileCase> timeFileCases() {
    auto of = [](const char* name, std::vector<double> t) { return timeFileCase{name, timeFile(t), t}; };
    return {
        of("increasing", {0, 0.25, 0.5, 0.75, 1}),
        of("restarted", {0, 1, 2, 3, 2, 3, 4}),
        of("restarted twice", {0, 1, 2, 1, 2, 1, 2, 3}),
        of("one time", {0}),
        of("equal errors either side", {0, 0.25, 0.5}),
        of("later line of equal error first in time", {0.5, 0.25, 0}),
        of("times closer than the tolerance", {0, 5e-9, 1e-8, 1.5e-8, 3e-8, 1e-8}),
        of("all equal", {2, 2, 2, 2}),
        of("decreasing", {4, 3, 2, 1, 0}),
        of("negative and huge", {-5, -1e25, 1e25, 3}),
        of("rounded sums", {0.1, 0.2, 0.30000000000000004, 0.3, 0.1 + 0.2}),
        {"empty", "", {}},
        {"blank lines and extra columns", "0 9 9\n\n\n1\t7\n  2\n\n", {0, 1, 2}},
        {"text line ends the search", "0\n1\nabc\n2\n", {0, 1, 2}},
        {"last line without line end", "0\n1\n2", {0, 1, 2}},
        {"carriage returns", "0\r\n1\r\n2\r\n", {0, 1, 2}},
        {"text after a time", "0\n1 restart\n2x\n3\n", {0, 1, 2, 3}},
        {"no number a stream reads", "0\n1e\n+-1\n2\n", {0, 1, 2}},
    };
}

TEST(timeIndex, findsTheRecordAndWarningOfTheLineByLineSearch) {
    for (const timeFileCase& c : timeFileCases()) expectSameSearches(c.content, queriesFor(c.stored), c.name);
}

// Random files over a few distinct times, so that repeats and ties are common;
// half of them in increasing order.
TEST(timeIndex, findsTheRecordOfTheLineByLineSearchOnRandomFiles) {
    std::mt19937 random(7);
    for (int trial = 0; trial < 60; ++trial) {
        std::uniform_int_distribution<int> length(0, 40);
        std::uniform_int_distribution<int> grid(0, 12);
        std::vector<double> stored(static_cast<std::size_t>(length(random)));
        for (double& t : stored) t = 0.25 * grid(random) + (grid(random) == 0 ? 3e-9 : 0.0);
        // Increasing files, as most runs store them, are searched in their own order.
        if (trial % 2 == 0) std::sort(stored.begin(), stored.end());
        if (trial % 4 == 0) stored.erase(std::unique(stored.begin(), stored.end()), stored.end());
        std::vector<double> queries = queriesFor(stored);
        for (int i = 0; i < 20; ++i) queries.push_back(0.01 * std::uniform_int_distribution<int>(-50, 350)(random));
        expectSameSearches(timeFile(stored), queries, "random file " + std::to_string(trial));
    }
}

// The position reached by reading k lines, or -1 when the stream ran out.
std::streamoff skippedTo(const std::string& file, int k) {
    std::istringstream stream(file);
    if (!reader::skipForward(stream, k)) return -1;
    return stream.tellg();
}

TEST(lineIndex, standsWhereReadingKLinesStands) {
    std::string longLines;
    for (int i = 0; i < 5; ++i) longLines += std::string(70000 + 13 * i, '7') + "\n";
    const std::vector<std::string> files = {"", "\n", "0\n1\n2\n", "0\n1\n2", "\n\n\nx\n", "a\r\nb\r\n", longLines,
                                            longLines + "tail"};
    for (const std::string& file : files) {
        std::istringstream stream(file);
        lineIndex index;
        index.build(stream);
        for (int k = 0; k <= index.lineEnds() + 2; ++k)
            EXPECT_EQ(index.afterLines(k), skippedTo(file, k)) << "k = " << k << " in a file of " << file.size()
                                                               << " bytes";
    }
}

// The position reached by reading k times as the search reads them (a
// number, then the rest of its line), or -1 when the stream ran out.
std::streamoff afterTimesRead(const std::string& file, int k) {
    std::istringstream stream(file);
    double x = 0.0;
    for (int i = 0; i < k; ++i) {
        if (!(stream >> x)) return -1;
        stream.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    }
    return stream.tellg();
}

// The times a reader that takes number after number gets from where reading
// k times as the search reads them leaves the stream; none when it ran out.
std::vector<double> timesReadOn(const std::string& file, int k) {
    const std::streamoff at = afterTimesRead(file, k);
    std::vector<double> times;
    if (at < 0) return times;
    std::istringstream stream(file);
    stream.seekg(at);
    for (double x = 0.0; stream >> x; stream >> std::ws) times.push_back(x);
    return times;
}

std::vector<double> indexReadsOn(const timeIndex& index, int k) {
    timeLines::cursor at = index.after(k);
    std::vector<double> times;
    for (double x = 0.0; index.lines().nextNumber(at, x);) times.push_back(x);
    return times;
}

// Blank lines between the times hold no record: the stream is put after the
// line of record k, wherever blank lines stand. The walk over the stored
// times reads on from there as the time stream would: every number, blank
// lines skipped, up to the first text that is no number.
TEST(timeIndex, standsWhereReadingKTimesOfTheTimeFileStands) {
    for (const timeFileCase& c : timeFileCases()) {
        std::istringstream stream(c.content);
        timeIndex index;
        index.build(stream);
        for (int k = 0; k <= index.records() + 2; ++k) {
            EXPECT_EQ(index.after(k).stopped, afterTimesRead(c.content, k) < 0) << c.name << ", k = " << k;
            EXPECT_EQ(indexReadsOn(index, k), timesReadOn(c.content, k)) << c.name << ", k = " << k;
        }
    }
}

TEST(meshModeTotals, giveTheModeTotalOfTheFirstNMeshLines) {
    const std::vector<std::string> files = {
        "0\t4\t20\t25\t4 0 0\t4 0 0\t4 0 0\t4 0 0\n",               // one line stands for every record
        "0 4 20 25\n1 2 10 50\n2 3 15 33\n",                        // one line per record
        "0 4 20 25\n1 2 10 50",                                     // no final line end
        "0 4 20 25\n1 2 broken\n2 3 15 33\n",                       // breaks off after the element count
        "0 4 20 25\nx 2 10 50\n",                                   // a line without a time
        "",
        "\n\n0 1 5 10\n",
        "0 1 2000000000 10\n1 1 2000000000 10\n",                 // totals beyond the range of int
        "0 1 -2000000000 10\n",
    };
    for (const std::string& file : files) {
        std::istringstream stream(file);
        meshModeTotals totals;
        totals.build(stream);
        for (int n = 0; n <= 7; ++n) {
            std::istringstream plain(file);
            int modes = -1;
            reader::readMeshSize(plain, n, modes);
            EXPECT_EQ(totals.modes(n), modes) << "n = " << n << " for mesh file \"" << file << "\"";
        }
    }
}

}  // namespace
}  // namespace kelva
