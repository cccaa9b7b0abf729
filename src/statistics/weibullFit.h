// A two-parameter Weibull distribution F(x) = 1 - exp(-(x / scale)^shape)
// fitted to peaks by probability-weighted moments, and the quantiles of the
// largest of N independent peaks drawn from it, F(x)^N. The second moment is
// summed over pairs of order statistics, lambda2 = sum over i <= N/2 of
// (N + 1 - 2i)(p_(N+1-i) - p_(i)) / (N(N - 1)), so that equal peaks give
// exactly 0 rather than a rounding error of either sign.
#pragma once

#include <vector>

namespace kelva {

class weibullFit {
public:
    // Fewer than 2 peaks, lambda2 <= 0 or lambda2 >= lambda1 leave the fit
    // invalid: shape, scale and every quantile NaN.
    explicit weibullFit(std::vector<double> peaks);

    bool valid() const { return m_valid; }
    double lambda1() const { return m_lambda1; }  // mean peak; NaN without peaks
    double lambda2() const { return m_lambda2; }  // NaN with fewer than 2 peaks
    double shape() const { return m_shape; }
    double scale() const { return m_scale; }

    // x with F(x)^count = q, for 0 < q < 1 and count > 0:
    // scale (-ln(1 - q^(1/count)))^(1/shape).
    double largestQuantile(double q, double count) const;

private:
    bool m_valid = false;
    double m_lambda1;
    double m_lambda2;
    double m_shape;
    double m_scale;
};

}  // namespace kelva
