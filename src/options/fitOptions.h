// The options that shape the extreme estimates: the model fitted to the
// peaks (-fit), the threshold of its peaks-over-threshold form (-threshold),
// and the confidence interval of the most probable maximum with its number
// of bootstrap resamples (-confidence, -bootstrap).
#pragma once

#include <optional>

#include "statistics/extremeEstimate.h"

namespace kelva {

class argumentList;

struct fitOptions {
    static constexpr int defaultResamples = 1000;
    static constexpr int fewestResamples = 100;

    fitSettings fit;
    std::optional<double> confidence;  // 0 < C < 1; no intervals without it
    int resamples = defaultResamples;

    // A bad value ends the run naming its option (exit code 1).
    static fitOptions read(const argumentList& args);
};

}  // namespace kelva
