// The generalised Pareto distribution G(y) = 1 - (1 + xi y / sigma)^(-1/xi)
// of the excesses y of the maxima over a threshold, fitted by
// probability-weighted moments: with the excesses sorted ascending,
// a_0 = mean(y), a_1 = (1/m) sum of [(m - i) / (m - 1)] y_(i), k = a_0 /
// (a_0 - 2a_1) - 2, xi = -k and sigma = 2 a_0 a_1 / (a_0 - 2a_1). Every
// formula takes the exponential limit, xi -> 0, without a jump: the expm1
// forms are used while |xi| >= 1e-9 and the limits below.
#pragma once

#include <vector>

#include "statistics/peakModel.h"

namespace kelva {

class gpdFit : public peakModel {
public:
    static constexpr std::size_t fewest = 10;
    // Below this |xi| the exponential limit is used.
    static constexpr double exponentialShape = 1e-9;

    // Fewer than 10 excesses, or a sigma that is not a finite number above 0,
    // leave the fit invalid: its parameters and quantiles NaN.
    explicit gpdFit(std::vector<double> excesses);
    // The fit of excesses with these moments a_0, a_1 (the population's give its exact parameters).
    static gpdFit fromMoments(double a0, double a1);
    static gpdFit withParameters(double sigma, double xi);

    fitKind kind() const override { return fitKind::gpd; }
    bool valid() const override { return m_valid; }
    peakParameters parameters() const override { return {0.0, m_sigma, m_xi}; }
    double cdf(double y) const override;
    double inverse(double v) const override;
    // y with G(y)^count = q: with w = 1 - q^(1/count), sigma (w^(-xi) - 1) / xi, or -sigma ln w.
    double largestQuantile(double q, double count) const override;

private:
    gpdFit();
    void check();
    // sigma (exp(-xi l) - 1) / xi for l = ln of a probability of exceedance.
    double excessAt(double logExceedance) const;

    bool m_valid = false;
    double m_sigma = 0.0;
    double m_xi = 0.0;
};

}  // namespace kelva
