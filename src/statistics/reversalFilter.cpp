/*
 * Keeps the last distinct value and the direction of the current rise or fall, and confirms that
 * value as a reversal once the direction turns.
 */
#include "statistics/reversalFilter.h"

namespace kelva {

bool reversalFilter::add(double value, double& confirmed) {
    ++m_samples;
    if (m_samples == 1) {
        m_last = value;
        confirmed = value;
        return true;
    }
    // A repeat is counted in m_samples but changes neither the candidate nor the direction.
    if (value == m_last) return false;
    const int direction = value > m_last ? 1 : -1;
    // Example: 1, 3, 2: 1 is confirmed at once, 3 becomes pending rising, and 2 falls, which
    // confirms 3.
    const bool turned = m_hasPending && direction != m_direction;
    if (turned) confirmed = m_last;
    m_last = value;
    m_hasPending = true;
    m_direction = direction;
    return turned;
}

}  // namespace kelva
