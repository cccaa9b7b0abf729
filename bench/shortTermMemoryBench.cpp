// Memory and update cost of the short-term statistics on a three-hour record
// at 0.1 s (108000 output times) of 100 points with an irregular sea-state
// tension: the heap they hold must be what their reversals are, 8 bytes each
// (plus a fixed amount per point), and nothing else may grow with the number
// of times. Prints the reversals kept, the heap held per reversal and per
// point, and the time of one update per point beside those of the range and
// fatigue statistics on the same series. Fails (exit code 1) when the heap
// held exceeds `allowedBytesPerReversal` a reversal and `allowedBytesPerPoint`
// a point; reversals in an array that doubles would take 12 bytes each on
// average.
#include <malloc.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <random>
#include <vector>

#include "statistics/fatigueStatistics.h"
#include "statistics/rangeStatistics.h"
#include "statistics/shortTermStatistics.h"

namespace {

using namespace kelva;

constexpr int points = 100;
constexpr int times = 108000;
constexpr double dt = 0.1;
// 8 bytes a reversal, and the allocator's header of each block of 64 and the
// map of the blocks on top; a point holds its fixed parts and a partly filled
// last block.
constexpr double allowedBytesPerReversal = 8.75;
constexpr double allowedBytesPerPoint = 1024.0;

// A sum of 40 wave components of periods 5 to 20 s with random phases, one
// set per point, on a mean tension of 1 MN.
struct sea {
    std::vector<double> omega, amplitude, phase;

    explicit sea(unsigned seed) {
        std::mt19937_64 random(seed);
        std::uniform_real_distribution<double> uniform(0.0, 1.0);
        for (int i = 0; i < 40; ++i) {
            omega.push_back(2.0 * std::numbers::pi / (5.0 + 15.0 * uniform(random)));
            amplitude.push_back(2e4 * uniform(random));
            phase.push_back(2.0 * std::numbers::pi * uniform(random));
        }
    }
    double at(double t) const {
        double value = 1e6;
        for (std::size_t i = 0; i < omega.size(); ++i) value += amplitude[i] * std::sin(omega[i] * t + phase[i]);
        return value;
    }
};

std::size_t heapInUse() { return mallinfo2().uordblks; }

template <class statistics, class adder>
double secondsPerUpdate(statistics& s, const std::vector<std::vector<double>>& record, adder add) {
    const auto start = std::chrono::steady_clock::now();
    for (int k = 0; k < times; ++k) add(s, k * dt, record[k].data());
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    return elapsed.count() / (static_cast<double>(times) * points);
}

}  // namespace

int main() {
    std::vector<sea> seas;
    for (int j = 0; j < points; ++j) seas.emplace_back(100u + j);
    std::vector<std::vector<double>> record(times, std::vector<double>(points));
    for (int k = 0; k < times; ++k)
        for (int j = 0; j < points; ++j) record[k][j] = seas[j].at(k * dt);
    const std::vector<double> arcLength(points, 0.0);

    rangeStatistics range("line", arcLength, 1, 2);
    const double rangeCost = secondsPerUpdate(range, record, [](rangeStatistics& r, double t, const double* v) {
        r.add(t, v, v);  // the tension twice: the strain costs the same
    });
    fatigueStatistics fatigue("line", arcLength, 1, 2, fatigueDesign{tnCurve::standard(), 0.01, 0.0}, 1.0);
    const double fatigueCost = secondsPerUpdate(
        fatigue, record, [](fatigueStatistics& f, double t, const double* v) { f.add(t, v); });

    const std::size_t before = heapInUse();
    shortTermStatistics stats("line", arcLength, 1, 2, 10800.0);
    const double statsCost = secondsPerUpdate(
        stats, record, [](shortTermStatistics& s, double t, const double* v) { s.add(t, v); });
    const double held = static_cast<double>(heapInUse() - before);
    const double reversals = static_cast<double>(stats.reversals());
    const shortTermStatistics::result r = stats.at(0);

    std::printf("%d points, %d output times at %g s\n", points, times, dt);
    std::printf("reversals kept: %.0f (%.1f %% of the values)\n", reversals, 100.0 * reversals / (times * points));
    std::printf("heap held: %.1f MB, %.2f bytes a reversal, %.1f kB a point\n", held / 1e6, held / reversals,
                held / points / 1e3);
    std::printf("update per point: range %.1f ns, fatigue %.1f ns, short-term %.1f ns\n", rangeCost * 1e9,
                fatigueCost * 1e9, statsCost * 1e9);
    std::printf("point 0: Tz %.2f s, %ld peaks, MPM - mean %.0f N\n", r.tz, r.peaks, r.mpm - r.mean);
    const double allowed = allowedBytesPerReversal * reversals + allowedBytesPerPoint * points;
    if (held > allowed) {
        std::printf("FAILED: more than %.2f bytes a reversal and %.0f bytes a point (%.1f MB)\n",
                    allowedBytesPerReversal, allowedBytesPerPoint, allowed / 1e6);
        return 1;
    }
    std::printf("target met: at most %.2f bytes a reversal and %.0f bytes a point (%.1f MB)\n",
                allowedBytesPerReversal, allowedBytesPerPoint, allowed / 1e6);
    return 0;
}
