// The three-parameter Weibull distribution
// F(x) = 1 - exp(-((x - location) / scale)^shape) fitted to the maxima
// themselves by probability-weighted moments: with the values sorted
// ascending, M_j = (1/n) sum over i > j of [C(i-1, j) / C(n-1, j)] x_(i),
//   shape = ln 2 / ln((2M_1 - M_0) / (2(5M_1 - M_0 - 6M_2 + 2M_3))),
//   location = 4(M_0(3M_2 - M_3 - M_1) - M_1^2) / (M_0 - 8M_1 + 12M_2 - 4M_3),
//   scale = (M_0 - location) / Gamma(1 + 1/shape).
// The estimator moves with the values: values shifted by c give the same
// shape and scale and the location shifted by c.
#pragma once

#include <array>
#include <vector>

#include "statistics/peakModel.h"
#include "statistics/weibullDistribution.h"

namespace kelva {

class weibull3Fit : public peakModel {
public:
    static constexpr std::size_t fewest = 4;

    // Fewer than 4 values, or a scale or shape that is not a finite number
    // above 0, leave the fit invalid: its parameters and quantiles NaN.
    explicit weibull3Fit(std::vector<double> values);
    // The fit of values with these moments M_0 ... M_3 (the population's give its exact parameters).
    static weibull3Fit fromMoments(const std::array<double, 4>& m);
    static weibull3Fit withParameters(const peakParameters& p);

    fitKind kind() const override { return fitKind::weibull3; }
    bool valid() const override { return m_valid; }
    peakParameters parameters() const override;
    double cdf(double x) const override;
    double inverse(double v) const override;
    double largestQuantile(double q, double count) const override;

private:
    weibull3Fit();
    void check();

    bool m_valid = false;
    weibullDistribution m_distribution;
};

}  // namespace kelva
