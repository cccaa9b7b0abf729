// The stored times of time.dat, read once when the file is opened, so that the
// record of a requested time is found without rescanning the file. The answer
// is the one of the line-by-line search of the time file: the first line in
// file order whose time lies within the tolerance; else the first line with
// the smallest error, with the not-found warning; line 1 when the file holds
// no time. Blank lines hold no record. Also knows where every record line
// ends, to put the time stream on the record after it, and the tolerance
// within which a time is a stored time.
#pragma once

#include <ios>
#include <istream>
#include <vector>

#include "results/timeTolerance.h"

namespace kelva {

class timeIndex {
public:
    // Reads the times as the search does (first number of a line, until a
    // line without one; blank lines skipped) and where their lines end;
    // leaves the stream cleared at its end.
    void build(std::istream& timeFile);

    // Record index (from 1) of time; prints the not-found warning when no
    // stored time lies within the tolerance.
    int find(double time, double tolerance) const;

    // The position after the line of record k, -1 past the last record.
    std::streamoff afterRecords(int k) const;
    int records() const { return m_records; }
    // When a time is one of the stored times.
    const timeTolerance& tolerance() const { return m_tolerance; }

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
    std::vector<std::streamoff> m_ends;
    timeTolerance m_tolerance;
    int m_records = 0;
};

}  // namespace kelva
