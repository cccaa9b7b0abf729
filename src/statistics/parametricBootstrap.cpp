/*
 * Gives a confidence interval of a most probable maximum by parametric bootstrap: it draws samples
 * of the original size from the fitted distribution, refits each and takes quantiles of the
 * refitted MPMs. of works on a peak-model estimate and ofGumbel on a Gumbel fit of seed maxima.
 * Both pass a draw and a refit function to the shared resampled loop, which counts failed refits
 * and hands the rest to setInterval.
 */
#include "statistics/parametricBootstrap.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "statistics/bootstrapStream.h"

namespace kelva {

namespace {

constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

// Keeps the point estimate while the bounds stay NaN and both counts 0.
mpmInterval unknown(double mpm) { return {mpm, notANumber, notANumber, 0, 0}; }

// Draws the resamples one after the other from one stream; mpmOf(draws)
// refits one and gives its MPM, NaN when its fit fails.
template <class draw, class refit>
mpmInterval resampled(double mpm, std::size_t size, double confidence, int resamples, std::uint64_t seed,
                      const draw& drawn, const refit& mpmOf) {
    mpmInterval interval = unknown(mpm);
    bootstrapStream stream(seed);
    std::vector<double> draws(size), mpms;
    mpms.reserve(static_cast<std::size_t>(resamples));
    for (int b = 0; b < resamples; ++b) {
        // Each uniform from the stream becomes a value through the fitted inverse cdf; all
        // resamples share one stream, so their order fixes their draws.
        for (double& x : draws) x = drawn(stream.next());
        const double m = mpmOf(draws);
        if (std::isfinite(m))
            mpms.push_back(m);
        else
            ++interval.failed;
    }
    // When every resample failed, kept is 0 and both bounds come out NaN.
    parametricBootstrap::setInterval(interval, mpms, confidence);
    return interval;
}

}  // namespace

double parametricBootstrap::quantile(const std::vector<double>& sorted, double p) {
    if (sorted.empty()) return notANumber;
    // Linear interpolation at h = p (n - 1): for 5 sorted values and p = 0.05, h = 0.2, giving the
    // first value plus 0.2 of the step to the second.
    const double h = p * static_cast<double>(sorted.size() - 1);
    // Clamping keeps p = 1 on the last element instead of reading past it.
    const std::size_t below = std::min(static_cast<std::size_t>(h), sorted.size() - 1);
    const std::size_t above = std::min(below + 1, sorted.size() - 1);
    return sorted[below] + (h - static_cast<double>(below)) * (sorted[above] - sorted[below]);
}

void parametricBootstrap::setInterval(mpmInterval& interval, std::vector<double>& mpms, double confidence) {
    std::sort(mpms.begin(), mpms.end());
    interval.kept = static_cast<int>(mpms.size());
    // A confidence of 0.9 takes the 0.05 and 0.95 quantiles.
    interval.low = quantile(mpms, (1.0 - confidence) / 2.0);
    interval.high = quantile(mpms, (1.0 + confidence) / 2.0);
}

mpmInterval parametricBootstrap::of(const extremeEstimate& e, double confidence, int resamples, std::uint64_t seed) {
    // An invalid fit or a non-finite MPM makes no resamples.
    if (!e.valid() || !std::isfinite(e.mpm())) return unknown(e.mpm());
    const peakModel& model = e.model();
    return resampled(
        e.mpm(), static_cast<std::size_t>(e.values()), confidence, resamples, seed,
        [&](double v) { return model.inverse(v); },
        [&](const std::vector<double>& draws) {
            // A resample's MPM is its refitted model's quantile at the most probable level for the
            // estimate's count, shifted by the same offset as the original.
            return e.offset() + model.refitted(draws)->largestQuantile(extremeEstimate::mostProbableQuantile, e.count());
        });
}

mpmInterval parametricBootstrap::ofGumbel(const gumbelFit& fit, double confidence, int resamples,
                                          std::uint64_t seed) {
    // Resampling needs a finite MPM and a scale above 0.
    if (!std::isfinite(fit.mpm) || !(fit.beta > 0.0)) return unknown(fit.mpm);
    return resampled(
        fit.mpm, static_cast<std::size_t>(fit.seeds), confidence, resamples, seed,
        [&](double v) { return fit.mpm - fit.beta * std::log(-std::log(v)); },
        [](const std::vector<double>& draws) { return gumbelFit::ofMaxima(draws).mpm; });
}

}  // namespace kelva
