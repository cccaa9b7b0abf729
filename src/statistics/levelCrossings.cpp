#include "statistics/levelCrossings.h"

#include <algorithm>

namespace kelva {

void levelCrossings::add(double value) {
    const bool crossing = m_started && m_previous < m_level && m_level <= value;
    if (crossing) {
        // The value past a crossing opens the next interval, so the peak of
        // the one before is complete without it.
        if (m_upCrossings > 0) m_peaks.push_back(m_highest - m_level);
        ++m_upCrossings;
        m_highest = value;
    } else if (m_upCrossings > 0) {
        m_highest = std::max(m_highest, value);
    }
    m_previous = value;
    m_started = true;
}

}  // namespace kelva
