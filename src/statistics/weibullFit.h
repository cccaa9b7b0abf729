// A two-parameter Weibull distribution F(x) = 1 - exp(-(x / scale)^shape)
// fitted to peaks by probability-weighted moments, and the quantiles of the
// largest of N independent peaks drawn from it, F(x)^N. The second moment is
// summed over pairs of order statistics, lambda2 = sum over i <= N/2 of
// (N + 1 - 2i)(p_(N+1-i) - p_(i)) / (N(N - 1)), so that equal peaks give
// exactly 0 rather than a rounding error of either sign.
#pragma once

#include <vector>

#include "statistics/peakModel.h"
#include "statistics/weibullDistribution.h"

namespace kelva {

class weibullFit : public peakModel {
public:
    // Fewer than 2 peaks, lambda2 <= 0 or lambda2 >= lambda1 leave the fit
    // invalid: shape, scale and every quantile NaN.
    explicit weibullFit(std::vector<double> peaks);
    // The fit of peaks with these L-moments (the population's give its exact parameters).
    static weibullFit fromMoments(double lambda1, double lambda2);
    static weibullFit withParameters(double shape, double scale);
    // lambda2 of ascending values, summed over pairs of order statistics
    // (exactly 0 for equal values); NaN with fewer than 2.
    static double secondMoment(const std::vector<double>& sorted);

    fitKind kind() const override { return fitKind::weibull; }
    bool valid() const override { return m_valid; }
    peakParameters parameters() const override { return {0.0, m_scale, m_shape}; }
    double cdf(double x) const override;
    double inverse(double v) const override;
    double largestQuantile(double q, double count) const override;

    double lambda1() const { return m_lambda1; }  // mean peak; NaN without peaks
    double lambda2() const { return m_lambda2; }  // NaN with fewer than 2 peaks
    double shape() const { return m_shape; }
    double scale() const { return m_scale; }

private:
    weibullFit();
    void fitMoments();

    bool m_valid = false;
    double m_lambda1;
    double m_lambda2;
    double m_shape;
    double m_scale;
};

}  // namespace kelva
