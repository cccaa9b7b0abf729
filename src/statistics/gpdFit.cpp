/*
 * Fits a generalised Pareto tail to threshold excesses and answers its cdf, its inverse and the
 * quantile of the largest of many. Every way of building a fit ends in check(), which marks it
 * valid or sets both parameters to NaN, so the queries need only test m_valid. The inverse and the
 * largest quantile go through excessAt, which takes the log of the exceedance probability and
 * switches to the exponential form near xi = 0.
 */
#include "statistics/gpdFit.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "statistics/weibullFit.h"

namespace kelva {

namespace {

constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

}  // namespace

gpdFit::gpdFit() : m_sigma(notANumber), m_xi(notANumber) {}

gpdFit::gpdFit(std::vector<double> excesses) : gpdFit() {
    const std::size_t m = excesses.size();
    // Fewer than ten excesses keep the NaN parameters and invalid state of the default
    // constructor.
    if (m < fewest) return;
    std::sort(excesses.begin(), excesses.end());
    double sum = 0.0;
    for (const double y : excesses) sum += y;
    // a_0 - 2a_1 is the second L-moment; summed over pairs of order
    // statistics, equal excesses give exactly 0 (no fit).
    const double a0 = sum / static_cast<double>(m);
    *this = fromMoments(a0, (a0 - weibullFit::secondMoment(excesses)) / 2.0);
}

gpdFit gpdFit::fromMoments(double a0, double a1) {
    gpdFit fit;
    const double spread = a0 - 2.0 * a1;
    // Equal excesses give a spread of 0 and so non-finite parameters, which check() rejects.
    fit.m_xi = 2.0 - a0 / spread;
    fit.m_sigma = 2.0 * a0 * a1 / spread;
    fit.check();
    return fit;
}

gpdFit gpdFit::withParameters(double sigma, double xi) {
    gpdFit fit;
    fit.m_sigma = sigma;
    fit.m_xi = xi;
    fit.check();
    return fit;
}

void gpdFit::check() {
    m_valid = std::isfinite(m_sigma) && m_sigma > 0.0 && std::isfinite(m_xi);
    // Both are cleared together, so an invalid fit never reports a half-valid pair.
    if (!m_valid) m_sigma = m_xi = notANumber;
}

double gpdFit::excessAt(double logExceedance) const {
    if (std::abs(m_xi) < exponentialShape) return -m_sigma * logExceedance;
    return m_sigma * std::expm1(-m_xi * logExceedance) / m_xi;
}

double gpdFit::cdf(double y) const {
    if (!m_valid) return notANumber;
    // Zero, negative and NaN excesses all give 0, since !(y > 0) also holds for NaN.
    if (!(y > 0.0)) return 0.0;
    if (std::abs(m_xi) < exponentialShape) return -std::expm1(-y / m_sigma);
    const double base = 1.0 + m_xi * y / m_sigma;
    if (base <= 0.0) return 1.0;  // beyond the upper end of a bounded tail
    return -std::expm1(-std::log1p(m_xi * y / m_sigma) / m_xi);
}

double gpdFit::inverse(double v) const { return m_valid ? excessAt(std::log1p(-v)) : notANumber; }

double gpdFit::largestQuantile(double q, double count) const {
    if (!m_valid) return notANumber;
    // Both q^(1/count) as exp(ln q / count) and w as -expm1 of that stay accurate for a large
    // count: q = 0.5 and count = 1000 give w of about 6.93e-4.
    return excessAt(std::log(-std::expm1(std::log(q) / count)));
}

}  // namespace kelva
