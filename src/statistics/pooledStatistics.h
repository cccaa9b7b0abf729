// Running statistics of two sets of values combined into those of their
// union by the pairwise update of Chan, Golub and LeVeque: counts add, the
// mean moves by the weighted difference of the means, and the sums of
// squared deviations add with a correction for that difference. Extremes
// keep the earlier set's value (and time) on a tie.
#pragma once

#include "statistics/rangeStatistics.h"

namespace kelva {

class pooledStatistics {
public:
    using accumulator = rangeStatistics::accumulator;
    static accumulator combine(const accumulator& a, const accumulator& b);
};

}  // namespace kelva
