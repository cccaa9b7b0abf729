#include "statistics/weibullFit.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace kelva {

namespace {

constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

}  // namespace

weibullFit::weibullFit(std::vector<double> peaks)
    : m_lambda1(notANumber), m_lambda2(notANumber), m_shape(notANumber), m_scale(notANumber) {
    const std::size_t count = peaks.size();
    if (count == 0) return;
    std::sort(peaks.begin(), peaks.end());
    const double n = static_cast<double>(count);
    double sum = 0.0;
    for (const double p : peaks) sum += p;
    m_lambda1 = sum / n;
    if (count < 2) return;
    double pairs = 0.0;
    for (std::size_t i = 1; i <= count / 2; ++i)
        pairs += (n + 1.0 - 2.0 * static_cast<double>(i)) * (peaks[count - i] - peaks[i - 1]);
    m_lambda2 = pairs / (n * (n - 1.0));
    if (!(m_lambda2 > 0.0 && m_lambda2 < m_lambda1)) return;
    // lambda2 / lambda1 = 1 - 2^(-1/shape) for a Weibull distribution.
    m_shape = -std::numbers::ln2 / std::log1p(-m_lambda2 / m_lambda1);
    m_scale = m_lambda1 / std::tgamma(1.0 + 1.0 / m_shape);
    m_valid = true;
}

// -ln(1 - y) with y = q^(1/count), without cancellation at either end: for y
// close to 1, as for the many peaks of a long target duration, 1 - y is
// -expm1(ln q / count); for y close to 0 (a target shorter than one peak
// period) -ln(1 - y) is -log1p(-y).
double weibullFit::largestQuantile(double q, double count) const {
    if (!m_valid) return notANumber;
    const double logY = std::log(q) / count;
    const double y = std::exp(logY);
    const double reduced = y < 0.5 ? -std::log1p(-y) : -std::log(-std::expm1(logY));
    return m_scale * std::pow(reduced, 1.0 / m_shape);
}

}  // namespace kelva
