// The moments of a one-sided density given at f_j = j df, j = 1 ... L/2
// (the bin at 0 left out), and what follows from them: the standard
// deviation, the mean up-crossing period, the bandwidth parameters and the
// rates of mean up-crossings and of peaks; also the split of the variance
// at a frequency into its low- and wave-frequency parts.
#pragma once

#include <vector>

namespace kelva {

struct densityMoments {
    double m0 = 0.0;
    double m1 = 0.0;
    double m2 = 0.0;
    double m4 = 0.0;

    // m_p = sum f_j^p G_j df; density[j - 1] holds G_j.
    static densityMoments of(const std::vector<double>& density, double df);
    // The moments of the series times `factor` (each times factor^2).
    densityMoments scaled(double factor) const;

    double standardDeviation() const;  // sqrt(m0)
    double tz() const;                 // sqrt(m0 / m2)
    double alpha1() const;             // m1 / sqrt(m0 m2)
    double alpha2() const;             // m2 / sqrt(m0 m4)
    double upCrossingRate() const;     // nu0 = sqrt(m2 / m0)
    double peakRate() const;           // nu_p = sqrt(m4 / m2)

    // The standard deviations below and from the frequency `split` on:
    // sqrt(sum G_j df) over f_j < split and over f_j >= split.
    struct bands {
        double low = 0.0;
        double wave = 0.0;
    };
    static bands split(const std::vector<double>& density, double df, double split);
};

}  // namespace kelva
