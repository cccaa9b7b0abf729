// Mean, central moments up to the fourth, minimum and maximum of a series
// taken one value at a time, in fixed memory. The moments are updated about
// the running mean (the one-pass update of Welford extended to the third and
// fourth moments), never from raw power sums, so a tension of a million
// newtons that moves by a few newtons keeps its skewness and kurtosis.
#pragma once

namespace kelva {

class streamingMoments {
public:
    void add(double value);

    long count() const { return m_count; }
    // NaN without values, as every figure below.
    double mean() const;
    // The moments of the values taken (divided by their count, not count - 1).
    double variance() const;
    double standardDeviation() const;
    // mu3 / mu2^(3/2); NaN without variance as well.
    double skewness() const;
    // mu4 / mu2^2, 3 for a Gaussian signal (not the excess); NaN without variance as well.
    double kurtosis() const;
    double minimum() const;
    double maximum() const;

private:
    long m_count = 0;
    double m_mean = 0.0;
    double m_m2 = 0.0;  // sums of the powers of the deviations from the mean
    double m_m3 = 0.0;
    double m_m4 = 0.0;
    double m_minimum = 0.0;
    double m_maximum = 0.0;
};

}  // namespace kelva
