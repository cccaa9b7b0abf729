// Confidence intervals of a most probable maximum by a parametric bootstrap:
// B resamples, each of as many values as the fit used, drawn from the fitted
// distribution by its inverse with the numbers of one bootstrapStream,
// refitted by the same estimator and the MPM worked out again with the same
// N. Resamples whose fit fails are left out and counted. The interval is the
// (1 - C)/2 and (1 + C)/2 quantiles of the resampled MPMs, by linear
// interpolation between order statistics (p (m - 1) from the smallest).
#pragma once

#include <cstdint>
#include <vector>

#include "statistics/extremeEstimate.h"
#include "statistics/gumbelFit.h"

namespace kelva {

struct mpmInterval {
    double mpm = 0.0;   // of the fit itself, N
    double low = 0.0;   // N; NaN without a kept resample
    double high = 0.0;  // N
    int kept = 0;       // resamples whose fit succeeded
    int failed = 0;     // resamples left out
};

class parametricBootstrap {
public:
    // The p quantile of ascending values, 0 <= p <= 1; NaN without values.
    static double quantile(const std::vector<double>& sorted, double p);
    // The C-level interval of the MPMs (sorted in place).
    static void setInterval(mpmInterval& interval, std::vector<double>& mpms, double confidence);

    // Without a fit, the interval is NaN and no resample is drawn.
    static mpmInterval of(const extremeEstimate& e, double confidence, int resamples, std::uint64_t seed);
    // The Gumbel fit of k seeds' maxima: k draws x = mu - beta ln(-ln v) per
    // resample, mu the fit's mode, refitted by moments; the MPM is the mode.
    static mpmInterval ofGumbel(const gumbelFit& fit, double confidence, int resamples, std::uint64_t seed);
};

}  // namespace kelva
