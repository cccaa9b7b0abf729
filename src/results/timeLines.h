// time.dat as every command and check reads it, in one pass: line k that is
// not blank holds record k; blank lines (empty, or only white space) are
// white space between the records and hold none.
//
// The readers take a record's line in three ways, which agree on nearly
// every line:
// - its time: the first number as the stream conversion reads it, infinity
//   when there is none; the search for a time, the index and the cleaning;
// - number by number: a reader that takes one number after another through
//   the file gets every number of the line and stops for good at the first
//   text that is no number; the stored time range and the walk over the
//   stored times;
// - checked: the leading number read strictly ('+' allowed, finite only);
//   the record check, which ends the run on a line without one.
// A line that holds one number and nothing else, read alike in all three
// ways, is plain. The few other lines keep their text and their readings.
#pragma once

#include <cstddef>
#include <istream>
#include <limits>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace kelva {

struct timeLines {
    std::vector<double> times;         // per record; infinity for a line without a number
    // Whether the last record's line ends with a line end: a file cut while
    // that line was written holds nothing a reader could read on to.
    bool lastEnded = true;
    std::size_t lines = 0;             // lines of the file, blank ones included

    // Reads the stream from its start to its end, or until it holds `most`
    // records; leaves the stream cleared at its end.
    static timeLines read(std::istream& in, std::size_t most = std::numeric_limits<std::size_t>::max());
    // A file that is missing or cannot be read holds no record.
    static timeLines read(const std::string& path);

    std::size_t records() const { return times.size(); }
    // Record k's line in the file (from 0).
    std::size_t lineOf(std::size_t k) const { return m_lineOf.empty() ? k : m_lineOf[k]; }
    // Record k's (from 0) time as the record check reads it; false when its
    // line does not start with a finite number so read.
    bool checkedTime(std::size_t k, double& time) const;
    // The text of record k's line when it is not plain; empty for a plain one.
    std::string textOf(std::size_t k) const;

    // Where a number-by-number reader stands: at number `number` of record
    // `record`'s line, or stopped for good at text that is no number.
    struct cursor {
        std::size_t record = 0;
        std::size_t number = 0;
        bool stopped = false;
    };
    // The next number such a reader gets, false when the file holds no
    // further one for it.
    bool nextNumber(cursor& at, double& time) const;

    // The records to keep as lines of the file: blank lines are dropped.
    std::vector<bool> lineKeep(const std::vector<bool>& recordKeep) const;
    // Whether every record's line is plain, so that `times` is every reading of it.
    bool allPlain() const { return m_unusual.empty(); }
    bool hasBlankLines() const { return lines != times.size(); }

private:
    // A line that is not plain, with its readings.
    struct unusualLine {
        std::string text;
        std::vector<double> numbers;  // as read number by number
        bool readOn = false;          // whether that reader goes on past the line
        double checked = 0.0;         // NaN without a checked time
    };

    // values is the one stream every line is read through.
    void add(const std::string& line, bool ended, std::istringstream& values);
    const unusualLine* unusual(std::size_t k) const;

    std::vector<std::pair<std::size_t, unusualLine>> m_unusual;  // by record, increasing
    // The line of every record, kept only once a blank line has put lines
    // and records apart: the index stays small for long runs.
    std::vector<std::size_t> m_lineOf;
};

}  // namespace kelva
