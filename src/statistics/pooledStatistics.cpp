/*
 * Merges two accumulators into the statistics of their union. NaN counts always add, and an
 * accumulator with no values leaves the other's figures unchanged.
 */
#include "statistics/pooledStatistics.h"

namespace kelva {

pooledStatistics::accumulator pooledStatistics::combine(const accumulator& a, const accumulator& b) {
    // An empty side's mean and extremes are still their 0 defaults, so letting it into the update
    // would pull the minimum or maximum to 0.
    if (b.count == 0) {
        accumulator sum = a;
        sum.nanCount += b.nanCount;
        return sum;
    }
    if (a.count == 0) {
        accumulator sum = b;
        sum.nanCount += a.nanCount;
        return sum;
    }
    accumulator sum;
    const double na = static_cast<double>(a.count), nb = static_cast<double>(b.count);
    sum.count = a.count + b.count;
    sum.nanCount = a.nanCount + b.nanCount;
    const double n = static_cast<double>(sum.count);
    const double delta = b.mean - a.mean;
    sum.mean = a.mean + delta * nb / n;
    // Example: a = {1, 3} (mean 2, sum 2), b = {5}: delta 3, mean 2 + 3·1/3 = 3, sum 2 + 0 +
    // 9·2·1/3 = 8, the squared deviations of {1, 3, 5} from 3.
    sum.sumOfSquares = a.sumOfSquares + b.sumOfSquares + delta * delta * na * nb / n;
    const bool bLower = b.minimum < a.minimum, bHigher = b.maximum > a.maximum;
    sum.minimum = bLower ? b.minimum : a.minimum;
    sum.timeOfMinimum = bLower ? b.timeOfMinimum : a.timeOfMinimum;
    sum.maximum = bHigher ? b.maximum : a.maximum;
    sum.timeOfMaximum = bHigher ? b.timeOfMaximum : a.timeOfMaximum;
    return sum;
}

}  // namespace kelva
