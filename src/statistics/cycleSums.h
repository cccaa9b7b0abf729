// What the counted cycles of one point amount to, kept as sums so that the
// counts of several runs (or of parts of one run) add up: the number of
// cycles, the sum of count * range^m that both Miner damage and the
// damage-equivalent load are made of, and the largest range.
#pragma once

#include "statistics/rainflowCounter.h"

namespace kelva {

class cycleSums : public rainflowCounter::sink {
public:
    explicit cycleSums(double m = 3.0) : m_m(m) {}

    void cycle(double range, double count) override;
    // The sums of another count with the same exponent m.
    cycleSums& operator+=(const cycleSums& other);

    double m() const { return m_m; }
    double cycles() const { return m_cycles; }            // full cycles plus half of the half cycles
    double poweredRanges() const { return m_powered; }    // sum of count * range^m, N^m
    double maxRange() const { return m_maxRange; }        // 0 when nothing was counted

private:
    double m_m;
    double m_cycles = 0.0;
    double m_powered = 0.0;
    double m_maxRange = 0.0;
};

}  // namespace kelva
