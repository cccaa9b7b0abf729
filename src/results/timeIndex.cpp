#include "results/timeIndex.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <iostream>
#include <limits>
#include <utility>

namespace kelva {

namespace {

// The error the search starts from: no line with an error at least this large is ever chosen.
constexpr double noError = 1e20;

}  // namespace

void timeIndex::build(timeLines lines) {
    m_lines = std::move(lines);
    const std::vector<double>& times = m_lines.times;
    // The search ends at the first line that holds no number.
    const auto end = std::find_if(times.begin(), times.end(), [](double t) { return !std::isfinite(t); });
    const auto searched = static_cast<std::size_t>(end - times.begin());
    m_tolerance = timeTolerance();
    for (std::size_t k = 1; k < searched; ++k) m_tolerance.addStep(times[k - 1], times[k]);
    m_records = static_cast<int>(searched);
    m_sorted.clear();
    m_sortedLast.clear();
    m_distinct = searched;
    if (std::is_sorted(times.begin(), end, std::less_equal<>())) {
        m_sorted.shrink_to_fit();
        return;
    }
    m_sorted.resize(searched);
    for (std::size_t k = 0; k < m_sorted.size(); ++k) m_sorted[k] = static_cast<std::uint32_t>(k);
    const auto earlier = [this](std::uint32_t a, std::uint32_t b) { return timeAt(a) < timeAt(b); };
    std::stable_sort(m_sorted.begin(), m_sorted.end(), earlier);
    const auto same = [this](std::uint32_t a, std::uint32_t b) { return timeAt(a) == timeAt(b); };
    // Equal times stay in file order: the last of each run is the record a restart wrote last.
    for (std::size_t k = 0; k < m_sorted.size(); ++k)
        if (k + 1 == m_sorted.size() || !same(m_sorted[k], m_sorted[k + 1])) m_sortedLast.push_back(m_sorted[k]);
    m_sortedLast.shrink_to_fit();
    m_sorted.erase(std::unique(m_sorted.begin(), m_sorted.end(), same), m_sorted.end());
    m_sorted.shrink_to_fit();
    m_distinct = m_sorted.size();
}

void timeIndex::build(std::istream& timeFile) { build(timeLines::read(timeFile)); }

timeLines::cursor timeIndex::after(int k) const {
    timeLines::cursor at;
    const auto records = static_cast<std::size_t>(std::max(k, 0));
    // Past the searched records, or after a line that ends the file without
    // a line end, there is nothing to read on.
    at.stopped = k > m_records || (k > 0 && records == m_lines.records() && !m_lines.lastEnded);
    if (!at.stopped) at.record = records;
    return at;
}

std::size_t timeIndex::firstFrom(double time, double tolerance, bool within) const {
    const auto before = [&](std::size_t p) {
        const double t = timeAt(recordAt(p));
        return t < time && !(within && std::fabs(t - time) < tolerance);
    };
    // The positions for which before holds come first: a binary search over them.
    std::size_t low = 0;
    std::size_t high = m_distinct;
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        if (before(middle))
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

timeIndex::match timeIndex::search(double time, double tolerance) const {
    if (std::isnan(time)) return {1, false, noError};
    // The error |x - time| grows monotonically away from time on both sides,
    // so the lines within the tolerance are one run of the sorted times.
    const auto error = [this, time](std::size_t p) { return std::fabs(timeAt(recordAt(p)) - time); };
    std::size_t best = SIZE_MAX;
    for (std::size_t p = firstFrom(time, tolerance, true); p < m_distinct && error(p) < tolerance; ++p)
        best = std::min(best, recordAt(p));
    if (best != SIZE_MAX) return {static_cast<int>(best) + 1, true, 0.0};
    return nearest(time);
}

// Nearest times below and above; among every line of the smallest error the first wins.
timeIndex::match timeIndex::nearest(double time) const {
    const auto error = [this, time](std::size_t p) { return std::fabs(timeAt(recordAt(p)) - time); };
    const std::size_t above = firstFrom(time, 0.0, false);
    double bestError = noError;
    if (above < m_distinct) bestError = std::min(bestError, error(above));
    if (above > 0) bestError = std::min(bestError, error(above - 1));
    if (!(bestError < noError)) return {1, false, bestError};
    std::size_t best = SIZE_MAX;
    for (std::size_t up = above; up < m_distinct && error(up) == bestError; ++up) best = std::min(best, recordAt(up));
    for (std::size_t down = above; down > 0 && error(down - 1) == bestError; --down)
        best = std::min(best, recordAt(down - 1));
    return {static_cast<int>(best) + 1, false, bestError};
}

int timeIndex::find(double time, double tolerance) const {
    const match m = search(time, tolerance);
    if (!m.within) reportNotFound(time, m.error);
    return m.record;
}

void timeIndex::reportNotFound(double time, double bestError) {
    if (s_quiet > 0) return;
    std::cout << "WARNING: Time t=" << time
              << " was not found in file during extractValues. Values were extracted from best matching time with "
                 "error: "
              << bestError << std::endl;
}

}  // namespace kelva
