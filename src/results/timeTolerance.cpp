#include "results/timeTolerance.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kelva {

namespace {

double floorAt(double a, double b) { return timeTolerance::relativeFloor * std::max(std::fabs(a), std::fabs(b)); }

}  // namespace

timeTolerance::timeTolerance(const std::vector<double>& times) {
    for (std::size_t i = 1; i < times.size(); ++i) addStep(times[i - 1], times[i]);
}

void timeTolerance::addStep(double previous, double next) {
    const double step = std::fabs(next - previous);
    // Infinite steps come from lines without a time; they bound nothing.
    if (!std::isfinite(step) || step <= floorAt(next, previous)) return;
    if (m_step == 0.0 || step < m_step) m_step = step;
}

double timeTolerance::at(double t) const {
    // Never zero, so that a time is always the same as itself.
    return std::max({stepFraction * m_step, relativeFloor * std::fabs(t), std::numeric_limits<double>::min()});
}

bool timeTolerance::same(double x, double t) const { return std::fabs(x - t) < at(t); }

}  // namespace kelva
