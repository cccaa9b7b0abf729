#include "statistics/weibullDistribution.h"

#include <cmath>

namespace kelva {

double weibullDistribution::cdf(double x) const {
    if (!(x > location)) return 0.0;
    return -std::expm1(-std::pow((x - location) / scale, shape));
}

double weibullDistribution::inverse(double v) const {
    return location + scale * std::pow(-std::log1p(-v), 1.0 / shape);
}

// -ln(1 - y) with y = q^(1/count), without cancellation at either end: for y
// close to 1, as for the many peaks of a long target duration, 1 - y is
// -expm1(ln q / count); for y close to 0 (a target shorter than one peak
// period) -ln(1 - y) is -log1p(-y).
double weibullDistribution::largestQuantile(double q, double count) const {
    const double logY = std::log(q) / count;
    const double y = std::exp(logY);
    const double reduced = y < 0.5 ? -std::log1p(-y) : -std::log(-std::expm1(logY));
    return location + scale * std::pow(reduced, 1.0 / shape);
}

}  // namespace kelva
