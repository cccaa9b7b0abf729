#include "statistics/cycleSums.h"

#include <algorithm>
#include <cmath>

namespace kelva {

void cycleSums::cycle(double range, double count) {
    m_cycles += count;
    m_powered += count * std::pow(range, m_m);
    m_maxRange = std::max(m_maxRange, range);
}

cycleSums& cycleSums::operator+=(const cycleSums& other) {
    m_cycles += other.m_cycles;
    m_powered += other.m_powered;
    m_maxRange = std::max(m_maxRange, other.m_maxRange);
    return *this;
}

}  // namespace kelva
