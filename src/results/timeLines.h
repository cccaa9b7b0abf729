// The lines of time.dat as every reader takes them: line k that holds a time
// is record k; blank lines (empty, or only white space) are white space
// between the records and hold none. A record line's time is its first number.
#pragma once

#include <cstddef>
#include <ios>
#include <istream>
#include <string>
#include <vector>

namespace kelva {

struct timeLines {
    std::vector<double> times;         // per record; infinity for a line without a number
    std::vector<std::streamoff> ends;  // per record, the position after its line end; -1 without one
    std::vector<std::size_t> lineOf;   // per record, its line in the file (from 0)
    std::size_t lines = 0;             // lines of the file, blank ones included

    // Reads the stream from its start to its end.
    static timeLines read(std::istream& in);
    static bool isBlank(const std::string& line);

    // The records to keep as lines of the file: blank lines are dropped.
    std::vector<bool> lineKeep(const std::vector<bool>& recordKeep) const;
    bool hasBlankLines() const { return lines != times.size(); }
};

}  // namespace kelva
