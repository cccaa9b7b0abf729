/*
 * Computes the spectral moments of a one-sided density sampled at df, 2 df, 3 df and so on, along
 * with the figures derived from them. Bin i lies at frequency (i + 1) df, so no bin sits at zero
 * frequency, and each moment sums density * df * f^n.
 */
#include "statistics/densityMoments.h"

#include <cmath>

namespace kelva {

densityMoments densityMoments::of(const std::vector<double>& density, double df) {
    densityMoments m;
    for (std::size_t i = 0; i < density.size(); ++i) {
        const double f = static_cast<double>(i + 1) * df;
        const double g = density[i] * df;
        m.m0 += g;
        m.m1 += f * g;
        m.m2 += f * f * g;
        m.m4 += f * f * f * f * g;
    }
    return m;
}

densityMoments densityMoments::scaled(double factor) const {
    const double c = factor * factor;
    // Scaling a signal by a factor scales its density, and therefore every moment, by the square
    // of that factor.
    return {m0 * c, m1 * c, m2 * c, m4 * c};
}

double densityMoments::standardDeviation() const { return std::sqrt(m0); }
// With an empty density every moment is zero, so these ratios come out NaN.
double densityMoments::tz() const { return std::sqrt(m0 / m2); }
double densityMoments::alpha1() const { return m1 / std::sqrt(m0 * m2); }
double densityMoments::alpha2() const { return m2 / std::sqrt(m0 * m4); }
double densityMoments::upCrossingRate() const { return std::sqrt(m2 / m0); }
double densityMoments::peakRate() const { return std::sqrt(m4 / m2); }

densityMoments::bands densityMoments::split(const std::vector<double>& density, double df, double split) {
    double low = 0.0;
    double wave = 0.0;
    for (std::size_t i = 0; i < density.size(); ++i)
        (static_cast<double>(i + 1) * df < split ? low : wave) += density[i] * df;
    return {std::sqrt(low), std::sqrt(wave)};
}

}  // namespace kelva
