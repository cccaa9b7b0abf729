#include "results/restartOrder.h"

#include <algorithm>
#include <deque>
#include <numeric>

namespace kelva {

namespace {

// For every record s, the last record whose time is the same as T[s].
// Records are visited in order of time: the records of the same time as T[s]
// form a window of that order whose ends only move forward, so the largest
// record of each window is kept in a queue and the whole file costs n log n,
// however often a time repeats.
std::vector<std::size_t> lastOccurrences(const std::vector<double>& T, const timeTolerance& tolerance) {
    std::vector<std::size_t> order(T.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return T[a] < T[b]; });
    std::vector<std::size_t> last(T.size());
    std::deque<std::size_t> largest;  // positions in order, their records decreasing
    std::size_t low = 0;
    std::size_t high = 0;
    for (const std::size_t s : order) {
        const double within = tolerance.at(T[s]);
        while (high < order.size() && (T[order[high]] - T[s] < within || T[order[high]] == T[s])) {
            while (!largest.empty() && order[largest.back()] <= order[high]) largest.pop_back();
            largest.push_back(high++);
        }
        while (T[s] - T[order[low]] >= within && T[order[low]] != T[s]) ++low;
        while (largest.front() < low) largest.pop_front();
        last[s] = order[largest.front()];
    }
    return last;
}

}  // namespace

restartOrder::restartOrder(const std::vector<double>& times) : m_tolerance(times), m_kept(times.size(), false) {
    // The times of a run that never restarted each lie more than the
    // tolerance after the one before: every record is kept, and no copy of
    // the times or sort of them is needed.
    if (increaseBeyondTolerance(times)) {
        m_kept.flip();
        m_keptCount = times.size();
        return;
    }
    m_times = times;
    const std::vector<std::size_t> last = lastOccurrences(times, m_tolerance);
    for (std::size_t s = 0; s < times.size(); s = last[s] + 1) {
        m_kept[last[s]] = true;
        ++m_keptCount;
    }
}

bool restartOrder::increaseBeyondTolerance(const std::vector<double>& times) const {
    for (std::size_t k = 1; k < times.size(); ++k) {
        const double step = times[k] - times[k - 1];
        if (!(step >= m_tolerance.at(times[k - 1]) && step >= m_tolerance.at(times[k]))) return false;
    }
    return true;
}

std::size_t restartOrder::keptBefore(std::size_t k) const {
    while (k-- > 0)
        if (m_kept[k]) return k;
    return npos;
}

std::size_t restartOrder::firstDecrease() const {
    if (m_times.empty()) return npos;  // every time after the one before
    std::size_t before = npos;
    for (std::size_t k = 0; k < m_kept.size(); ++k) {
        if (!m_kept[k]) continue;
        if (before != npos && !(m_times[k] > m_times[before])) return k;
        before = k;
    }
    return npos;
}

}  // namespace kelva
