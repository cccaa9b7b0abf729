// Short-term statistics of a cable from given tension histories: a sampled
// sine and square waves against their closed forms, peaks drawn from a known
// Weibull distribution, NaN values, and the tables as written.
#include "statistics/shortTermStatistics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "statistics/weibullFit.h"

namespace kelva {
namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
using result = shortTermStatistics::result;

// A cable of one point that takes the series at times k dt.
shortTermStatistics onePoint(const std::vector<double>& series, double dt, double targetDuration = 10800.0) {
    shortTermStatistics s("line", {0.0}, 1, 2, targetDuration);
    for (std::size_t k = 0; k < series.size(); ++k) EXPECT_EQ(s.add(static_cast<double>(k) * dt, &series[k]), 0);
    return s;
}

void expectNoFit(const result& r, const std::string& what) {
    EXPECT_FALSE(r.fit.valid()) << what;
    const peakParameters p = r.fit.model().parameters();
    for (double x : {p.shape, p.scale, r.mpm, r.q90}) EXPECT_TRUE(std::isnan(x)) << what;
}

// Whole periods of a sine sampled M times a period (M a multiple of 4, so a
// sample falls on every crest): the sample mean is the offset, mu2 = a^2/2,
// mu3 = 0, mu4 = 3a^4/8 (kurtosis 1.5), and every crest is offset + a, so the
// peaks are all equal, lambda2 is 0 and there is no fit. The first sample
// sits on the mean, so the count may miss the first cycle.
TEST(shortTermStatistics, sampledSineHasItsClosedForms) {
    struct sine {
        double amplitude, offset, period;
        int perPeriod, cycles;
    };
    for (const sine& c : {sine{1000.0, 5e4, 10.0, 100, 60}, sine{3.0, 0.0, 7.0, 40, 25},
                          sine{2e5, 1e6, 12.5, 64, 200}}) {
        std::vector<double> series;
        for (int k = 0; k < c.perPeriod * c.cycles; ++k)
            series.push_back(c.offset + c.amplitude * std::sin(2.0 * std::numbers::pi * k / c.perPeriod));
        const double dt = c.period / c.perPeriod;
        const result r = onePoint(series, dt).at(0);
        const std::string what = "amplitude " + std::to_string(c.amplitude);
        EXPECT_NEAR(r.mean, c.offset, 1e-12 * (c.offset + c.amplitude)) << what;
        EXPECT_NEAR(r.std, c.amplitude / std::numbers::sqrt2, 1e-10 * c.amplitude) << what;
        EXPECT_NEAR(r.skewness, 0.0, 1e-9) << what;
        EXPECT_NEAR(r.kurtosis, 1.5, 1e-9) << what;
        EXPECT_EQ(r.max, c.offset + c.amplitude) << what;
        EXPECT_EQ(r.min, c.offset - c.amplitude) << what;
        const double span = static_cast<double>(series.size() - 1) * dt;
        const long upCrossings = std::lround(span / r.tz);
        EXPECT_NEAR(span / r.tz, static_cast<double>(upCrossings), 1e-9) << what;
        EXPECT_GE(upCrossings, c.cycles - 1) << what;
        EXPECT_LE(upCrossings, c.cycles) << what;
        EXPECT_NEAR(r.tz, c.period, c.period / (c.cycles - 1)) << what;
        EXPECT_EQ(r.peaks, upCrossings - 1) << what;
        expectNoFit(r, what);
    }
}

// Low for `low` samples, high for `high`, `cycles` times, starting low: a
// two-point distribution with a share p = high / (low + high) at H, whose
// moments are std = (H - L) sqrt(p(1 - p)), skewness (1 - 2p) / sqrt(p(1 - p))
// and kurtosis (1 - 3p(1 - p)) / (p(1 - p)). Each rise is an up-crossing and
// every peak is H - mean: no fit.
TEST(shortTermStatistics, twoLevelSquareWaveHasItsClosedForms) {
    struct square {
        double lowLevel, highLevel;
        int low, high, cycles;
    };
    for (const square& c : {square{90.0, 110.0, 1, 1, 4}, square{9e5, 1.1e6, 5, 5, 50}, square{2.0, 3.0, 30, 10, 7},
                            square{-1.0, 4.0, 3, 9, 11}}) {
        std::vector<double> series;
        for (int cycle = 0; cycle < c.cycles; ++cycle) {
            series.insert(series.end(), c.low, c.lowLevel);
            series.insert(series.end(), c.high, c.highLevel);
        }
        const double p = static_cast<double>(c.high) / (c.low + c.high);
        const double pq = p * (1.0 - p);
        const double jump = c.highLevel - c.lowLevel;
        const double mean = c.lowLevel + p * jump;
        const result r = onePoint(series, 0.25).at(0);
        const std::string what = std::to_string(c.low) + " low, " + std::to_string(c.high) + " high";
        const double tolerance = 1e-12 * (std::abs(c.lowLevel) + std::abs(c.highLevel));
        EXPECT_NEAR(r.mean, mean, tolerance) << what;
        EXPECT_NEAR(r.std, jump * std::sqrt(pq), tolerance) << what;
        EXPECT_NEAR(r.skewness, (1.0 - 2.0 * p) / std::sqrt(pq), 1e-9) << what;
        EXPECT_NEAR(r.kurtosis, (1.0 - 3.0 * pq) / pq, 1e-9) << what;
        EXPECT_EQ(r.min, c.lowLevel) << what;
        EXPECT_EQ(r.max, c.highLevel) << what;
        EXPECT_DOUBLE_EQ(r.tz, 0.25 * static_cast<double>(series.size() - 1) / c.cycles) << what;
        EXPECT_EQ(r.peaks, c.cycles - 1) << what;
        expectNoFit(r, what);
    }
}

// Pairs c - p_i, c + p_i about a large c, the p_i drawn from a Weibull
// distribution: every pair is an up-crossing and p_i the peak after it
// (the last one ends the series and makes none). The point's fit is that of
// p_1 ... p_{N-1}, close to the distribution drawn from, and its extremes
// follow from the fit with Tz = span / N.
TEST(shortTermStatistics, peaksDrawnFromAWeibullDistributionGiveItsFitAndExtremes) {
    const double c = 1e6, shape = 1.4, scale = 800.0, dt = 0.5, target = 3600.0;
    const int pairs = 20000;
    std::mt19937_64 random(17);
    std::uniform_real_distribution<double> uniform(0.0, 1.0);
    std::vector<double> series, drawn;
    for (int i = 0; i < pairs; ++i) {
        drawn.push_back(scale * std::pow(-std::log1p(-uniform(random)), 1.0 / shape));
        series.push_back(c - drawn.back());
        series.push_back(c + drawn.back());
    }
    drawn.pop_back();
    const result r = onePoint(series, dt, target).at(0);
    const weibullFit reference(drawn);
    EXPECT_EQ(r.peaks, pairs - 1);
    EXPECT_DOUBLE_EQ(r.tz, dt * (2 * pairs - 1) / pairs);
    const peakParameters fitted = r.fit.model().parameters();
    EXPECT_NEAR(fitted.shape, reference.shape(), 1e-9 * shape);
    EXPECT_NEAR(fitted.scale, reference.scale(), 1e-9 * scale);
    // Within four spreads of the estimates over seeds (see the fit's own tests).
    EXPECT_NEAR(fitted.shape, shape, 4.0 * 0.9 * shape / std::sqrt(pairs));
    EXPECT_NEAR(fitted.scale, scale, 4.0 * 1.3 * scale / std::sqrt(pairs));
    const double peaksInTarget = target / r.tz;
    // The largest of N peaks is most probably near its quantile at 1/e, and
    // exceeds its 0.9 quantile one time in ten: F^N written out.
    const auto quantile = [&](double q) {
        return fitted.scale * std::pow(-std::log(1.0 - std::pow(q, 1.0 / peaksInTarget)), 1.0 / fitted.shape);
    };
    EXPECT_NEAR(r.mpm, r.mean + quantile(std::exp(-1.0)), 1e-9 * c);
    EXPECT_NEAR(r.q90, r.mean + quantile(0.9), 1e-9 * c);
    EXPECT_GT(r.q90, r.mpm);
    EXPECT_GT(r.mpm - r.mean, reference.lambda1());
}

std::vector<double> figures(const result& r) {
    const peakParameters p = r.fit.model().parameters();
    return {r.mean, r.std, r.skewness, r.kurtosis, r.min, r.max, r.tz, static_cast<double>(r.peaks),
            p.shape, p.scale, r.mpm, r.q90};
}

void expectSameFigures(const result& a, const result& b) {
    const std::vector<double> x = figures(a), y = figures(b);
    for (std::size_t i = 0; i < x.size(); ++i) {
        if (std::isnan(y[i]))
            EXPECT_TRUE(std::isnan(x[i])) << "figure " << i;
        else
            EXPECT_EQ(x[i], y[i]) << "figure " << i;
    }
}

// NaN values, the first and the last among them, are left out of their
// point's series: the point has the figures of the series without them,
// its Tz over the times of its values. A point without values has NaN
// figures and no peak.
TEST(shortTermStatistics, nanValuesAreLeftOutOfTheirPointAndCounted) {
    std::mt19937_64 random(3);
    std::normal_distribution<double> noise(0.0, 50.0);
    shortTermStatistics gapped("line", {0.0, 1.0}, 1, 2, 10800.0);
    shortTermStatistics clean("line", {0.0}, 1, 2, 10800.0);
    long nans = 0, expectedNans = 0;
    for (int k = 0; k < 2000; ++k) {
        const double time = 0.1 * k;
        const bool gap = k == 0 || k == 1999 || k % 37 == 5;
        const double value = 1e5 + 400.0 * std::sin(0.3 * k) + noise(random);
        const double tensions[2] = {gap ? nan : value, nan};
        nans += gapped.add(time, tensions);
        expectedNans += gap ? 2 : 1;
        if (!gap) clean.add(time, &value);
    }
    EXPECT_EQ(nans, expectedNans);
    EXPECT_EQ(gapped.nanCount(), expectedNans);
    ASSERT_FALSE(std::isnan(clean.at(0).mpm));
    expectSameFigures(gapped.at(0), clean.at(0));
    const result none = gapped.at(1);
    EXPECT_EQ(none.peaks, 0);
    for (std::size_t i : {0, 1, 2, 3, 4, 5, 6, 8, 9, 10, 11}) EXPECT_TRUE(std::isnan(figures(none)[i])) << i;
    EXPECT_EQ(gapped.fewestPeaks(), 0);
    EXPECT_GT(clean.fewestPeaks(), shortTermStatistics::fewPeaks);
}

// Three points over t = 0 ... 7 s: swings about a mean of 100 N (deviations
// -3, 1, -1, 2, -4, 5, -1, 1: mu2 = 58/8, mu3 = 42/8, mu4 = 982/8) whose peaks
// 1, 2 and 5 N have lambda2 / lambda1 = 1/2 (shape 1, scale 8/3 N; Tz = 7/4 s, so a
// target of 17.5 s holds 10 peaks: MPM = mean + 8/3 (-ln(1 - e^(-1/10)))),
// a square wave (equal peaks: no fit), and a point without values.
shortTermStatistics tableCable() {
    shortTermStatistics s("line3", {0.0, 1.25, 2.5}, 4, 7, 17.5);
    const double pairs[] = {97, 101, 99, 102, 96, 105, 99, 101};
    for (int k = 0; k < 8; ++k) {
        const double tensions[3] = {pairs[k], k % 2 == 0 ? 90.0 : 110.0, nan};
        s.add(k, tensions);
    }
    return s;
}

TEST(shortTermStatistics, writesTheTableAndTheEndRows) {
    const shortTermStatistics s = tableCable();
    const std::string target =
        "; target duration 17.5 s; fit weibull: two-parameter Weibull of the peaks less the mean by "
        "probability-weighted moments (MPM and q90: mean + the 1/e and 0.9 quantiles of the largest peak in the "
        "target duration); NaN values left out: 8; ";
    const std::string undefined =
        " with NaN skewness and kurtosis (zero variance or no value): 1, with NaN Tz (no up-crossing): 1, with NaN "
        "Weibull fit and extremes (fewer than 2 peaks, lambda2 <= 0 or lambda2 >= lambda1): ";
    const std::string columns =
        "mean[N]\tstd[N]\tskewness\tkurtosis\tmin[N]\tmax[N]\tTz[s]\tpeaks\tweibullShape\tweibullScale[N]\tMPM[N]"
        "\tq90[N]";
    const std::string fitted = "100\t2.69258\t0.268938\t2.33532\t96\t105\t1.75\t3\t1\t2.66667\t106.272\t112.155";
    const std::string square = "100\t10\t0\t1\t90\t110\t1.75\t3\tNaN\tNaN\tNaN\tNaN";
    const std::string empty = "NaN\tNaN\tNaN\tNaN\tNaN\tNaN\tNaN\t0\tNaN\tNaN\tNaN\tNaN";

    std::ostringstream table;
    s.writeTable(table);
    EXPECT_EQ(table.str(), "% line3: short-term statistics over 8 output times, t = 0 to 7 s" + target + "points" +
                               undefined + "2\n% s[m]\t" + columns + "\n0\t" + fitted + "\n1.25\t" + square +
                               "\n2.5\t" + empty + "\n");

    std::ostringstream ends;
    shortTermStatistics::writeEndHeader(ends, {s});
    s.writeEndRows(ends);
    EXPECT_EQ(ends.str(), "% Short-term statistics at the ends of every cable over 8 output times, t = 0 to 7 s" +
                              target + "ends" + undefined + "1\n% vertex\ts[m]\t" + columns + "\t% cable end\n4\t0\t" +
                              fitted + "\t% line3 start\n7\t2.5\t" + empty + "\t% line3 end\n");
}

}  // namespace
}  // namespace kelva
