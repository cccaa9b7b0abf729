// Long-term return tensions against closed forms: one group's level is its
// short-term quantile at the probability the periods of R years ask for, and
// Gumbel-tailed groups give the level and the shares by hand.
#include "statistics/longTermTension.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace kelva {
namespace {

constexpr double hoursPerYear = 8766.0;

// The largest of nD Weibull peaks above a mean: ln F = nD ln(1 - exp(-((x - mean) / scale)^shape)).
longTermTension::caseDistribution weibullCase(double mean, double shape, double scale, double nD) {
    return {[=](double x) {
                if (x <= mean) return -std::numeric_limits<double>::infinity();
                return nD * std::log1p(-std::exp(-std::pow((x - mean) / scale, shape)));
            },
            mean};
}

// A Gumbel largest value: ln F = -exp(-(x - mode) / beta).
longTermTension::caseDistribution gumbelCase(double mode, double beta) {
    return {[=](double x) { return -std::exp(-(x - mode) / beta); }, mode - 60.0 * beta};
}

TEST(longTermTensionTest, oneGroupIsItsShortTermQuantileAtTheYearsProbability) {
    const double duration = 10800.0, mean = 1e5, shape = 1.7, scale = 2e4, nD = 1050.0;
    const double hours = 0.3 * hoursPerYear;
    const longTermTension lt({{"hs4", hours, {weibullCase(mean, shape, scale, nD)}}}, duration);
    const double periods = hours * 3600.0 / duration;
    for (const double years : {1.0, 10.0, 100.0, 1e4}) {
        // F_case(x)^periods = exp(-1 / R), so each peak stays below x with probability exp(-1 / (R periods nD)).
        const double expected = mean + scale * std::pow(-std::log(-std::expm1(-1.0 / (years * periods * nD))), 1.0 / shape);
        const longTermTension::level level = lt.returnLevel(years);
        EXPECT_NEAR(level.tension, expected, 2e-9 * expected) << years << " years";
        EXPECT_EQ(level.governing, 0);
        EXPECT_DOUBLE_EQ(level.share, 1.0);
    }
}

TEST(longTermTensionTest, gumbelGroupsGiveTheLevelAndSharesByHand) {
    // ln F_1 = -exp(-x / beta) * sum n_g exp(m_g / beta), so x_R = beta ln(R sum n_g e^{m_g / beta})
    // and a group's share is n_g e^{m_g / beta} over the sum.
    const double duration = 3600.0, beta = 5e3;
    const double hoursA = 5000.0, hoursB = 40.0, modeA = 2e5, modeB = 2.2e5;
    const longTermTension lt({{"calm", hoursA, {gumbelCase(modeA, beta)}},
                              {"storm", hoursB, {gumbelCase(modeB, beta)}},
                              {"design", 0.0, {gumbelCase(9e5, beta)}}},  // no hours: takes no part
                             duration);
    const double wA = hoursA * std::exp(modeA / beta), wB = hoursB * std::exp(modeB / beta);
    for (const double years : {1.0, 10.0, 100.0}) {
        const double expected = beta * std::log(years * (wA + wB));
        const longTermTension::level level = lt.returnLevel(years);
        EXPECT_NEAR(level.tension, expected, 2e-9 * expected) << years << " years";
        EXPECT_EQ(level.governing, wB > wA ? 1 : 0);
        EXPECT_NEAR(level.share, std::max(wA, wB) / (wA + wB), 1e-7);
    }
}

TEST(longTermTensionTest, aGroupIsTheMeanOfItsCasesDistributions) {
    const longTermTension::caseDistribution a = gumbelCase(1e5, 4e3), b = gumbelCase(1.1e5, 6e3);
    const longTermTension lt({{"hs2", 100.0, {a, b}}}, 1800.0);
    const double periods = 100.0 * 3600.0 / 1800.0;
    for (const double x : {1.0e5, 1.3e5, 2.0e5}) {
        const double byHand = periods * std::log(0.5 * (std::exp(a.logCdf(x)) + std::exp(b.logCdf(x))));
        EXPECT_NEAR(lt.logAnnual(x), byHand, 1e-9 * std::fabs(byHand) + 1e-300) << x;
    }
    // Far in the tail F_g is 1 - tiny: the logarithm keeps the tiny part.
    const double tail = 6e5;
    const double expectedTail = -periods * 0.5 * (std::exp(-(tail - 1e5) / 4e3) + std::exp(-(tail - 1.1e5) / 6e3));
    EXPECT_NEAR(lt.logAnnual(tail), expectedTail, 1e-9 * std::fabs(expectedTail));
}

TEST(longTermTensionTest, withoutHoursOrWithoutAFitThereIsNoLevel) {
    const longTermTension noHours({{"design", 0.0, {gumbelCase(1e5, 4e3)}}}, 10800.0);
    EXPECT_FALSE(noHours.anyHours());
    EXPECT_TRUE(std::isnan(noHours.returnLevel(10.0).tension));

    longTermTension::caseDistribution unfitted = gumbelCase(1e5, 4e3);
    unfitted.fitted = false;
    const longTermTension oneUnfitted({{"a", 10.0, {gumbelCase(1e5, 4e3)}}, {"b", 10.0, {unfitted}}}, 10800.0);
    const longTermTension::level level = oneUnfitted.returnLevel(10.0);
    EXPECT_TRUE(std::isnan(level.tension));
    EXPECT_EQ(level.governing, -1);
    // An unfitted case of a group without hours does not matter.
    const longTermTension unfittedDesign({{"a", 10.0, {gumbelCase(1e5, 4e3)}}, {"b", 0.0, {unfitted}}}, 10800.0);
    EXPECT_TRUE(std::isfinite(unfittedDesign.returnLevel(10.0).tension));
}

}  // namespace
}  // namespace kelva
