/*
 * Builds the record table of a time file in one pass: read walks the stream line by line, counts
 * every line and hands each line that is not blank to add. add stores the line's first number as
 * the record's time and keeps text and readings only for lines that are not plain. The lookups
 * checkedTime, textOf and nextNumber fall back to times[k] whenever unusual finds no entry, so a
 * plain record costs one double. The line map stays empty until a blank line makes line and record
 * numbers differ.
 */
#include "results/timeLines.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <fstream>

namespace kelva {

namespace {

// An empty line is blank too, since all_of over no characters is true; a line holding only a
// carriage return also counts as blank.
bool isBlank(const std::string& line) {
    return std::all_of(line.begin(), line.end(), [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
}

// The leading number of a line read strictly: white space, an optional '+',
// then a number as from_chars reads it; NaN unless it is finite.
double checkedLeading(const std::string& line) {
    const char* first = line.data();
    const char* last = first + line.size();
    while (first != last && std::isspace(static_cast<unsigned char>(*first))) ++first;
    if (first != last && *first == '+') ++first;
    double time = 0.0;
    // from_chars takes neither leading white space nor a '+', hence the two skips above. end !=
    // first rejects a line without digits, and isfinite rejects an "inf" or "nan" that from_chars
    // does read.
    const auto [end, ec] = std::from_chars(first, last, time);
    const bool finite = ec == std::errc() && end != first && std::isfinite(time);
    return finite ? time : std::numeric_limits<double>::quiet_NaN();
}

// Reads on from a number just read: true when only white space follows it.
bool onlySpaceAfter(std::istringstream& values) {
    // std::ws sets eofbit only on reaching the end of the text, so for "1.5 x" this is false and
    // for "1.5  " it is true.
    values >> std::ws;
    return values.eof();
}

// Further numbers after the first, one after another, until the line ends
// (true: the reader goes on) or holds text that is no number (false).
bool readRest(std::istringstream& values, std::vector<double>& numbers) {
    double x = 0.0;
    // A failed extraction ends the loop and returns false, which makes the number-by-number reader
    // stop for good at that line; reaching the line end after a number returns true.
    while (values >> x) {
        numbers.push_back(x);
        if (onlySpaceAfter(values)) return true;
    }
    return false;
}

// Compares bits rather than values, so a line counts as plain only when both readings give the
// identical double; == would also let -0.0 and 0.0 pass as equal.
bool sameBits(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

}  // namespace

timeLines timeLines::read(std::istream& in, std::size_t most) {
    timeLines t;
    // Clearing first lets a stream that is already at its end, or has failed, be read again from
    // its start.
    in.clear();
    in.seekg(0, std::ios::beg);
    std::string line;
    std::istringstream values;
    while (t.records() < most && std::getline(in, line)) {
        // getline sets eofbit only when the last line has no line end, so for "1\n2" the second
        // line gets ended false.
        const bool ended = !in.eof();
        ++t.lines;
        if (!isBlank(line)) t.add(line, ended, values);
    }
    // Clears the failure flags set by the last getline and moves to the end, even when `most`
    // stopped the loop early.
    in.clear();
    in.seekg(0, std::ios::end);
    t.times.shrink_to_fit();
    t.m_lineOf.shrink_to_fit();
    return t;
}

timeLines timeLines::read(const std::string& path) {
    // Binary mode keeps a '\r' at a line end, which the blank test and both readings treat as
    // white space. A file that fails to open makes the first getline fail, so the result holds no
    // record.
    std::ifstream in(path, std::ios::binary);
    return read(in);
}

void timeLines::add(const std::string& line, bool ended, std::istringstream& values) {
    values.clear();
    values.str(line);
    double first = 0.0;
    const bool hasNumber = static_cast<bool>(values >> first);
    times.push_back(hasNumber ? first : std::numeric_limits<double>::infinity());
    lastEnded = ended;
    const std::size_t record = records() - 1;
    if (m_lineOf.empty() && lines - 1 != record) {
        for (std::size_t k = 0; k < record; ++k) m_lineOf.push_back(k);
        m_lineOf.push_back(lines - 1);
    } else if (!m_lineOf.empty()) {
        m_lineOf.push_back(lines - 1);
    }
    const bool alone = hasNumber && onlySpaceAfter(values);
    const double checked = checkedLeading(line);
    // A plain line returns here without an entry.
    if (alone && !std::isnan(checked) && sameBits(checked, first)) return;
    // Every other line gets an entry: checked may be NaN, and numbers holds the first number plus,
    // when text follows it, the numbers readRest gets with readOn saying whether the reader goes
    // on.
    unusualLine u{line, {}, alone, checked};
    if (hasNumber) u.numbers.push_back(first);
    if (hasNumber && !alone) u.readOn = readRest(values, u.numbers);
    // Records arrive in increasing order, so m_unusual stays sorted for the binary search in
    // unusual.
    m_unusual.emplace_back(records() - 1, std::move(u));
}

const timeLines::unusualLine* timeLines::unusual(std::size_t k) const {
    // A binary search by record index; a record without an entry is plain.
    const auto it = std::lower_bound(m_unusual.begin(), m_unusual.end(), k,
                                     [](const auto& entry, std::size_t record) { return entry.first < record; });
    return it != m_unusual.end() && it->first == k ? &it->second : nullptr;
}

bool timeLines::checkedTime(std::size_t k, double& time) const {
    const unusualLine* u = unusual(k);
    // For a plain record the stored time is also its checked time, because add keeps no entry only
    // when both readings are bit-identical.
    time = u == nullptr ? times[k] : u->checked;
    return !std::isnan(time);
}

std::string timeLines::textOf(std::size_t k) const {
    const unusualLine* u = unusual(k);
    return u == nullptr ? std::string() : u->text;
}

// Each plain record yields its one time, and each unusual record yields its stored numbers. After
// the last number of an unusual line whose readOn is false, the reader stops for good. Example: "1
// x" followed by "2" yields 1, and never 2.
bool timeLines::nextNumber(cursor& at, double& time) const {
    while (!at.stopped && at.record < records()) {
        const unusualLine* u = unusual(at.record);
        const std::size_t count = u == nullptr ? 1 : u->numbers.size();
        if (at.number < count) {
            time = u == nullptr ? times[at.record] : u->numbers[at.number];
            ++at.number;
            return true;
        }
        at.stopped = u != nullptr && !u->readOn;
        ++at.record;
        at.number = 0;
    }
    return false;
}

std::vector<bool> timeLines::lineKeep(const std::vector<bool>& recordKeep) const {
    // Blank lines stay false and are dropped; records past the end of recordKeep are dropped as
    // well.
    std::vector<bool> keep(lines, false);
    for (std::size_t k = 0; k < records() && k < recordKeep.size(); ++k) keep[lineOf(k)] = recordKeep[k];
    return keep;
}

}  // namespace kelva
