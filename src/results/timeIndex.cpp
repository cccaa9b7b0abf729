#include "results/timeIndex.h"

#include <algorithm>
#include <climits>
#include <cmath>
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
    m_sorted.resize(searched);
    for (std::size_t k = 0; k < m_sorted.size(); ++k) m_sorted[k] = static_cast<std::uint32_t>(k);
    const auto earlier = [this](std::uint32_t a, std::uint32_t b) { return timeAt(a) < timeAt(b); };
    std::stable_sort(m_sorted.begin(), m_sorted.end(), earlier);
    const auto same = [this](std::uint32_t a, std::uint32_t b) { return timeAt(a) == timeAt(b); };
    m_sorted.erase(std::unique(m_sorted.begin(), m_sorted.end(), same), m_sorted.end());
    m_sorted.shrink_to_fit();
}

void timeIndex::build(std::istream& timeFile) { build(timeLines::read(timeFile)); }

std::streamoff timeIndex::afterRecords(int k) const {
    if (k <= 0) return 0;
    if (k > m_records) return -1;
    return m_lines.ends[static_cast<std::size_t>(k - 1)];
}

timeLines::cursor timeIndex::after(int k) const {
    timeLines::cursor at;
    // A line that ends the file leaves nothing to read on.
    if (afterRecords(k) < 0)
        at.stopped = true;
    else
        at.record = static_cast<std::size_t>(std::max(k, 0));
    return at;
}

timeIndex::match timeIndex::search(double time, double tolerance) const {
    if (std::isnan(time)) return {1, false, noError};
    // The error |x - time| grows monotonically away from time on both sides,
    // so the lines within the tolerance are one run of the sorted times.
    const auto error = [this, time](std::uint32_t k) { return std::fabs(timeAt(k) - time); };
    auto it = std::partition_point(m_sorted.begin(), m_sorted.end(), [&](std::uint32_t k) {
        return timeAt(k) < time && !(error(k) < tolerance);
    });
    int best = INT_MAX;
    for (; it != m_sorted.end() && error(*it) < tolerance; ++it) best = std::min(best, static_cast<int>(*it) + 1);
    if (best != INT_MAX) return {best, true, 0.0};
    return nearest(time);
}

// Nearest times below and above; among every line of the smallest error the first wins.
timeIndex::match timeIndex::nearest(double time) const {
    const auto error = [this, time](std::uint32_t k) { return std::fabs(timeAt(k) - time); };
    const auto above = std::partition_point(m_sorted.begin(), m_sorted.end(),
                                            [&](std::uint32_t k) { return timeAt(k) < time; });
    double bestError = noError;
    if (above != m_sorted.end()) bestError = std::min(bestError, error(*above));
    if (above != m_sorted.begin()) bestError = std::min(bestError, error(*(above - 1)));
    if (!(bestError < noError)) return {1, false, bestError};
    int best = INT_MAX;
    for (auto up = above; up != m_sorted.end() && error(*up) == bestError; ++up)
        best = std::min(best, static_cast<int>(*up) + 1);
    for (auto down = above; down != m_sorted.begin() && error(*(down - 1)) == bestError; --down)
        best = std::min(best, static_cast<int>(*(down - 1)) + 1);
    return {best, false, bestError};
}

int timeIndex::find(double time, double tolerance) const {
    const match m = search(time, tolerance);
    if (!m.within) reportNotFound(time, m.error);
    return m.record;
}

void timeIndex::reportNotFound(double time, double bestError) {
    std::cout << "WARNING: Time t=" << time
              << " was not found in file during extractValues. Values were extracted from best matching time with "
                 "error: "
              << bestError << std::endl;
}

}  // namespace kelva
