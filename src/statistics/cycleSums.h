// What the counted cycles of one point amount to, kept as sums so that the
// counts of several runs (or of parts of one run) add up: the number of
// cycles, the sum of count * range^m that the damage-equivalent load is made
// of, the same sum with each cycle weighted by its curve's mean-load factor
// that Miner damage is made of, and the largest range.
#pragma once

#include "statistics/rainflowCounter.h"
#include "statistics/tnCurve.h"

namespace kelva {

class cycleSums : public rainflowCounter::sink {
public:
    // Sums on the curve's exponent, weighted by its mean-load term where it has one.
    explicit cycleSums(const tnCurve& curve) : m_m(curve.m()), m_meanLoad(curve.meanLoad()) {}

    void cycle(double range, double mean, double count) override;
    // The sums of another count on the same curve.
    cycleSums& operator+=(const cycleSums& other);

    double m() const { return m_m; }
    double cycles() const { return m_cycles; }            // full cycles plus half of the half cycles
    double poweredRanges() const { return m_powered; }    // sum of count * range^m, N^m
    // Sum of count * range^m / (aD(mean) / aD), N^m: poweredRanges on a curve without mean load.
    double damageRanges() const { return m_meanLoad.present() ? m_weighted : m_powered; }
    double maxRange() const { return m_maxRange; }        // 0 when nothing was counted

private:
    double m_m;
    tnCurve::meanLoadTerm m_meanLoad;
    double m_cycles = 0.0;
    double m_powered = 0.0;
    double m_weighted = 0.0;
    double m_maxRange = 0.0;
};

}  // namespace kelva
