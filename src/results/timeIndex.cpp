#include "results/timeIndex.h"

#include "results/timeLines.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <iostream>
#include <limits>

namespace kelva {

namespace {

// The error the search starts from: no line with an error at least this large is ever chosen.
constexpr double noError = 1e20;

}  // namespace

void timeIndex::build(std::istream& timeFile) {
    timeLines lines = timeLines::read(timeFile);
    // The search ends at the first line that holds no number.
    const auto end = std::find_if(lines.times.begin(), lines.times.end(), [](double t) { return !std::isfinite(t); });
    lines.times.erase(end, lines.times.end());
    m_tolerance = timeTolerance(lines.times);
    m_records = static_cast<int>(lines.times.size());
    m_ends.assign(lines.ends.begin(), lines.ends.begin() + m_records);
    m_sorted.clear();
    m_sorted.reserve(lines.times.size());
    for (int k = 0; k < m_records; ++k) m_sorted.push_back({lines.times[k], k + 1});
    std::stable_sort(m_sorted.begin(), m_sorted.end(), [](const entry& a, const entry& b) { return a.time < b.time; });
    m_sorted.erase(std::unique(m_sorted.begin(), m_sorted.end(),
                               [](const entry& a, const entry& b) { return a.time == b.time; }),
                   m_sorted.end());
    m_sorted.shrink_to_fit();
}

std::streamoff timeIndex::afterRecords(int k) const {
    if (k <= 0) return 0;
    if (k > m_records) return -1;
    return m_ends[static_cast<std::size_t>(k - 1)];
}

int timeIndex::find(double time, double tolerance) const {
    if (std::isnan(time)) {
        reportNotFound(time, noError);
        return 1;
    }
    // The error |x - time| grows monotonically away from time on both sides,
    // so the lines within the tolerance are one run of the sorted times.
    const auto error = [time](const entry& e) { return std::fabs(e.time - time); };
    auto it = std::partition_point(m_sorted.begin(), m_sorted.end(),
                                   [&](const entry& e) { return e.time < time && !(error(e) < tolerance); });
    int best = INT_MAX;
    for (; it != m_sorted.end() && error(*it) < tolerance; ++it) best = std::min(best, it->line);
    if (best != INT_MAX) return best;

    // Nearest times below and above; every line of the smallest error counts.
    const auto above = std::partition_point(m_sorted.begin(), m_sorted.end(),
                                            [time](const entry& e) { return e.time < time; });
    double bestError = noError;
    if (above != m_sorted.end()) bestError = std::min(bestError, error(*above));
    if (above != m_sorted.begin()) bestError = std::min(bestError, error(*(above - 1)));
    best = 1;
    if (bestError < noError) {
        best = INT_MAX;
        for (auto up = above; up != m_sorted.end() && error(*up) == bestError; ++up) best = std::min(best, up->line);
        for (auto down = above; down != m_sorted.begin() && error(*(down - 1)) == bestError; --down)
            best = std::min(best, (down - 1)->line);
    }
    reportNotFound(time, bestError);
    return best;
}

void timeIndex::reportNotFound(double time, double bestError) {
    std::cout << "WARNING: Time t=" << time
              << " was not found in file during extractValues. Values were extracted from best matching time with "
                 "error: "
              << bestError << std::endl;
}

}  // namespace kelva
