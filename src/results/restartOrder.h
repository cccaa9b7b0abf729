// The order of the records a crashed and restarted run leaves: the restart
// writes again, from an earlier stored time on, times it had stored before.
// For every time its last occurrence is kept, and the records written between
// its first occurrence and the restart are superseded.
#pragma once

#include <cstddef>
#include <vector>

#include "results/timeTolerance.h"

namespace kelva {

class restartOrder {
public:
    // From the times of time.dat's records in file order.
    explicit restartOrder(const std::vector<double>& times);

    // Per record, whether it is kept.
    const std::vector<bool>& kept() const { return m_kept; }
    bool keepsAll() const { return m_keptCount == m_kept.size(); }
    // The first kept record (from 0) whose time is not after that of the kept
    // record before it, which no restart explains; npos when the kept times increase.
    std::size_t firstDecrease() const;
    // The kept record before record k.
    std::size_t keptBefore(std::size_t k) const;
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);
    const timeTolerance& tolerance() const { return m_tolerance; }

private:
    bool increaseBeyondTolerance(const std::vector<double>& times) const;

    std::vector<double> m_times;  // kept only when some time does not increase
    timeTolerance m_tolerance;
    std::vector<bool> m_kept;
    std::size_t m_keptCount = 0;
};

}  // namespace kelva
