/*
 * Fits a Gumbel distribution by moments to the maxima of a condition's seeds, giving the mean, the
 * sample deviation, the scale, the most probable maximum and the largest maximum.
 */
#include "statistics/gumbelFit.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kelva {

gumbelFit gumbelFit::ofMaxima(const std::vector<double>& maxima) {
    constexpr double pi = 3.14159265358979323846;
    gumbelFit fit;
    fit.seeds = static_cast<int>(maxima.size());
    if (fit.seeds < 2) {
        const double nan = std::numeric_limits<double>::quiet_NaN();
        fit.meanMax = fit.stdMax = fit.beta = fit.mpm = nan;
        // A single maximum is still reported as the largest; with none, every figure is NaN.
        fit.largest = maxima.empty() ? nan : maxima.front();
        return fit;
    }
    double sum = 0.0;
    for (const double x : maxima) sum += x;
    fit.meanMax = sum / fit.seeds;
    double squares = 0.0;
    for (const double x : maxima) squares += (x - fit.meanMax) * (x - fit.meanMax);
    fit.stdMax = std::sqrt(squares / (fit.seeds - 1));
    fit.beta = fit.stdMax * std::sqrt(6.0) / pi;
    // The mode lies below the mean by Euler's constant times beta: mean 100 and beta 10 give an
    // MPM of about 94.23.
    fit.mpm = fit.meanMax - eulerGamma * fit.beta;
    fit.largest = *std::max_element(maxima.begin(), maxima.end());
    return fit;
}

}  // namespace kelva
