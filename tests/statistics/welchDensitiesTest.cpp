// Welch's estimate against cases derived by hand: sinusoids on the frequency
// grid, whose periodic Hann window puts 2/3 of a line's variance into its own
// bin and 1/6 into each neighbour, so every moment has a closed form; white
// noise of known variance, whose density is flat at 2 variance dt; the
// segments that fit a record; and a record shorter than the segment.
#include "statistics/welchDensities.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "statistics/densityMoments.h"

namespace kelva {
namespace {

struct line {
    int bin;  // cycles per segment
    double amplitude;
    double phase;
};

// c + sum a sin(2 pi bin t / (L dt) + phase) at t = k dt.
std::vector<double> linesOnTheGrid(const std::vector<line>& lines, int segment, long samples, double offset) {
    std::vector<double> x(static_cast<std::size_t>(samples), offset);
    for (long k = 0; k < samples; ++k)
        for (const line& l : lines)
            x[k] += l.amplitude * std::sin(2.0 * std::numbers::pi * l.bin * k / segment + l.phase);
    return x;
}

welchDensities spectraOf(const std::vector<double>& x, int segment) {
    welchDensities w(1, segment);
    for (const double v : x) w.add(&v);
    return w;
}

// sum over the lines of a^2/2 df^p (2/3 k^p + 1/6 (k-1)^p + 1/6 (k+1)^p).
double lineMoment(const std::vector<line>& lines, double df, int p) {
    double m = 0.0;
    for (const line& l : lines) {
        const double k = l.bin;
        m += l.amplitude * l.amplitude / 2.0 * std::pow(df, p) *
             (2.0 / 3.0 * std::pow(k, p) + (std::pow(k - 1, p) + std::pow(k + 1, p)) / 6.0);
    }
    return m;
}

TEST(welchDensities, linesOnTheGridGiveTheirMomentsWithinTheWindowsLeakage) {
    const int segment = 256;
    const double dt = 0.5;
    const double df = 1.0 / (segment * dt);
    // A slow line and a wave-frequency line on a large mean, over 7 whole
    // segments and 100 samples that no segment takes.
    const std::vector<line> lines = {{3, 40.0, 0.3}, {40, 25.0, 1.1}};
    const welchDensities w = spectraOf(linesOnTheGrid(lines, segment, 4 * segment + 100, 1e5), segment);
    EXPECT_EQ(w.segmentLength(), segment);
    EXPECT_EQ(w.segments(), 7);
    const std::vector<double> g = w.density(0, dt);
    ASSERT_EQ(g.size(), static_cast<std::size_t>(segment / 2));
    // The line's own bin: a^2 L dt / 3.
    EXPECT_NEAR(g[40 - 1], 25.0 * 25.0 * segment * dt / 3.0, 1e-8 * g[39]);
    EXPECT_NEAR(g[3 - 1], 40.0 * 40.0 * segment * dt / 3.0, 1e-8 * g[2]);
    EXPECT_LT(g[10 - 1], 1e-12 * g[39]) << "no leakage beyond the neighbours";

    const densityMoments m = densityMoments::of(g, df);
    EXPECT_NEAR(m.m0, (40.0 * 40.0 + 25.0 * 25.0) / 2.0, 1e-9 * m.m0);
    for (const auto& [p, value] : {std::pair{1, m.m1}, std::pair{2, m.m2}, std::pair{4, m.m4}})
        EXPECT_NEAR(value, lineMoment(lines, df, p), 1e-9 * value) << "m" << p;
    EXPECT_NEAR(m.tz(), std::sqrt(lineMoment(lines, df, 0) / lineMoment(lines, df, 2)), 1e-9);
    EXPECT_NEAR(m.alpha2(), lineMoment(lines, df, 2) / std::sqrt(lineMoment(lines, df, 0) * lineMoment(lines, df, 4)),
                1e-9);

    // A split between the lines puts each in its band; one on a line's
    // neighbour takes that neighbour's sixth of the variance with it.
    for (const auto& [split, low] : {std::pair{10.0 * df, 40.0 * 40.0 / 2.0},
                                     std::pair{40.0 * df, 40.0 * 40.0 / 2.0 + 25.0 * 25.0 / 12.0}}) {
        const densityMoments::bands b = densityMoments::split(g, df, split);
        EXPECT_NEAR(b.low * b.low, low, 1e-9 * low) << split;
        EXPECT_NEAR(b.low * b.low + b.wave * b.wave, m.m0, 1e-9 * m.m0) << split;
    }
}

TEST(welchDensities, whiteNoiseIsFlatAtTwiceTheVarianceTimesTheStep) {
    std::mt19937 random(20240917);
    std::normal_distribution<double> noise(500.0, 3.0);
    const int segment = 256;
    const double dt = 0.1;
    welchDensities w(2, segment);
    // The second series is the first scaled by 2: four times the density.
    for (int k = 0; k < 1 << 16; ++k) {
        const double x = noise(random);
        const double values[2] = {x, 2.0 * x};
        w.add(values);
    }
    EXPECT_EQ(w.segments(), (65536 - segment) / (segment / 2) + 1);
    const std::vector<double> g = w.density(0, dt);
    const std::vector<double> g4 = w.density(1, dt);
    const double flat = 2.0 * 9.0 * dt;
    double mean = 0.0;
    // Bin 1 holds some of the removed mean's leakage and the last bin is one-sided.
    for (int j = 2; j < segment / 2; ++j) {
        // About 500 overlapping segments: each bin within 5 % standard error.
        EXPECT_NEAR(g[j - 1], flat, 0.25 * flat) << "bin " << j;
        EXPECT_NEAR(g4[j - 1], 4.0 * g[j - 1], 1e-9 * g[j - 1]);
        mean += g[j - 1] / (segment / 2 - 2);
    }
    EXPECT_NEAR(mean, flat, 0.02 * flat);
    EXPECT_NEAR(g.back(), flat / 2.0, 0.3 * flat / 2.0);
    EXPECT_NEAR(densityMoments::of(g, 1.0 / (segment * dt)).m0, 9.0, 0.03 * 9.0);
}

// A record shorter than the segment asked for is kept whole and cut into
// segments of the largest power of two it holds.
TEST(welchDensities, aShortRecordUsesTheLargestPowerOfTwoItHolds) {
    struct shortCase {
        long samples;
        int segment;
        long segments;
    };
    for (const shortCase c : {shortCase{1201, 1024, 1}, shortCase{1600, 1024, 2}, shortCase{4095, 2048, 2},
                              shortCase{16, 16, 1}}) {
        const std::vector<line> lines = {{5, 2.0, 0.0}};
        const welchDensities w = spectraOf(linesOnTheGrid(lines, c.segment, c.samples, 7.0), 4096);
        EXPECT_EQ(w.segmentLength(), c.segment) << c.samples;
        EXPECT_EQ(w.segments(), c.segments) << c.samples;
        const std::vector<double> g = w.density(0, 1.0);
        ASSERT_EQ(g.size(), static_cast<std::size_t>(c.segment / 2));
        EXPECT_NEAR(densityMoments::of(g, 1.0 / c.segment).m0, 2.0, 1e-9) << c.samples;
    }
    EXPECT_TRUE(welchDensities(1, 64).density(0, 1.0).empty());
}

// A segment far longer than the record (-segment 1048576 on 401 samples)
// takes no more room than the samples the walk delivers: address space is
// limited too (ulimit -v), even where unwritten pages cost no memory. When
// more come than expected the buffer grows, never beyond L rows.
TEST(welchDensities, theBufferHoldsNoMoreRowsThanTheSamplesThatCome) {
    const int series = 100;
    welchDensities w(series, 1 << 20);
    w.expect(401);
    EXPECT_LE(w.capacityRows(), 401u);
    const std::vector<double> row(series, 1.0);
    for (int k = 0; k < 401; ++k) w.add(row.data());
    EXPECT_EQ(w.capacityRows(), 401u) << "reserved once for the rows that came";
    welchDensities few(series, 64);
    few.expect(40);
    for (int k = 0; k < 300; ++k) few.add(row.data());
    EXPECT_EQ(few.capacityRows(), 64u);
    EXPECT_EQ(few.segments(), (300 - 64) / 32 + 1);
}

// Many series at once (gathered in blocks from the buffer): each keeps its
// own line, in a record that wraps the buffer around and in a short one.
TEST(welchDensities, manySeriesEachKeepTheirOwnLine) {
    const int series = 70;
    // Segments of 64 asked for over 337 samples; of 128 over 100, which then take 64.
    for (const auto& [asked, samples] : {std::pair{64, 5L * 64 + 17}, std::pair{128, 100L}}) {
        welchDensities w(series, asked);
        std::vector<double> row(series);
        for (long k = 0; k < samples; ++k) {
            for (int i = 0; i < series; ++i)
                row[i] = 10.0 * i + (i + 1) * std::sin(2.0 * std::numbers::pi * (2 + i % 20) * k / 64.0);
            w.add(row.data());
        }
        for (int i = 0; i < series; ++i) {
            const std::vector<double> g = w.density(i, 1.0);
            ASSERT_EQ(g.size(), 32u);
            EXPECT_NEAR(densityMoments::of(g, 1.0 / 64).m0, (i + 1) * (i + 1) / 2.0, 1e-9 * (i + 1) * (i + 1))
                << samples << " series " << i;
            EXPECT_EQ(std::max_element(g.begin(), g.end()) - g.begin(), 1 + i % 20) << samples << " series " << i;
        }
    }
}

}  // namespace
}  // namespace kelva
