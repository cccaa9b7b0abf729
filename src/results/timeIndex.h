// The stored times of time.dat, read once when the file is opened, so that the
// record of a requested time is found without rescanning the file. The answer
// is the one of the line-by-line search of the time file: the first line in
// file order whose time lies within the tolerance; else the first line with
// the smallest error, with the not-found warning; line 1 when the file holds
// no time. Blank lines hold no record. Also knows where a reader that reads
// on after a record starts, and the tolerance within which a time is a
// stored time. Keeps the lines it was built from.
#pragma once

#include <cstdint>
#include <istream>
#include <vector>

#include "results/timeLines.h"
#include "results/timeTolerance.h"

namespace kelva {

class timeIndex {
public:
    // Takes the times as the search does (first number of a line, until a
    // line without one; blank lines skipped) and where their lines end.
    void build(timeLines lines);
    // The same from the lines of the stream; leaves it cleared at its end.
    void build(std::istream& timeFile);

    // The record of a time: the one found, whether its time lies within the
    // tolerance, and otherwise the smallest error of any stored time.
    struct match {
        int record = 1;
        bool within = false;
        double error = 0.0;
    };
    match search(double time, double tolerance) const;
    // Record index (from 1) of time; prints the not-found warning when no
    // stored time lies within the tolerance.
    int find(double time, double tolerance) const;

    // Where a number-by-number reader of the lines stands after the line of record k.
    timeLines::cursor after(int k) const;
    int records() const { return m_records; }
    const timeLines& lines() const { return m_lines; }
    // When a time is one of the stored times.
    const timeTolerance& tolerance() const { return m_tolerance; }

    // The warning of a time search that found no time within its tolerance.
    static void reportNotFound(double time, double bestError);
    // While one lives, that warning is not given: a walk that sums such
    // times up in one line of its own (the statistics walk) holds one.
    class quiet {
    public:
        quiet() { ++s_quiet; }
        ~quiet() { --s_quiet; }
        quiet(const quiet&) = delete;
        quiet& operator=(const quiet&) = delete;
    };

    // While one lives, a time stored more than once (a restarted run that was
    // not cleaned) is found in its last record, the one the cleaning keeps:
    // the statistics walk holds one, so that its tables equal those of the
    // cleaned folder; -vtk and -print keep the first record.
    class keptRecords {
    public:
        keptRecords() { ++s_kept; }
        ~keptRecords() { --s_kept; }
        keptRecords(const keptRecords&) = delete;
        keptRecords& operator=(const keptRecords&) = delete;
    };

private:
    double timeAt(std::size_t k) const { return m_lines.times[k]; }
    // The record at position p of the distinct times in increasing order.
    std::size_t recordAt(std::size_t p) const {
        if (m_sorted.empty()) return p;
        return s_kept > 0 ? m_sortedLast[p] : m_sorted[p];
    }
    // The first position whose time is not before time, or (within) whose
    // time lies within the tolerance of it.
    std::size_t firstFrom(double time, double tolerance, bool within) const;
    match nearest(double time) const;

    inline static int s_quiet = 0;
    inline static int s_kept = 0;

    timeLines m_lines;
    // The records (from 0) of the distinct times in increasing order of time,
    // each the first record that holds its time: among lines of equal error
    // the first one wins, so later copies never do. Empty when the times of
    // the records strictly increase, as a run that never restarted stores
    // them: the order is then the records' own.
    std::vector<std::uint32_t> m_sorted;
    std::vector<std::uint32_t> m_sortedLast;  // the same, each the last record that holds its time
    std::size_t m_distinct = 0;  // the number of such times
    timeTolerance m_tolerance;
    int m_records = 0;
};

}  // namespace kelva
