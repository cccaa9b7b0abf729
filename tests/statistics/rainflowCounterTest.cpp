// Rainflow counting: the worked example of the counting standard, the
// reduction to reversals, the streaming counter against a whole-history
// count written straight from the standard's steps, and the bound on what
// the counter keeps.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>
#include <utility>
#include <vector>

#include "statistics/rainflowCounter.h"

namespace kelva {
namespace {

// Counted cycles, summed per range.
struct cycleList : rainflowCounter::sink {
    std::map<double, double> countOfRange;
    void cycle(double range, double, double count) override { countOfRange[range] += count; }
};

std::map<double, double> countStreaming(const std::vector<double>& series) {
    rainflowCounter counter;
    cycleList cycles;
    for (double x : series) counter.add(x, cycles);
    counter.countOpen(cycles);
    return cycles.countOfRange;
}

// The reversals of a whole history: equal neighbours merged, a point that
// continues a rise or a fall replacing the one before it.
std::vector<double> reversalsOf(const std::vector<double>& series) {
    std::vector<double> reversals;
    for (double x : series) {
        if (!reversals.empty() && x == reversals.back()) continue;
        const std::size_t n = reversals.size();
        if (n >= 2 && (reversals[n - 1] - reversals[n - 2]) * (x - reversals[n - 1]) > 0.0)
            reversals.back() = x;
        else
            reversals.push_back(x);
    }
    return reversals;
}

// The count of a whole history, step by step as the standard gives it: the
// three-point rule on the reversals with the starting point S, then the
// residue as half cycles.
std::map<double, double> countWhole(const std::vector<double>& series) {
    std::map<double, double> counts;
    std::vector<double> points;
    std::size_t start = 0;  // index of S in points
    for (double r : reversalsOf(series)) {
        points.push_back(r);
        while (points.size() - start >= 3) {
            const std::size_t n = points.size();
            const double x = std::abs(points[n - 1] - points[n - 2]);
            const double y = std::abs(points[n - 2] - points[n - 3]);
            if (x < y) break;
            if (n - 3 == start) {
                counts[y] += 0.5;
                ++start;
            } else {
                counts[y] += 1.0;
                points.erase(points.end() - 3, points.end() - 1);
            }
        }
    }
    for (std::size_t i = start + 1; i < points.size(); ++i) counts[std::abs(points[i] - points[i - 1])] += 0.5;
    return counts;
}

TEST(rainflowCounter, countsTheWorkedExampleOfTheStandard) {
    const std::vector<double> series = {-2, 1, -3, 5, -1, 3, -4, 4, -2};
    const std::map<double, double> expected = {{3, 0.5}, {4, 1.5}, {6, 0.5}, {8, 1.0}, {9, 0.5}};
    EXPECT_EQ(countStreaming(series), expected);
    EXPECT_EQ(countWhole(series), expected);
}

// Every cycle carries the mean of its two reversals, half cycles too; the
// worked example counted by hand in the order the cycles close, then the residue.
TEST(rainflowCounter, keepsTheMeanOfEveryCycle) {
    struct counted {
        double range, mean, count;
        bool operator==(const counted&) const = default;
    };
    struct cycleSequence : rainflowCounter::sink {
        std::vector<counted> cycles;
        void cycle(double range, double mean, double count) override { cycles.push_back({range, mean, count}); }
    } sequence;
    rainflowCounter counter;
    for (double x : {-2, 1, -3, 5, -1, 3, -4, 4, -2}) counter.add(x, sequence);
    counter.countOpen(sequence);
    const std::vector<counted> expected = {{3, -0.5, 0.5}, {4, -1, 0.5}, {4, 1, 1.0}, {8, 1, 0.5},
                                         {9, 0.5, 0.5},  {8, 0, 0.5},  {6, 1, 0.5}};
    EXPECT_EQ(sequence.cycles, expected);
}

// Points inside a rise or a fall and runs of equal values change nothing;
// the first and the last sample count even where they only start or end a slope.
TEST(rainflowCounter, countsReversalsOnly) {
    const std::vector<double> padded = {-2, -2, 0, 1, 1, 1, -1, -3, 0, 2, 5, 5, -1, 3, 3, 0, -4, 4, 4, 0, -2, -2};
    const std::map<double, double> expected = {{3, 0.5}, {4, 1.5}, {6, 0.5}, {8, 1.0}, {9, 0.5}};
    EXPECT_EQ(countStreaming(padded), expected);

    struct edgeCase {
        std::vector<double> series;
        std::map<double, double> counts;
    };
    const std::vector<edgeCase> cases = {
        {{}, {}},
        {{7}, {}},
        {{7, 7, 7, 7}, {}},
        {{1, 4}, {{3, 0.5}}},
        {{1, 2, 3, 4}, {{3, 0.5}}},
        {{0, 5, 5, 0}, {{5, 1.0}}},   // the second half of the residue joins the first
        {{0, 2, 1, 3}, {{1, 1.0}, {3, 0.5}}},
    };
    for (const edgeCase& c : cases) EXPECT_EQ(countStreaming(c.series), c.counts) << c.series.size();
}

// Irregular series, with plateaus, against the whole-history count; and
// every reversal but the last starts exactly one half cycle.
TEST(rainflowCounter, streamingCountEqualsTheWholeHistoryCount) {
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> level(-20, 20);
    for (int trial = 0; trial < 300; ++trial) {
        std::vector<double> series(1 + trial % 60);
        for (double& x : series) x = level(random);
        const std::map<double, double> streamed = countStreaming(series);
        EXPECT_EQ(streamed, countWhole(series)) << "trial " << trial;
        double halves = 0.0;
        for (const auto& [range, count] : streamed) halves += 2.0 * count;
        const std::vector<double> reversals = reversalsOf(series);
        EXPECT_EQ(halves, reversals.empty() ? 0.0 : reversals.size() - 1.0) << "trial " << trial;
    }
}

// Counting the open cycles leaves the counter as it was: a count taken
// midway plus the rest of the signal ends where one count of the whole does.
TEST(rainflowCounter, countingTheOpenCyclesChangesNothing) {
    const std::vector<double> series = {-2, 1, -3, 5, -1, 3, -4, 4, -2};
    rainflowCounter counter;
    cycleList closed;
    for (std::size_t i = 0; i < 5; ++i) counter.add(series[i], closed);
    cycleList midway;
    counter.countOpen(midway);
    cycleList again;
    counter.countOpen(again);
    EXPECT_EQ(midway.countOfRange, again.countOfRange);
    for (std::size_t i = 5; i < series.size(); ++i) counter.add(series[i], closed);
    counter.countOpen(closed);
    EXPECT_EQ(closed.countOfRange, countStreaming(series));
}

// A long irregular signal of bounded amplitude closes its cycles as it goes:
// the counter holds a few dozen reversals, not the hundred thousand samples.
TEST(rainflowCounter, keepsOnlyTheOpenReversals) {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> phase(0.0, 6.283185307179586);
    const double phases[3] = {phase(random), phase(random), phase(random)};
    rainflowCounter counter;
    cycleList cycles;
    std::size_t most = 0;
    for (int i = 0; i < 100000; ++i) {
        const double t = 0.1 * i;
        counter.add(std::sin(0.63 * t + phases[0]) + 0.5 * std::sin(0.91 * t + phases[1]) +
                        0.3 * std::sin(1.37 * t + phases[2]),
                    cycles);
        most = std::max(most, counter.openReversals());
    }
    EXPECT_EQ(counter.samples(), 100000);
    EXPECT_LT(most, 100u);
    double total = 0.0;
    for (const auto& [range, count] : cycles.countOfRange) total += count;
    EXPECT_GT(total, 1000.0);  // the dominant period is about 10, the signal 10 000 long
}

}  // namespace
}  // namespace kelva
