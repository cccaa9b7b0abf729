// The spectral figures of a cable's points: a sinusoid on the frequency grid
// (whose moments, damage and rainflow count have closed forms, and for
// m = 2 the narrow-band damage differs from the rainflow one only by the
// window's leakage), a constant and a broken series, uneven and too few
// times, the default segment and the share of the variance a segment resolves,
// and a mean-load curve's damage at the series' mean.
#include "statistics/densityStatistics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <sstream>
#include <utility>
#include <vector>

#include "statistics/streamingMoments.h"

namespace kelva {
namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// Three points: a sinusoid of amplitude a about 50 kN, a constant 30 kN, and
// the sinusoid with one NaN value.
densityStatistics run(const std::vector<double>& times, int bin, int segment, double a, tnCurve curve,
                       std::optional<double> split = std::nullopt) {
    densityStatistics s("line", {0.0, 10.0, 20.0}, 1, 2, fatigueDesign{curve, 1e-4, 0.0}, {segment, split});
    for (std::size_t k = 0; k < times.size(); ++k) {
        const double wave = 5e4 + a * std::sin(2.0 * std::numbers::pi * bin * static_cast<double>(k) / segment);
        const double values[3] = {wave, 3e4, k == 7 ? nan : wave};
        s.add(times[k], values);
    }
    return s;
}

std::vector<double> evenTimes(int n, double dt, double first = 100.0) {
    std::vector<double> t;
    for (int k = 0; k < n; ++k) t.push_back(first + k * dt);
    return t;
}

bool allSpectralNaN(const densityStatistics::result& r) {
    for (const double x : {r.std, r.tz, r.alpha1, r.alpha2, r.damageNB, r.damageDirlik, r.dirlikOverRainflow,
                           r.damageTB, r.tbOverRainflow})
        if (!std::isnan(x)) return false;
    return true;
}

TEST(densityStatistics, aSinusoidOnTheGridHasItsClosedForms) {
    const int segment = 128;
    const int bin = 8;
    const double dt = 0.25;
    const double a = 2000.0;  // N; 20 MPa on 100 mm^2
    const int n = 4 * segment + 1;  // back at the mean at the end
    const densityStatistics s = run(evenTimes(n, dt), bin, segment, a, tnCurve("(1e10,2)", 1e10, 2.0), 0.2);
    ASSERT_TRUE(s.spectraDefined());
    EXPECT_EQ(s.segments(), 7);
    const densityStatistics::result r = s.at(0);
    const double df = 1.0 / (segment * dt);
    // Leakage: 2/3 of the variance in the line's bin, 1/6 in each neighbour.
    const double k2 = bin * bin + 1.0 / 3.0;
    const double k4 = (2.0 / 3.0) * std::pow(bin, 4) + (std::pow(bin - 1, 4) + std::pow(bin + 1, 4)) / 6.0;
    EXPECT_NEAR(r.std, a / std::sqrt(2.0), 1e-9 * a);
    EXPECT_NEAR(r.tz, 1.0 / (df * std::sqrt(k2)), 1e-9);
    EXPECT_NEAR(r.alpha1, bin / std::sqrt(k2), 1e-9);
    EXPECT_NEAR(r.alpha2, k2 / std::sqrt(k4), 1e-9);
    // Narrow band for m = 2: nu0 D (2 sqrt(2 m0))^2 / aD = nu0 D 4 S_a^2 / aD.
    const double duration = (n - 1) * dt;
    const double stressAmplitude = a / 100.0;
    EXPECT_NEAR(r.damageNB, df * std::sqrt(k2) * duration * 4.0 * stressAmplitude * stressAmplitude / 1e10, 1e-9 * r.damageNB);
    // Rainflow of 0, (a, -a) 32 times, 0: half cycles of a at both ends and
    // 63 of 2a in between, so 127 S_a^2 / aD against the narrow band's
    // 4 sqrt(k2) * 4 S_a^2 / aD = 128.3 S_a^2 / aD.
    const double rainflow = 127.0 * stressAmplitude * stressAmplitude / 1e10;
    EXPECT_NEAR(r.damageRainflow, rainflow, 1e-9 * rainflow);
    EXPECT_NEAR(r.damageNB / r.damageRainflow, 16.0 * std::sqrt(k2) / 127.0, 1e-9);
    EXPECT_NEAR(r.dirlikOverRainflow, r.damageDirlik / r.damageRainflow, 1e-12);
    EXPECT_NEAR(r.tbOverRainflow, r.damageTB / r.damageRainflow, 1e-12);
    EXPECT_GT(r.damageTB, 0.0);
    EXPECT_LE(r.damageTB, r.damageNB);
    EXPECT_GT(r.damageDirlik, 0.0);
    // The split at 0.2 Hz (bin 6.4) leaves the line at bin 8 wave-frequency.
    EXPECT_NEAR(r.stdLF, 0.0, 1e-9 * a);
    EXPECT_NEAR(r.stdWF, a / std::sqrt(2.0), 1e-9 * a);

    // Constant: zero damage, NaN periods, bandwidths and ratio; a flat zero density.
    const densityStatistics::result c = s.at(1);
    EXPECT_EQ(c.std, 0.0);
    EXPECT_EQ(c.damageNB, 0.0);
    EXPECT_EQ(c.damageDirlik, 0.0);
    EXPECT_EQ(c.damageTB, 0.0);
    EXPECT_EQ(c.damageRainflow, 0.0);
    EXPECT_TRUE(std::isnan(c.tz) && std::isnan(c.alpha1) && std::isnan(c.alpha2) && std::isnan(c.dirlikOverRainflow) &&
                std::isnan(c.tbOverRainflow));
    EXPECT_EQ(c.stdLF, 0.0);
    EXPECT_EQ(s.density(1), std::vector<double>(segment / 2, 0.0));
    // A NaN value breaks the series: no spectrum, the rainflow count goes on.
    EXPECT_TRUE(allSpectralNaN(s.at(2)));
    EXPECT_TRUE(std::isnan(s.at(2).stdLF));
    EXPECT_GT(s.at(2).damageRainflow, 0.0);
    EXPECT_TRUE(s.density(2).empty());
    EXPECT_EQ(s.nanCount(), 1);
}

TEST(densityStatistics, unevenOrTooFewTimesLeaveTheSpectralColumnsNaN) {
    struct timesCase {
        const char* name;
        std::vector<double> times;
        bool defined;
    };
    std::vector<double> jittered = evenTimes(64, 0.5);
    jittered[30] += 2e-6 * 0.5;
    std::vector<double> withinTolerance = evenTimes(64, 0.5);
    withinTolerance[30] += 2e-7 * 0.5;
    std::vector<double> backwards = evenTimes(64, 0.5);
    std::swap(backwards[10], backwards[11]);
    for (const timesCase& c : {timesCase{"even", evenTimes(64, 0.5), true}, timesCase{"jittered", jittered, false},
                               timesCase{"withinTolerance", withinTolerance, true},
                               timesCase{"backwards", backwards, false}, timesCase{"fifteen", evenTimes(15, 0.5), false},
                               timesCase{"sixteen", evenTimes(16, 0.5), true}}) {
        const densityStatistics s = run(c.times, 2, 16, 1000.0, tnCurve::standard());
        EXPECT_EQ(s.spectraDefined(), c.defined) << c.name;
        EXPECT_EQ(allSpectralNaN(s.at(0)), !c.defined) << c.name;
        EXPECT_EQ(s.undefinedReason().empty(), c.defined) << c.name;
        EXPECT_GT(s.at(0).damageRainflow, 0.0) << c.name;
    }
}

// Stored times jittered far inside the folder's time tolerance (a thousandth
// of the stored step) are the grid's times: the spectra are those of the
// even grid. Jitter beyond the tolerance stays uneven.
TEST(densityStatistics, timesWithinTheFolderToleranceOfAGridAreEven) {
    const double step = 0.5, tolerance = 1e-3 * step;
    const auto spectra = [&](double jitter) {
        std::vector<double> times = evenTimes(257, step);
        for (std::size_t k = 0; k < times.size(); ++k) times[k] += k % 2 == 0 ? jitter : -jitter;
        densityStatistics s("line", {0.0}, 1, 2, fatigueDesign{tnCurve::standard(), 1e-4, 0.0}, {64, {}});
        s.expect(static_cast<long>(times.size()), tolerance);
        for (std::size_t k = 0; k < times.size(); ++k) {
            const double value = 5e4 + 1e3 * std::sin(2.0 * std::numbers::pi * 4.0 * static_cast<double>(k) / 64.0);
            s.add(times[k], &value);
        }
        return s;
    };
    const densityStatistics even = spectra(0.0);
    ASSERT_TRUE(even.spectraDefined());
    const densityStatistics jittered = spectra(2e-6);
    ASSERT_TRUE(jittered.spectraDefined()) << jittered.undefinedReason();
    EXPECT_NEAR(jittered.at(0).std, even.at(0).std, 1e-6 * even.at(0).std);
    EXPECT_NEAR(jittered.at(0).tz, even.at(0).tz, 1e-6 * even.at(0).tz);
    EXPECT_FALSE(spectra(1.5 * tolerance).spectraDefined());
}

// A tension of 1e13 N that moves by 1 N is no constant: its spectral
// standard deviation is that of the series (as -stats computes it), within
// the window's loss, and its Tz that of the line. Only equal values are constant.
TEST(densityStatistics, aLargeTensionThatMovesSlightlyHasTheStandardDeviationOfItsSeries) {
    const int segment = 64, bin = 4;
    for (const double level : {5e4, 1e13}) {
        densityStatistics s("line", {0.0, 1.0}, 1, 2, fatigueDesign{tnCurve::standard(), 1e-4, 0.0}, {segment, {}});
        streamingMoments series;
        for (int k = 0; k <= 8 * segment; ++k) {
            const double values[2] = {level + std::sin(2.0 * std::numbers::pi * bin * k / segment), level};
            s.add(0.5 * k, values);
            series.add(values[0]);
        }
        ASSERT_TRUE(s.spectraDefined());
        const densityStatistics::result moving = s.at(0), constant = s.at(1);
        EXPECT_NEAR(moving.std, series.standardDeviation(), 0.01 * series.standardDeviation()) << level;
        const double tz = 0.5 * segment / std::sqrt(bin * bin + 1.0 / 3.0);  // with the window's leakage
        EXPECT_NEAR(moving.tz, tz, 0.01 * tz) << level;
        EXPECT_GT(moving.damageNB, 0.0) << level;
        EXPECT_EQ(constant.std, 0.0) << level;
        EXPECT_TRUE(std::isnan(constant.tz)) << level;
    }
}

// Too few times to estimate a spectrum use no segment at all: the header
// never reports a segment shorter than the least the option allows.
TEST(densityStatistics, tooFewTimesReportTheSegmentAskedForAndNoSegments) {
    for (const int n : {1, 9, 15}) {
        const densityStatistics s = run(evenTimes(n, 0.5), 2, 64, 1000.0, tnCurve::standard());
        EXPECT_EQ(s.segmentLength(), 64) << n;
        EXPECT_EQ(s.segments(), 0) << n;
        std::ostringstream table;
        s.writeTable(table);
        EXPECT_NE(table.str().find("Welch: L 64 samples, 0 segments"), std::string::npos) << table.str();
    }
    EXPECT_EQ(run(evenTimes(40, 0.5), 2, 64, 1000.0, tnCurve::standard()).segmentLength(), 32);
}

// The largest power of two not above a quarter of the output times, from 16 to 16384.
TEST(densityStatistics, theDefaultSegmentFollowsTheNumberOfOutputTimes) {
    const std::pair<long, int> cases[] = {{100, 16},   {5000, 1024},  {108001, 16384}, {0, 16},
                                          {127, 16},   {128, 32},     {4095, 512},     {4096, 1024},
                                          {65535, 8192}, {65536, 16384}, {10000000, 16384}};
    for (const auto& [outputs, segment] : cases) EXPECT_EQ(densityStatistics::defaultSegment(outputs), segment) << outputs;
    const densityStatistics::settings how = densityStatistics::chosen(5000, 0.05);
    EXPECT_EQ(how.segmentLength, 1024);
    EXPECT_EQ(how.chosenFor, 5000);
    EXPECT_EQ(how.split, 0.05);
}

// Three hours at 0.1 s (108001 samples) of waves at 9.7 and 13.3 s on a slow
// drift of 600 s: segments of 4096 samples (410 s) cannot hold the drift, and
// their spectrum misses 14 % of the variance; the default for this record,
// 16384 samples, holds all but a few parts in ten thousand.
TEST(densityStatistics, theDefaultSegmentResolvesSlowDrift) {
    const long n = 108001;
    const double dt = 0.1;
    std::vector<double> record(n);
    for (long k = 0; k < n; ++k) {
        const double t = k * dt;
        record[k] = 1e6 + 3e4 * std::sin(2.0 * std::numbers::pi * t / 600.0 + 0.3) +
                    5e4 * std::sin(2.0 * std::numbers::pi * t / 9.7 + 1.1) + 2e4 * std::sin(2.0 * std::numbers::pi * t / 13.3);
    }
    const auto shareOf = [&](const densityStatistics::settings& how) {
        densityStatistics s("line", {0.0}, 1, 2, fatigueDesign{tnCurve::standard(), 1e-2, 0.0}, how);
        for (long k = 0; k < n; ++k) s.add(k * dt, &record[k]);
        EXPECT_EQ(s.farthestShare(), 0);
        return s.varianceShare(0);
    };
    const densityStatistics::settings chosen = densityStatistics::chosen(n, std::nullopt);
    ASSERT_EQ(chosen.segmentLength, 16384);
    EXPECT_NEAR(shareOf(chosen), 1.0, 1e-3);
    EXPECT_NEAR(shareOf({4096, std::nullopt}), 0.864, 2e-3);
}

// A spectrum knows no cycle's mean: a mean-load curve takes the series' mean
// (50 kN here, 25 % of an MBS of 200 kN) for every cycle, so each spectral
// damage is the plain curve's over 10^(b (25 - 20)).
TEST(densityStatistics, meanLoadCurveTakesTheSeriesMean) {
    const std::vector<double> times = evenTimes(4 * 64 + 1, 0.5);
    const densityStatistics plain = run(times, 4, 64, 2000.0, *tnCurve::parse("(6e10,3)"));
    const densityStatistics meanLoad = run(times, 4, 64, 2000.0, *tnCurve::parse("meanload(6e10,3,-0.05,2e5)"));
    const double factor = std::pow(10.0, -0.05 * 5.0);
    const densityStatistics::result a = plain.at(0), b = meanLoad.at(0);
    for (const auto& [x, y] : {std::pair{a.damageNB, b.damageNB}, {a.damageDirlik, b.damageDirlik}, {a.damageTB, b.damageTB}})
        EXPECT_NEAR(y, x / factor, 1e-9 * y);
    EXPECT_EQ(a.std, b.std);
}

}  // namespace
}  // namespace kelva
