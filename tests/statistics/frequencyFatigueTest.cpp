// Spectral fatigue against direct numerical integration: Dirlik's E[S^m]
// against its range density integrated on given moments (a two-peak sea
// with swell and a broad flat band, curves of m 3 and 4.8), and the
// narrow-band E[S^m] against the Rayleigh density of ranges; the damage is
// the rate of cycles times the duration times E[S^m] over aD. Tovo-Benasciutti
// on a bimodal spectrum worked by hand, and at the narrow-band limit.
#include "statistics/frequencyFatigue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace kelva {
namespace {

// Simpson's rule over [0, upper] in n (even) steps.
double integrate(const std::function<double(double)>& f, double upper, int n = 200000) {
    const double h = upper / n;
    double sum = f(0.0) + f(upper);
    for (int i = 1; i < n; ++i) sum += (i % 2 ? 4.0 : 2.0) * f(i * h);
    return sum * h / 3.0;
}

// The moments of lines (f, variance).
densityMoments linesOf(const std::vector<std::pair<double, double>>& lines) {
    densityMoments m;
    for (const auto& [f, v] : lines) {
        m.m0 += v;
        m.m1 += f * v;
        m.m2 += f * f * v;
        m.m4 += f * f * f * f * v;
    }
    return m;
}

// A flat density of total variance v between a and b Hz: m_p = v (b^(p+1) - a^(p+1)) / ((p+1)(b-a)).
densityMoments flatBand(double a, double b, double v) {
    const auto mp = [&](int p) { return v * (std::pow(b, p + 1) - std::pow(a, p + 1)) / ((p + 1) * (b - a)); };
    return {mp(0), mp(1), mp(2), mp(4)};
}

struct momentCase {
    std::string name;
    densityMoments stress;  // MPa^2 Hz^p
};

const std::vector<momentCase> cases = {
    {"swellAndWindSea", linesOf({{0.01, 60.0}, {0.1, 40.0}})},
    {"broadBand", flatBand(0.05, 0.3, 250.0)},
    {"lowFrequencyAndWave", linesOf({{0.008, 400.0}, {0.09, 100.0}, {0.12, 50.0}})},
};

TEST(frequencyFatigue, dirlikMatchesItsRangeDensityIntegrated) {
    for (const momentCase& c : cases) {
        const densityMoments& s = c.stress;
        // The parameters from the moments, then the density in S.
        const double a2 = s.m2 / std::sqrt(s.m0 * s.m4);
        const double xm = s.m1 / s.m0 * std::sqrt(s.m2 / s.m4);
        const double d1 = 2.0 * (xm - a2 * a2) / (1.0 + a2 * a2);
        const double r = (a2 - xm - d1 * d1) / (1.0 - a2 - d1 + d1 * d1);
        const double d2 = (1.0 - a2 - d1 + d1 * d1) / (1.0 - r);
        const double d3 = 1.0 - d1 - d2;
        const double q = 1.25 * (a2 - d3 - d2 * r) / d1;
        ASSERT_GT(d1, 0.0) << c.name;
        ASSERT_GT(q, 0.0) << c.name;
        const double scale = 2.0 * std::sqrt(s.m0);
        const auto density = [&](double range) {
            const double z = range / scale;
            return (d1 / q * std::exp(-z / q) + d2 * z / (r * r) * std::exp(-z * z / (2.0 * r * r)) +
                    d3 * z * std::exp(-z * z / 2.0)) /
                   scale;
        };
        const double upper = scale * 80.0 * std::max({q, std::abs(r), 1.0});
        EXPECT_NEAR(integrate(density, upper), 1.0, 1e-9) << c.name;
        for (const double m : {3.0, 4.8}) {
            const double expected = integrate([&](double range) { return std::pow(range, m) * density(range); }, upper);
            EXPECT_NEAR(frequencyFatigue::dirlikRangeMoment(s, m), expected, 1e-8 * expected) << c.name << " m " << m;
            const tnCurve curve("(6e10," + std::to_string(m) + ")", 6e10, m);
            EXPECT_NEAR(frequencyFatigue::dirlikDamage(s, 10800.0, curve),
                        10800.0 * std::sqrt(s.m4 / s.m2) * expected / 6e10, 1e-8 * expected * 10800.0 / 6e10)
                << c.name;
        }
    }
}

TEST(frequencyFatigue, narrowBandMatchesRayleighRangesIntegrated) {
    for (const momentCase& c : cases) {
        const densityMoments& s = c.stress;
        // Amplitudes Rayleigh with variance m0, ranges twice the amplitudes.
        const auto density = [&](double range) {
            return range / (4.0 * s.m0) * std::exp(-range * range / (8.0 * s.m0));
        };
        const double upper = 80.0 * std::sqrt(s.m0);
        for (const double m : {3.0, 4.8}) {
            const double expected = integrate([&](double range) { return std::pow(range, m) * density(range); }, upper);
            EXPECT_NEAR(frequencyFatigue::narrowBandRangeMoment(s, m), expected, 1e-8 * expected) << c.name;
            const tnCurve curve("(1e12," + std::to_string(m) + ")", 1e12, m);
            EXPECT_NEAR(frequencyFatigue::narrowBandDamage(s, 3600.0, curve),
                        3600.0 * std::sqrt(s.m2 / s.m0) * expected / 1e12, 1e-8 * expected * 3600.0 / 1e12)
                << c.name;
        }
    }
}

// A narrow band has every peak above the mean and one peak per up-crossing:
// Dirlik's estimate approaches the narrow-band one as alpha2 tends to 1.
TEST(frequencyFatigue, dirlikApproachesNarrowBandForANarrowBand) {
    const tnCurve curve = tnCurve::standard();
    double previous = 1.0;
    for (const double halfWidth : {0.04, 0.02, 0.01}) {
        const densityMoments s = flatBand(0.1 - halfWidth, 0.1 + halfWidth, 100.0);
        const double ratio = frequencyFatigue::dirlikDamage(s, 1.0, curve) / frequencyFatigue::narrowBandDamage(s, 1.0, curve);
        EXPECT_LT(std::abs(ratio - 1.0), previous) << halfWidth;
        previous = std::abs(ratio - 1.0);
    }
    EXPECT_LT(previous, 0.05);
}

// Lines of 3 MPa^2 at 0.1 Hz and 1 MPa^2 at 0.2 Hz: m0 = 4, m1 = 0.5,
// m2 = 0.07, m4 = 0.0019, so alpha1 = 0.5 / sqrt(0.28) = 0.9449112 and
// alpha2 = 0.07 / sqrt(0.0076) = 0.8029551 (alpha2^2 = 49/76). Then
// 1 + a1 a2 - (a1 + a2) = (1 - a1)(1 - a2) = 0.01085497, e^(2.11 a2) =
// e^1.694235 = 5.442482, a1 - a2 = 0.1419561, so b = 0.1419561 (1.112 *
// 0.01085497 * 5.442482 + 0.1419561) / 0.1970449^2 = 0.02947731 / 0.03882671
// = 0.7592018; D_TB / D_NB = b + (1 - b) a2^(m - 1): 0.9144533 for m = 3
// (a2^2 = 0.6447368) and 0.8637894 for m = 4.8 (a2^3.8 = 0.4343369).
TEST(frequencyFatigue, tovoBenasciuttiOnABimodalSpectrumByHand) {
    const densityMoments s = linesOf({{0.1, 3.0}, {0.2, 1.0}});
    EXPECT_NEAR(s.alpha1(), 0.9449112, 1e-7);
    EXPECT_NEAR(s.alpha2(), 0.8029551, 1e-7);
    EXPECT_NEAR(frequencyFatigue::tovoBenasciuttiWeight(s), 0.7592018, 1e-7);
    for (const auto& [m, ratio] : {std::pair{3.0, 0.9144533}, {4.8, 0.8637894}}) {
        const tnCurve curve("(6e10," + std::to_string(m) + ")", 6e10, m);
        const double nb = frequencyFatigue::narrowBandDamage(s, 10800.0, curve);
        EXPECT_NEAR(frequencyFatigue::tovoBenasciuttiDamage(s, 10800.0, curve), ratio * nb, 1e-7 * nb) << m;
    }
}

// One line is a narrow band (alpha1 = alpha2 = 1): Tovo-Benasciutti is the
// narrow-band damage; a narrowing flat band tends to it.
TEST(frequencyFatigue, tovoBenasciuttiIsNarrowBandForANarrowBand) {
    const tnCurve curve = tnCurve::standard();
    const densityMoments line = linesOf({{0.125, 16.0}});
    ASSERT_EQ(line.alpha2(), 1.0);
    EXPECT_EQ(frequencyFatigue::tovoBenasciuttiDamage(line, 3600.0, curve),
              frequencyFatigue::narrowBandDamage(line, 3600.0, curve));
    double previous = 1.0;
    for (const double halfWidth : {0.04, 0.02, 0.01}) {
        const densityMoments s = flatBand(0.1 - halfWidth, 0.1 + halfWidth, 100.0);
        const double ratio = frequencyFatigue::tovoBenasciuttiDamage(s, 1.0, curve) /
                             frequencyFatigue::narrowBandDamage(s, 1.0, curve);
        EXPECT_LE(ratio, 1.0) << halfWidth;
        EXPECT_LT(1.0 - ratio, previous) << halfWidth;
        previous = 1.0 - ratio;
    }
    EXPECT_LT(previous, 0.01);
}

}  // namespace
}  // namespace kelva
