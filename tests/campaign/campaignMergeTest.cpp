// The pieces a campaign merge is made of, in process: the pairwise update of
// running statistics against one pass over all values, the lossless text of
// the partial results, and the Gumbel fit against hand-computed figures.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "campaign/casePartial.h"
#include "campaign/gumbelFit.h"
#include "campaign/pooledStatistics.h"
#include "support/testSupport.h"

namespace kelva {
namespace {

using accumulator = rangeStatistics::accumulator;

// Adds values[first, last) with each index as its time, so every time is distinct and the extrema
// times can be compared exactly; first == last gives an empty accumulator.
accumulator onePass(const std::vector<double>& values, std::size_t first, std::size_t last) {
    accumulator a;
    for (std::size_t i = first; i < last; ++i) a.add(values[i], static_cast<double>(i));
    return a;
}

TEST(pooledStatisticsTest, piecesCombineToOnePassOverAllValues) {
    std::mt19937 draws(7);
    // The fixed seed 7 makes the draws the same on every run.
    std::normal_distribution<double> tension(5e6, 2e5);  // a large mean tests the update's cancellation
    std::vector<double> values(1000);
    for (double& v : values) v = tension(draws);
    // Splits into uneven pieces, including empty and single-value pieces.
    for (const std::vector<std::size_t>& cuts : std::vector<std::vector<std::size_t>>{
             {0, 500, 1000}, {0, 1, 1000}, {0, 0, 300, 301, 1000}, {0, 999, 1000}, {0, 100, 200, 700, 1000}}) {
        // pooled starts empty and absorbs each piece in order; the cuts {0, 0, ...} make the first
        // piece empty as well.
        accumulator pooled;
        for (std::size_t p = 0; p + 1 < cuts.size(); ++p)
            pooled = pooledStatistics::combine(pooled, onePass(values, cuts[p], cuts[p + 1]));
        const accumulator all = onePass(values, 0, values.size());
        EXPECT_EQ(pooled.count, all.count);
        // Both tolerances are relative to the one-pass figure: 1e-12 of the mean and 1e-9 of the
        // standard deviation.
        EXPECT_NEAR(pooled.mean, all.mean, 1e-12 * all.mean);
        EXPECT_NEAR(pooled.standardDeviation(), all.standardDeviation(), 1e-9 * all.standardDeviation());
        // Extrema and their times are compared exactly, since pooling must hand on one of the
        // pieces' own values.
        EXPECT_EQ(pooled.minimum, all.minimum);
        EXPECT_EQ(pooled.timeOfMinimum, all.timeOfMinimum);
        EXPECT_EQ(pooled.maximum, all.maximum);
        EXPECT_EQ(pooled.timeOfMaximum, all.timeOfMaximum);
    }
}

TEST(pooledStatisticsTest, tiesKeepTheEarlierPiece) {
    accumulator a, b;
    a.add(2.0, 1.0);
    a.add(4.0, 2.0);
    b.add(4.0, 7.0);
    b.add(2.0, 8.0);
    const accumulator pooled = pooledStatistics::combine(a, b);
    EXPECT_EQ(pooled.timeOfMaximum, 2.0);
    EXPECT_EQ(pooled.timeOfMinimum, 1.0);
}

// Values such as 1/3, sqrt(2), 1e-300 and the subnormal 4.9e-324 must come back bit for bit, hence
// EXPECT_EQ and not EXPECT_NEAR; the fingerprint holds newlines and a space.
TEST(casePartialTest, textGivesBackEveryBit) {
    casePartial p;
    p.fingerprint = "program kelvaPost 1\nfolder /a b/c\n";
    p.times = 3;
    p.firstTime = 0.1;
    p.lastTime = 1.0 / 3.0;
    p.hasFatigue = true;
    cablePartial c;
    c.name = "cable7";
    c.startVertex = 1;
    c.endVertex = 4;
    c.arcLength = {0.0, 1e-300, 123.456789012345678};
    for (double v : {0.1, -2.5e-17, 4.9e-324}) {
        accumulator a;
        a.add(v, 0.7);
        a.add(v * 3.0 + 1.0 / 7.0, 0.9);
        c.tension.push_back(a);
        c.fatigue.push_back({v / 3.0, v * 1e30, 0.5, std::sqrt(2.0)});
    }
    // Two cables that differ only in name.
    p.cables = {c, c};
    p.cables[1].name = "cable8";
    test::tempFolder dir("kelva_partial");
    p.write(dir.file("partial.txt"));
    const std::optional<casePartial> back = casePartial::read(dir.file("partial.txt"));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->text(), p.text());
    EXPECT_EQ(back->fingerprint, p.fingerprint);
    EXPECT_EQ(back->lastTime, p.lastTime);
    EXPECT_EQ(back->cables[1].tension[1].sumOfSquares, c.tension[1].sumOfSquares);
    EXPECT_EQ(back->cables[0].fatigue[2].damage, c.fatigue[2].damage);
}

TEST(casePartialTest, aCutFileIsNoPartialResult) {
    casePartial p;
    p.fingerprint = "x\n";
    // One cable with two points, default accumulators and no fatigue.
    p.cables.push_back({"cable1", 1, 2, {0.0, 1.0}, std::vector<accumulator>(2), {}});
    const std::string text = p.text();
    test::tempFolder dir("kelva_partial");
    // Every cut short of the whole text, as a killed writer without the atomic rename would leave it.
    for (std::size_t length = 0; length + 1 < text.size(); length += 3) {
        test::writeText(dir.file("partial.txt"), text.substr(0, length));
        EXPECT_FALSE(casePartial::read(dir.file("partial.txt")).has_value()) << "cut at " << length;
    }
    test::writeText(dir.file("partial.txt"), text);
    EXPECT_TRUE(casePartial::read(dir.file("partial.txt")).has_value());
}

TEST(gumbelFitTest, momentsOfTheSeedsMaxima) {
    // Hand-computed: mean 13, s = sqrt(13/2) = 3.605551, beta = s sqrt(6) / pi = 2.811237,
    // MPM = 13 - 0.5772156649 beta = 11.377310.
    const gumbelFit fit = gumbelFit::ofMaxima({10.0, 17.0, 12.0});
    EXPECT_EQ(fit.seeds, 3);
    EXPECT_NEAR(fit.meanMax, 13.0, 1e-12);
    EXPECT_NEAR(fit.stdMax, 3.605551275463989, 1e-12);
    EXPECT_NEAR(fit.beta, 2.811236796163273, 1e-12);
    EXPECT_NEAR(fit.mpm, 11.37731008351127, 1e-12);
    EXPECT_EQ(fit.largest, 17.0);
    // A single maximum is expected to give a NaN mpm, while largest still reports 4.
    const gumbelFit single = gumbelFit::ofMaxima({4.0});
    EXPECT_TRUE(std::isnan(single.mpm));
    EXPECT_EQ(single.largest, 4.0);
}

}  // namespace
}  // namespace kelva
