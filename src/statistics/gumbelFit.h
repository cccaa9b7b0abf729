// The extreme-value estimate of one condition from the maxima of its seeds:
// a Gumbel distribution fitted by moments, beta = s * sqrt(6) / pi from the
// sample standard deviation s (divided by n - 1) and the most probable
// maximum, the mode of the fit, MPM = mean - Euler's constant * beta.
#pragma once

#include <vector>

namespace kelva {

struct gumbelFit {
    static constexpr double eulerGamma = 0.5772156649;

    int seeds = 0;
    double meanMax = 0.0;
    double stdMax = 0.0;
    double beta = 0.0;
    double mpm = 0.0;
    double largest = 0.0;

    // NaN figures for fewer than two maxima (no deviation to fit).
    static gumbelFit ofMaxima(const std::vector<double>& maxima);
};

}  // namespace kelva
