#include "graphs/plotAxis.h"

#include <algorithm>
#include <cmath>

namespace kelva {

namespace {

double niceStep(double span, int count) {
    const double rough = span / std::max(count, 1);
    const double magnitude = std::pow(10.0, std::floor(std::log10(rough)));
    const double scaled = rough / magnitude;
    const double factor = scaled <= 1.0 ? 1.0 : scaled <= 2.0 ? 2.0 : scaled <= 5.0 ? 5.0 : 10.0;
    return factor * magnitude;
}

// Limits the ticks can be placed on: finite, with room for the ticks and
// the step in doubles, and a band wide enough to have round ticks.
void usableLimits(double& low, double& high) {
    // Limits beyond these leave no room for the ticks and the step in doubles;
    // a missing limit (no finite value) takes the other one's place.
    constexpr double largest = 1e300;
    constexpr double smallest = 1e-280;
    if (!std::isfinite(low)) low = std::isfinite(high) ? high : 0.0;
    if (!std::isfinite(high)) high = low;
    low = std::clamp(low, -largest, largest);
    high = std::clamp(high, -largest, largest);
    // A band a few units in the last place wide has no round ticks that
    // doubles can tell apart: it is drawn as the single value it nearly is.
    const double size = std::max(std::abs(low), std::abs(high));
    if (!(high - low > std::max(1e-9 * size, smallest))) {
        const double pad = std::abs(low) > smallest ? 0.05 * std::abs(low) : 1.0;
        low -= pad;
        high += pad;
    }
}

}  // namespace

plotAxis plotAxis::niceAxis(double low, double high, int count, bool widen) {
    usableLimits(low, high);
    plotAxis a;
    count = std::max(count, 1);
    a.step = niceStep(high - low, count);
    const double tolerance = 1e-9;
    a.low = widen ? std::floor(low / a.step + tolerance) * a.step : low;
    a.high = widen ? std::ceil(high / a.step - tolerance) * a.step : high;
    // The step is at least the span over count, so count + 3 ticks always
    // cover the axis; the counter bounds the loop whatever rounding does.
    const double first = std::ceil(a.low / a.step - tolerance);
    for (int n = 0; n <= count + 4; ++n) {
        const double tick = (first + n) * a.step;
        if (tick > a.high + tolerance * a.step) break;
        a.ticks.push_back(tick);
    }
    a.decimals = static_cast<int>(std::clamp(std::ceil(-std::log10(a.step) - tolerance), 0.0, 17.0));
    return a;
}

}  // namespace kelva
