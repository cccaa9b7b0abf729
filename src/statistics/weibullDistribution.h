// The Weibull distribution F(x) = 1 - exp(-((x - location) / scale)^shape)
// that both Weibull fits give: its distribution function, its inverse and
// the quantiles of the largest of N values, written so that neither a long
// target duration nor a short one loses digits.
#pragma once

namespace kelva {

struct weibullDistribution {
    double location = 0.0;
    double scale = 0.0;
    double shape = 0.0;

    double cdf(double x) const;
    // location + scale (-log1p(-v))^(1/shape)
    double inverse(double v) const;
    // x with F(x)^count = q: location + scale (-ln(1 - q^(1/count)))^(1/shape).
    double largestQuantile(double q, double count) const;
};

}  // namespace kelva
