// Which values of a series are its reversals, decided one value at a time:
// the first value is one, a value that continues a rise or a fall replaces
// the one before it as the candidate, a run of equal values counts once, and
// a change of direction confirms the candidate. The last value is the
// candidate still pending, a reversal if the series ends there. Shared by
// the rainflow count and by the series of reversals the short-term
// statistics keep.
#pragma once

namespace kelva {

class reversalFilter {
public:
    // One more value; returns true with `confirmed` set when it makes a
    // value a reversal: the first value itself, or the pending candidate.
    bool add(double value, double& confirmed);

    long samples() const { return m_samples; }
    bool hasPending() const { return m_hasPending; }
    // The last value of the current rise or fall (valid with hasPending()).
    double pending() const { return m_last; }

private:
    double m_last = 0.0;  // the last value that was not a repeat
    int m_direction = 0;  // +1 rising, -1 falling
    bool m_hasPending = false;
    long m_samples = 0;
};

}  // namespace kelva
