#include "statistics/streamingMoments.h"

#include <cmath>
#include <limits>

namespace kelva {

namespace {

constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

}  // namespace

// The sums about the new mean follow from those about the old one; each
// higher sum is updated before the lower ones it is made of.
void streamingMoments::add(double value) {
    const double before = static_cast<double>(m_count);
    ++m_count;
    const double n = static_cast<double>(m_count);
    const double delta = value - m_mean;
    const double deltaN = delta / n;
    const double deltaN2 = deltaN * deltaN;
    const double term = delta * deltaN * before;
    m_mean += deltaN;
    m_m4 += term * deltaN2 * (n * n - 3.0 * n + 3.0) + 6.0 * deltaN2 * m_m2 - 4.0 * deltaN * m_m3;
    m_m3 += term * deltaN * (n - 2.0) - 3.0 * deltaN * m_m2;
    m_m2 += term;
    if (m_count == 1 || value < m_minimum) m_minimum = value;
    if (m_count == 1 || value > m_maximum) m_maximum = value;
}

double streamingMoments::mean() const { return m_count > 0 ? m_mean : notANumber; }

double streamingMoments::variance() const { return m_count > 0 ? m_m2 / static_cast<double>(m_count) : notANumber; }

double streamingMoments::standardDeviation() const { return std::sqrt(variance()); }

double streamingMoments::skewness() const {
    if (m_count == 0 || m_m2 <= 0.0) return notANumber;
    // mu3 / mu2^1.5 = sqrt(n) M3 / M2^1.5
    return std::sqrt(static_cast<double>(m_count)) * m_m3 / (m_m2 * std::sqrt(m_m2));
}

double streamingMoments::kurtosis() const {
    if (m_count == 0 || m_m2 <= 0.0) return notANumber;
    return static_cast<double>(m_count) * m_m4 / (m_m2 * m_m2);
}

double streamingMoments::minimum() const { return m_count > 0 ? m_minimum : notANumber; }

double streamingMoments::maximum() const { return m_count > 0 ? m_maximum : notANumber; }

}  // namespace kelva
