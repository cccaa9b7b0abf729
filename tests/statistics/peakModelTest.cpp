// The three models behind -fit against closed forms: the population moments
// of a distribution give back its exact parameters, many draws by the
// inverse recover them, the inverse undoes the distribution function, the
// largest-of-N quantiles solve F(y)^N = q, the generalised Pareto passes
// through its exponential limit without a jump, and the cases without a fit.
#include "statistics/peakModel.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "statistics/bootstrapStream.h"
#include "statistics/gpdFit.h"
#include "statistics/weibull3Fit.h"
#include "statistics/weibullFit.h"

namespace kelva {
namespace {

struct model {
    std::string what;
    fitKind kind;
    peakParameters p;
};

// Weibull and Pareto parameters across the shapes a mooring line's peaks show.
const model models[] = {
    {"weibull shape 0.8", fitKind::weibull, {0.0, 1200.0, 0.8}},
    {"weibull shape 2.2", fitKind::weibull, {0.0, 5e4, 2.2}},
    {"weibull3 near a Rayleigh", fitKind::weibull3, {1.5e5, 2e4, 1.9}},
    {"weibull3 with a heavy tail", fitKind::weibull3, {300.0, 80.0, 0.9}},
    {"weibull3 below zero", fitKind::weibull3, {-50.0, 20.0, 2.5}},
    {"gpd bounded tail", fitKind::gpd, {0.0, 9000.0, -0.25}},
    {"gpd heavy tail", fitKind::gpd, {0.0, 300.0, 0.2}},
    {"gpd exponential", fitKind::gpd, {0.0, 4000.0, 0.0}},
};

// alpha_k = E[X (1 - F)^k] of the Weibull, and M_j = E[X F^j] from them.
std::array<double, 4> weibullMoments(const peakParameters& p) {
    std::array<double, 4> alpha{}, m{};
    for (int k = 0; k < 4; ++k)
        alpha[k] = p.location / (k + 1) + p.scale * std::tgamma(1.0 + 1.0 / p.shape) / std::pow(k + 1.0, 1.0 + 1.0 / p.shape);
    for (int j = 0; j < 4; ++j)
        for (int k = 0, binomial = 1; k <= j; binomial = binomial * (j - k) / (k + 1), ++k)
            m[j] += (k % 2 == 0 ? 1.0 : -1.0) * binomial * alpha[k];
    return m;
}

peakParameters fromPopulation(const model& c) {
    if (c.kind == fitKind::weibull3) return weibull3Fit::fromMoments(weibullMoments(c.p)).parameters();
    if (c.kind == fitKind::gpd) {
        // alpha_r = sigma / ((r + 1)(r + 1 + k)), k = -xi
        const double k = -c.p.shape;
        return gpdFit::fromMoments(c.p.scale / (1.0 + k), c.p.scale / (2.0 * (2.0 + k))).parameters();
    }
    const std::array<double, 4> m = weibullMoments(c.p);
    return weibullFit::fromMoments(m[0], 2.0 * m[1] - m[0]).parameters();
}

TEST(peakModel, populationMomentsGiveTheExactParameters) {
    for (const model& c : models) {
        const peakParameters p = fromPopulation(c);
        EXPECT_NEAR(p.location, c.p.location, 1e-12 * (std::abs(c.p.location) + c.p.scale)) << c.what;
        EXPECT_NEAR(p.scale, c.p.scale, 1e-12 * c.p.scale) << c.what;
        EXPECT_NEAR(p.shape, c.p.shape, 1e-12) << c.what;
    }
}

std::vector<double> drawn(const peakModel& m, int count, std::uint64_t seed) {
    bootstrapStream stream(seed);
    std::vector<double> values;
    for (int i = 0; i < count; ++i) values.push_back(m.inverse(stream.next()));
    return values;
}

// Over seeds, the three-parameter estimates of 10^5 values spread by about
// 0.4 % (location and scale) and 0.008 to 0.017 (shape, for shapes 1.9 to 3),
// the two-parameter ones by less: the tolerances hold two spreads or more.
TEST(peakModel, manyDrawsRecoverTheParameters) {
    for (const model& c : models) {
        const std::unique_ptr<peakModel> truth = peakModel::withParameters(c.kind, c.p);
        ASSERT_TRUE(truth->valid()) << c.what;
        const std::unique_ptr<peakModel> fit = peakModel::fitted(c.kind, drawn(*truth, 100000, 5));
        ASSERT_TRUE(fit->valid()) << c.what;
        const peakParameters p = fit->parameters();
        EXPECT_NEAR(p.location, c.p.location, 0.01 * (std::abs(c.p.location) + c.p.scale)) << c.what;
        EXPECT_NEAR(p.scale, c.p.scale, 0.01 * c.p.scale) << c.what;
        EXPECT_NEAR(p.shape, c.p.shape, 0.02) << c.what;
        EXPECT_EQ(fit->kind(), c.kind) << c.what;
        EXPECT_EQ(fit->refitted(drawn(*truth, 500, 8))->kind(), c.kind) << c.what;
    }
}

TEST(peakModel, inverseUndoesTheDistributionAndTheLargestSolvesFToTheN) {
    for (const model& c : models) {
        const std::unique_ptr<peakModel> m = peakModel::withParameters(c.kind, c.p);
        for (const double v : {1e-9, 0.01, 0.5, 0.9, 0.999999})
            EXPECT_NEAR(m->cdf(m->inverse(v)), v, 1e-12) << c.what << " v=" << v;
        for (const double count : {0.5, 1.0, 1350.0, 1e7})
            for (const double q : {std::exp(-1.0), 0.9}) {
                const double y = m->largestQuantile(q, count);
                EXPECT_NEAR(std::pow(m->cdf(y), count), q, 1e-9) << c.what << " N=" << count;
                EXPECT_GT(m->largestQuantile(q, 2.0 * count), y) << c.what;
            }
    }
}

// Across |xi| = 1e-9, where the formulas switch to the exponential limit,
// every figure moves by about xi times itself, never by a jump.
TEST(peakModel, paretoPassesThroughItsExponentialLimit) {
    const gpdFit limit = gpdFit::withParameters(1000.0, 0.0);
    for (const double xi : {-2e-9, -1e-9, -0.999e-9, 0.999e-9, 1e-9, 2e-9}) {
        const gpdFit near = gpdFit::withParameters(1000.0, xi);
        for (const double count : {1.0, 500.0, 1e6}) {
            const double y = limit.largestQuantile(std::exp(-1.0), count);
            EXPECT_NEAR(near.largestQuantile(std::exp(-1.0), count), y, 1e-7 * y) << xi;
        }
        EXPECT_NEAR(near.inverse(0.99), limit.inverse(0.99), 1e-7 * limit.inverse(0.99)) << xi;
        EXPECT_NEAR(near.cdf(3000.0), limit.cdf(3000.0), 1e-9) << xi;
    }
    EXPECT_NEAR(limit.largestQuantile(std::exp(-1.0), 100.0), -1000.0 * std::log(-std::expm1(-0.01)), 1e-9);
}

TEST(peakModel, noFitWithTooFewValuesOrNoSpread) {
    struct noFit {
        std::string what;
        fitKind kind;
        std::vector<double> values;
    };
    const std::vector<double> equal(50, 7.5);
    const noFit cases[] = {
        {"weibull3 of 3 values", fitKind::weibull3, {1.0, 2.0, 4.0}},
        {"weibull3 of equal values", fitKind::weibull3, equal},
        {"gpd of 9 excesses", fitKind::gpd, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"gpd of equal excesses", fitKind::gpd, equal},
        {"weibull of one peak", fitKind::weibull, {3.0}},
    };
    for (const noFit& c : cases) {
        const std::unique_ptr<peakModel> m = peakModel::fitted(c.kind, c.values);
        EXPECT_FALSE(m->valid()) << c.what;
        const peakParameters p = m->parameters();
        for (const double x : {p.scale, p.shape, m->largestQuantile(0.5, 100.0), m->inverse(0.5)})
            EXPECT_TRUE(std::isnan(x)) << c.what;
    }
    EXPECT_TRUE(peakModel::fitted(fitKind::weibull3, {1.0, 2.0, 4.0, 9.0})->valid());
    EXPECT_TRUE(peakModel::fitted(fitKind::gpd, {1, 2, 3, 4, 5, 6, 7, 8, 9, 12})->valid());
    EXPECT_FALSE(gpdFit::withParameters(-1.0, 0.1).valid());
}

TEST(peakModel, namesAreTheSpellingsOfTheOption) {
    for (const fitKind k : {fitKind::weibull, fitKind::weibull3, fitKind::gpd})
        EXPECT_EQ(peakModel::named(peakModel::name(k)), k);
    EXPECT_FALSE(peakModel::named("Weibull"));
    EXPECT_FALSE(peakModel::named(""));
}

}  // namespace
}  // namespace kelva
