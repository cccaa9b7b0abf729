// Rainflow counting of one signal as it streams in, one sample at a time: the
// samples are reduced to their reversals (the first and the last sample are
// reversals, a sample that continues a rise or a fall replaces the one before
// it, a run of equal values counts once), and each new reversal is counted by
// the three-point rule with a moving starting point. Only the reversals not
// yet closed into a cycle are kept, never the history; what is left at the
// end (the residue) counts as half cycles. Each cycle carries its range and
// its mean, the mean of its two reversals. The counted cycles go to a sink,
// so the same counter serves damage sums and tests that list the cycles.
#pragma once

#include <cstddef>
#include <vector>

#include "statistics/reversalFilter.h"

namespace kelva {

class rainflowCounter {
public:
    // Receives every counted range with its mean and its count, 1 (full cycle) or 0.5 (half cycle).
    class sink {
    public:
        virtual void cycle(double range, double mean, double count) = 0;

    protected:
        ~sink() = default;
    };

    // One more sample of the signal; its closed cycles go to out.
    void add(double value, sink& out);
    // The cycles still open as if the signal ended now: the last sample taken
    // as a reversal, the three-point rule applied once more, and the residue
    // counted as half cycles. The counter is left as it was, so more samples
    // may follow and the closed and open cycles of any moment add up.
    void countOpen(sink& out) const;

    // Samples taken so far.
    long samples() const { return m_filter.samples(); }
    // Reversals held: what the counter's memory grows with.
    std::size_t openReversals() const { return m_reversals.size() + (m_filter.hasPending() ? 1 : 0); }

private:
    // A confirmed reversal enters the three-point rule.
    static void push(std::vector<double>& reversals, double value, sink& out);

    reversalFilter m_filter;
    std::vector<double> m_reversals;  // open reversals; the first is the starting point
};

}  // namespace kelva
