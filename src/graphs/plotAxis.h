// The linear axis every SVG graph draws: round tick positions, multiples of
// 1, 2 or 5 times a power of ten, over the range of the data, with enough
// decimals in the labels to tell neighbouring ticks apart.
#pragma once

#include <vector>

namespace kelva {

struct plotAxis {
    double low = 0.0;
    double high = 1.0;
    double step = 1.0;
    std::vector<double> ticks;  // from low to high
    int decimals = 0;           // enough to tell neighbouring ticks apart

    // About `count` ticks over [low, high]; with `widen` the limits move out to
    // the ticks around the data, otherwise they stay and the ticks lie inside.
    // An empty range is widened around its value first.
    static plotAxis niceAxis(double low, double high, int count, bool widen);
};

}  // namespace kelva
