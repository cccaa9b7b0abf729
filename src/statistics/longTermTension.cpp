#include "statistics/longTermTension.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kelva {

namespace {
constexpr double secondsPerHour = 3600.0;
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
// x_R to a relative 1e-9.
constexpr double tolerance = 1e-9;
// Far more doublings than any finite tail needs; a distribution that never
// reaches the level leaves it NaN.
constexpr int maxDoublings = 1100;
}  // namespace

longTermTension::longTermTension(std::vector<group> groups, double duration)
    : m_groups(std::move(groups)), m_duration(duration) {}

double longTermTension::periods(const group& g) const { return g.hours * secondsPerHour / m_duration; }

bool longTermTension::anyHours() const {
    return std::any_of(m_groups.begin(), m_groups.end(), [](const group& g) { return g.hours > 0.0; });
}

double longTermTension::logGroup(const group& g, double x) {
    // mean(F_case) - 1 = mean(expm1(ln F_case)), exact where every F_case is near 1.
    double sum = 0.0;
    for (const caseDistribution& c : g.cases) sum += std::expm1(c.logCdf(x));
    return std::log1p(sum / static_cast<double>(g.cases.size()));
}

double longTermTension::logAnnual(double x) const {
    double sum = 0.0;
    for (const group& g : m_groups) {
        if (g.hours <= 0.0 || g.cases.empty()) continue;
        const double logF = logGroup(g, x);
        if (logF == 0.0) continue;  // avoids 0 * inf for a group certain to stay below x
        sum += periods(g) * logF;
    }
    return sum;
}

bool longTermTension::fitted() const {
    for (const group& g : m_groups) {
        if (g.hours <= 0.0) continue;
        for (const caseDistribution& c : g.cases)
            if (!c.fitted) return false;
    }
    return true;
}

// A tension where F_1 is 0: some group has every case at or below its support.
double longTermTension::lowerBound() const {
    double bound = -std::numeric_limits<double>::infinity();
    for (const group& g : m_groups) {
        if (g.hours <= 0.0 || g.cases.empty()) continue;
        double lowest = std::numeric_limits<double>::infinity();
        for (const caseDistribution& c : g.cases) lowest = std::min(lowest, c.lower);
        bound = std::max(bound, lowest);
    }
    return bound;
}

longTermTension::level longTermTension::sharesAt(double x) const {
    level result{x, -1, nan};
    double total = 0.0, largest = -1.0;
    for (std::size_t k = 0; k < m_groups.size(); ++k) {
        const group& g = m_groups[k];
        if (g.hours <= 0.0 || g.cases.empty()) continue;
        const double share = periods(g) * -logGroup(g, x);
        total += share;
        if (share > largest) {
            largest = share;
            result.governing = static_cast<int>(k);
        }
    }
    result.share = total > 0.0 ? largest / total : nan;
    return result;
}

longTermTension::level longTermTension::returnLevel(double years) const {
    const level none{nan, -1, nan};
    if (!anyHours() || !fitted() || !(years > 0.0)) return none;
    const double target = -1.0 / years;  // ln F_1(x_R)
    double lo = lowerBound();
    if (!std::isfinite(lo)) return none;
    const double step0 = std::max(1.0, std::fabs(lo));
    double step = step0;
    // Should a distribution reach below the bound given, walk down to where F_1 is below the level.
    for (int i = 0; !(logAnnual(lo) < target); ++i, step *= 2.0) {
        if (i == maxDoublings || std::isnan(logAnnual(lo))) return none;
        lo -= step;
    }
    double hi = lo + step0;
    step = step0;
    for (int i = 0; logAnnual(hi) < target; ++i) {
        if (i == maxDoublings) return none;
        lo = hi;
        step *= 2.0;
        hi = lo + step;
    }
    if (std::isnan(logAnnual(hi))) return none;
    while (hi - lo > tolerance * std::max(std::fabs(lo), std::fabs(hi))) {
        const double mid = lo + 0.5 * (hi - lo);
        if (mid <= lo || mid >= hi) break;
        (logAnnual(mid) < target ? lo : hi) = mid;
    }
    return sharesAt(0.5 * (lo + hi));
}

}  // namespace kelva
