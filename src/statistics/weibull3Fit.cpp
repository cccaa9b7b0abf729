/*
 * Fits the three-parameter Weibull by probability-weighted moments: the constructor sorts and
 * shifts the values, sums their rank-weighted moments M_0 ... M_3 and passes them to fromMoments
 * for the closed-form estimates. fromMoments and withParameters both end in check, which turns any
 * invalid result into an all-NaN fit; the distribution methods then return NaN.
 */
#include "statistics/weibull3Fit.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace kelva {

namespace {

constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

bool positiveNumber(double x) { return std::isfinite(x) && x > 0.0; }

}  // namespace

weibull3Fit::weibull3Fit() : m_distribution{notANumber, notANumber, notANumber} {}

weibull3Fit::weibull3Fit(std::vector<double> values) : weibull3Fit() {
    const std::size_t n = values.size();
    // Fewer than four values leave the default, all-NaN invalid fit.
    if (n < fewest) return;
    // Sorting comes first because each value's weights depend on its rank.
    std::sort(values.begin(), values.end());
    // Taken from the smallest value, so that a large offset costs no digits
    // and equal values give moments of exactly 0 (no fit); the location moves back.
    const double smallest = values.front();
    for (double& x : values) x -= smallest;
    std::array<double, 4> m{};
    const double last = static_cast<double>(n) - 1.0;
    for (std::size_t i = 0; i < n; ++i) {
        // C(i, j) / C(n - 1, j) for the 0-based rank i, built up factor by factor.
        double weight = 1.0;
        for (std::size_t j = 0; j < m.size(); ++j) {
            m[j] += weight * values[i];
            // Weights for n = 4 and rank i = 2 come out as 1, 2/3 and 1/3 for j = 0, 1, 2 and 0
            // for j = 3, so a rank below j adds nothing.
            weight *= (static_cast<double>(i) - static_cast<double>(j)) / (last - static_cast<double>(j));
        }
    }
    for (double& mj : m) mj /= static_cast<double>(n);
    *this = fromMoments(m);
    // fromMoments replaced the whole object, validity included; an invalid fit stays NaN rather
    // than being shifted.
    if (m_valid) m_distribution.location += smallest;
}

weibull3Fit weibull3Fit::fromMoments(const std::array<double, 4>& m) {
    const auto [m0, m1, m2, m3] = m;
    weibull3Fit fit;
    fit.m_distribution.shape = std::numbers::ln2 / std::log((2.0 * m1 - m0) / (2.0 * (5.0 * m1 - m0 - 6.0 * m2 + 2.0 * m3)));
    fit.m_distribution.location = 4.0 * (m0 * (3.0 * m2 - m3 - m1) - m1 * m1) / (m0 - 8.0 * m1 + 12.0 * m2 - 4.0 * m3);
    fit.m_distribution.scale = (m0 - fit.m_distribution.location) / std::tgamma(1.0 + 1.0 / fit.m_distribution.shape);
    fit.check();
    return fit;
}

weibull3Fit weibull3Fit::withParameters(const peakParameters& p) {
    weibull3Fit fit;
    fit.m_distribution = {p.location, p.scale, p.shape};
    fit.check();
    return fit;
}

void weibull3Fit::check() {
    const weibullDistribution& d = m_distribution;
    // The location only needs to be finite.
    m_valid = positiveNumber(d.scale) && positiveNumber(d.shape) && std::isfinite(d.location);
    // Clearing all three keeps parameters() NaN for every invalid fit.
    if (!m_valid) m_distribution = {notANumber, notANumber, notANumber};
}

peakParameters weibull3Fit::parameters() const {
    return {m_distribution.location, m_distribution.scale, m_distribution.shape};
}

double weibull3Fit::cdf(double x) const { return m_valid ? m_distribution.cdf(x) : notANumber; }

double weibull3Fit::inverse(double v) const { return m_valid ? m_distribution.inverse(v) : notANumber; }

double weibull3Fit::largestQuantile(double q, double count) const {
    return m_valid ? m_distribution.largestQuantile(q, count) : notANumber;
}

}  // namespace kelva
