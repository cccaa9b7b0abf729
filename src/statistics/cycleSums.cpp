/*
 * Adds each counted cycle to running sums, and merges the sums of another count on the same curve
 * by adding them and keeping the larger maximum range.
 */
#include "statistics/cycleSums.h"

#include <algorithm>
#include <cmath>

namespace kelva {

void cycleSums::cycle(double range, double mean, double count) {
    // Example: count 0.5, range 10 and m 3 give 0.5 * 1000 = 500.
    const double powered = count * std::pow(range, m_m);
    m_cycles += count;
    m_powered += powered;
    // Only with a mean-load term: the cycle's powered range is divided by that term's factor at
    // the cycle's mean.
    if (m_meanLoad.present()) m_weighted += powered / m_meanLoad.factor(mean);
    m_maxRange = std::max(m_maxRange, range);
}

cycleSums& cycleSums::operator+=(const cycleSums& other) {
    m_cycles += other.m_cycles;
    m_powered += other.m_powered;
    m_weighted += other.m_weighted;
    m_maxRange = std::max(m_maxRange, other.m_maxRange);
    return *this;
}

}  // namespace kelva
