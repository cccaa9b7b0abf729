/*
 * Fits a two-parameter Weibull by L-moments: the constructor sorts the peaks, takes their mean as
 * lambda1 and lambda2 from secondMoment, and fitMoments solves for shape and scale. fromMoments
 * starts at that last step; withParameters skips it. Each distribution method builds a
 * weibullDistribution with location 0 on every call and gives NaN while the fit is invalid.
 */
#include "statistics/weibullFit.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace kelva {

namespace {

constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

}  // namespace

weibullFit::weibullFit() : m_lambda1(notANumber), m_lambda2(notANumber), m_shape(notANumber), m_scale(notANumber) {}

weibullFit::weibullFit(std::vector<double> peaks) : weibullFit() {
    const std::size_t count = peaks.size();
    if (count == 0) return;
    std::sort(peaks.begin(), peaks.end());
    const double n = static_cast<double>(count);
    double sum = 0.0;
    for (const double p : peaks) sum += p;
    m_lambda1 = sum / n;
    // A single peak keeps its mean, but the fit stays invalid.
    if (count < 2) return;
    m_lambda2 = secondMoment(peaks);
    fitMoments();
}

double weibullFit::secondMoment(const std::vector<double>& sorted) {
    const std::size_t count = sorted.size();
    if (count < 2) return notANumber;
    const double n = static_cast<double>(count);
    double pairs = 0.0;
    for (std::size_t i = 1; i <= count / 2; ++i)
        pairs += (n + 1.0 - 2.0 * static_cast<double>(i)) * (sorted[count - i] - sorted[i - 1]);
    return pairs / (n * (n - 1.0));
}

weibullFit weibullFit::fromMoments(double lambda1, double lambda2) {
    weibullFit fit;
    fit.m_lambda1 = lambda1;
    fit.m_lambda2 = lambda2;
    fit.fitMoments();
    return fit;
}

weibullFit weibullFit::withParameters(double shape, double scale) {
    weibullFit fit;
    fit.m_shape = shape;
    fit.m_scale = scale;
    fit.m_valid = shape > 0.0 && scale > 0.0 && std::isfinite(shape) && std::isfinite(scale);
    if (!fit.m_valid) fit.m_shape = fit.m_scale = notANumber;
    return fit;
}

void weibullFit::fitMoments() {
    // NaN moments fail this test too.
    if (!(m_lambda2 > 0.0 && m_lambda2 < m_lambda1)) return;
    // lambda2 / lambda1 = 1 - 2^(-1/shape) for a Weibull distribution.
    m_shape = -std::numbers::ln2 / std::log1p(-m_lambda2 / m_lambda1);
    m_scale = m_lambda1 / std::tgamma(1.0 + 1.0 / m_shape);
    m_valid = true;
}

double weibullFit::cdf(double x) const {
    return m_valid ? weibullDistribution{0.0, m_scale, m_shape}.cdf(x) : notANumber;
}

double weibullFit::inverse(double v) const {
    return m_valid ? weibullDistribution{0.0, m_scale, m_shape}.inverse(v) : notANumber;
}

double weibullFit::largestQuantile(double q, double count) const {
    return m_valid ? weibullDistribution{0.0, m_scale, m_shape}.largestQuantile(q, count) : notANumber;
}

}  // namespace kelva
