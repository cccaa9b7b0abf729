// The stored times of time.dat, read once when the file is opened, so that the
// record of a requested time is found without rescanning the file. The answer
// is the one of the line-by-line search of the time file: the first line in
// file order whose time lies within the tolerance; else the first line with
// the smallest error, with the not-found warning; line 1 when the file holds
// no time. Also knows where every line starts, to put the time stream on the
// line after a record.
#pragma once

#include <ios>
#include <istream>
#include <vector>

#include "results/lineIndex.h"

namespace kelva {

class timeIndex {
public:
    // Reads the times as the search does (first number of a line, until a
    // line without one) and the line starts; leaves the stream cleared at its end.
    void build(std::istream& timeFile);

    // Record index (from 1) of time; prints the not-found warning when no
    // stored time lies within the tolerance.
    int find(double time, double tolerance) const;

    // The position after k whole lines, -1 past the last line end.
    std::streamoff afterLines(int k) const { return m_lines.afterLines(k); }
    int records() const { return m_records; }

    // The warning of a time search that found no time within its tolerance.
    static void reportNotFound(double time, double bestError);

private:
    struct entry {
        double time;
        int line;
    };
    // Distinct times in increasing order, each with the first line that holds it:
    // among lines of equal error the first one wins, so later copies never do.
    std::vector<entry> m_sorted;
    lineIndex m_lines;
    int m_records = 0;
};

}  // namespace kelva
