// The reversals of a series taken one value at a time (its first value,
// every local maximum and minimum, and its last value; the same reversals
// the rainflow count finds). Between two reversals the series only rises or
// only falls, so where it crosses a level and how high it gets in between
// follow from its reversals alone, for a level (the mean) known only at the
// end. Memory: 8 bytes a reversal, held in blocks rather than in one array
// that doubles, so a long record costs what its reversals are.
#pragma once

#include <cstddef>
#include <deque>

#include "statistics/reversalFilter.h"

namespace kelva {

class reversalSeries {
public:
    void add(double value);

    // Values taken so far.
    long samples() const { return m_filter.samples(); }
    // Reversals as if the series ended now: the last value taken is one.
    std::size_t size() const { return m_reversals.size() + (m_filter.hasPending() ? 1 : 0); }
    // Reversal i of size(), in the order of the series.
    double operator[](std::size_t i) const { return i < m_reversals.size() ? m_reversals[i] : m_filter.pending(); }

private:
    reversalFilter m_filter;
    std::deque<double> m_reversals;  // confirmed reversals, the first value first
};

}  // namespace kelva
