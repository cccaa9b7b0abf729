// The records a restarted run leaves, with the tolerance within which two
// stored times are the same time.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "results/restartOrder.h"
#include "results/timeTolerance.h"

namespace kelva {
namespace {

// The walk written out directly: from each kept record on, the last record of
// the same time, searched among all later records.
std::vector<bool> keptByDirectWalk(const std::vector<double>& T) {
    const timeTolerance tolerance(T);
    std::vector<bool> kept(T.size(), false);
    for (std::size_t s = 0; s < T.size();) {
        std::size_t j = s;
        for (std::size_t i = s; i < T.size(); ++i)
            if (std::fabs(T[i] - T[s]) < tolerance.at(T[s]) || T[i] == T[s]) j = i;
        kept[j] = true;
        s = j + 1;
    }
    return kept;
}

std::size_t firstDecreaseAmong(const std::vector<double>& T, const std::vector<bool>& kept) {
    std::size_t before = restartOrder::npos;
    for (std::size_t k = 0; k < T.size(); ++k) {
        if (!kept[k]) continue;
        if (before != restartOrder::npos && !(T[k] > T[before])) return k;
        before = k;
    }
    return restartOrder::npos;
}

TEST(restartOrder, keepsWhatTheDirectWalkKeepsOnRandomFiles) {
    std::mt19937 random(11);
    for (int trial = 0; trial < 300; ++trial) {
        std::uniform_int_distribution<int> length(0, 60);
        std::uniform_int_distribution<int> grid(0, 9);
        std::uniform_int_distribution<int> scale(0, 2);
        const double step = std::pow(1e-4, scale(random));  // 1, 1e-4 or 1e-8 s
        std::vector<double> T(static_cast<std::size_t>(length(random)));
        // A few distinct times, often repeated, some a rounding apart.
        for (double& t : T) t = step * grid(random) * (grid(random) == 0 ? 1.0 + 1e-15 : 1.0);
        // Runs that never restarted: increasing times, some a rounding apart.
        if (trial % 3 == 0) {
            std::sort(T.begin(), T.end());
            T.erase(std::unique(T.begin(), T.end()), T.end());
        }
        const restartOrder order(T);
        const std::vector<bool> kept = keptByDirectWalk(T);
        EXPECT_EQ(order.kept(), kept) << "trial " << trial;
        EXPECT_EQ(order.firstDecrease(), firstDecreaseAmong(T, kept)) << "trial " << trial;
    }
}

TEST(timeTolerance, followsTheSmallestStoredStep) {
    struct toleranceCase {
        std::vector<double> times;
        double at;
        double expected;
    };
    const std::vector<toleranceCase> cases = {
        {{0, 0.05, 0.1, 0.05, 0.1}, 0.05, 5e-5},
        {{0, 1e-9, 2e-9, 3e-9}, 2e-9, 1e-12},
        {{1000, 1000 + 1e-6, 1000 + 2e-6}, 1000, 1e-9},  // the floor: 1e-12 of the time
        {{0, 1, 1 + 1e-16, 2}, 1, 1e-3},                    // a rounding apart is no step
        {{5}, 5, 5e-12},
    };
    for (const toleranceCase& c : cases) {
        const timeTolerance tolerance(c.times);
        EXPECT_NEAR(tolerance.at(c.at), c.expected, 1e-6 * c.expected) << c.times.size() << " times at " << c.at;
    }
    // A time is always the same as itself, even where the tolerance has nothing to go by.
    EXPECT_TRUE(timeTolerance(std::vector<double>{0.0}).same(0.0, 0.0));
    EXPECT_FALSE(timeTolerance(std::vector<double>{0, 1e-9, 2e-9}).same(1e-9, 2e-9));
}

TEST(restartOrder, findsTimesOutOfAnOrderNoRestartExplains) {
    struct orderCase {
        std::vector<double> times;
        std::size_t firstDecrease;
        std::size_t before;
    };
    constexpr std::size_t none = restartOrder::npos;
    const std::vector<orderCase> cases = {
        {{0, 1, 2, 1, 2, 3}, none, none},        // restarted at 1
        {{0, 1, 2}, none, none},
        {{}, none, none},
        {{0, 2, 1}, 2, 1},                       // decreases, repeats nothing
        {{0, 1, 2, 1.5, 2.5, 3}, 3, 2},          // restarted from a time never stored
        {{0, 1, 2, 3, 1, 2, 0.5, 4}, 6, 5},      // a decrease after a restart
        {{1, 1, 1}, none, none},
    };
    for (const orderCase& c : cases) {
        const restartOrder order(c.times);
        EXPECT_EQ(order.firstDecrease(), c.firstDecrease) << c.times.size() << " times";
        if (c.firstDecrease != none) {
            EXPECT_EQ(order.keptBefore(c.firstDecrease), c.before);
        }
    }
}

}  // namespace
}  // namespace kelva
