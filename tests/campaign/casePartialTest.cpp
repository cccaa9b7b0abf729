// The partial results a campaign merge is made of: their lossless text, and
// a cut file that is no partial result.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "campaign/casePartial.h"
#include "support/testSupport.h"

namespace kelva {
namespace {

using accumulator = rangeStatistics::accumulator;

TEST(casePartialTest, textGivesBackEveryBit) {
    casePartial p;
    p.fingerprint = "program kelvaPost 1\nfolder /a b/c\n";
    p.times = 3;
    p.firstTime = 0.1;
    p.lastTime = 1.0 / 3.0;
    p.hasFatigue = true;
    p.hasStats = true;
    p.hasSpectral = true;
    p.fit = fitKind::gpd;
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
        c.stats.push_back({v * 7.0, v / 11.0, std::nan(""), -v, 19, v * 5.0, {0.0, v / 3.0, -0.1}, 1e5 + v, 137, 1350.0 / 7.0});
        c.spectral.push_back({v / 13.0, std::nan(""), v / 17.0});  // NaN: no spectrum in that case
    }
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
    EXPECT_EQ(back->cables[1].stats[1].std, c.stats[1].std);
    EXPECT_TRUE(std::isnan(back->cables[1].stats[1].mpm));
    EXPECT_EQ(back->fit, fitKind::gpd);
    EXPECT_EQ(back->cables[1].stats[2].fit.scale, c.stats[2].fit.scale);
    EXPECT_EQ(back->cables[1].stats[2].count, c.stats[2].count);
    EXPECT_EQ(back->cables[1].stats[2].values, 137);
    EXPECT_EQ(back->cables[1].stats[2].peaks, 19);
    EXPECT_EQ(back->cables[1].stats[2].tail, c.stats[2].tail);
    EXPECT_EQ(back->cables[1].spectral[0].damageNB, c.spectral[0].damageNB);
    EXPECT_TRUE(std::isnan(back->cables[0].spectral[2].damageDirlik));
    EXPECT_EQ(back->cables[0].spectral[1].damageTB, c.spectral[1].damageTB);
}

// A file whose spectral line says 1 holds no Tovo-Benasciutti damage: it is
// no partial result, so its case runs again; 0 still reads as without spectra.
TEST(casePartialTest, aFileOfTheFirstSpectralFormIsNoPartialResult) {
    casePartial p;
    p.fingerprint = "x\n";
    p.hasSpectral = true;
    p.cables.push_back({"cable1", 1, 2, {0.0}, std::vector<accumulator>(1), {}, {}, {{1e-3, 2e-3, 3e-3}}});
    std::string text = p.text();
    ASSERT_NE(text.find("spectral 2\n"), std::string::npos) << text;
    test::tempFolder dir("kelva_partial");
    test::writeText(dir.file("partial.txt"), text);
    ASSERT_TRUE(casePartial::read(dir.file("partial.txt")).has_value());
    // The first form: the flag 1 and two damage figures a point.
    text.replace(text.find("spectral 2\n"), 11, "spectral 1\n");
    text.erase(text.rfind(' '), text.find("\nend") - text.rfind(' '));
    test::writeText(dir.file("partial.txt"), text);
    EXPECT_FALSE(casePartial::read(dir.file("partial.txt")).has_value()) << text;
}

// Files written before -stats have no stats line: they read as without it,
// and with it gone from a file that had stats the rest no longer reads.
TEST(casePartialTest, aFileWithoutTheStatsLineReadsAsWithoutStats) {
    casePartial p;
    p.fingerprint = "x\n";
    p.cables.push_back({"cable1", 1, 2, {0.0, 1.0}, std::vector<accumulator>(2), {}, {}, {}});
    std::string text = p.text();
    const std::string line = "stats 0\n";
    ASSERT_NE(text.find(line), std::string::npos);
    text.erase(text.find(line), line.size());
    test::tempFolder dir("kelva_partial");
    test::writeText(dir.file("partial.txt"), text);
    const std::optional<casePartial> back = casePartial::read(dir.file("partial.txt"));
    ASSERT_TRUE(back.has_value());
    EXPECT_FALSE(back->hasStats);
    EXPECT_EQ(back->text(), p.text());

    p.hasStats = true;
    p.cables[0].stats.resize(2);
    // Written before the fits were kept: no fit line, no fit on the points.
    test::writeText(dir.file("partial.txt"), p.text());
    const std::optional<casePartial> older = casePartial::read(dir.file("partial.txt"));
    ASSERT_TRUE(older.has_value());
    EXPECT_FALSE(older->fit.has_value());
    EXPECT_FALSE(older->cables[0].stats[1].estimate(fitKind::weibull).valid());
    EXPECT_EQ(older->text(), p.text());
    text = p.text();
    text.erase(text.find("stats 1\n"), 8);
    test::writeText(dir.file("partial.txt"), text);
    EXPECT_FALSE(casePartial::read(dir.file("partial.txt")).has_value());
}

TEST(casePartialTest, aCutFileIsNoPartialResult) {
    casePartial p;
    p.fingerprint = "x\n";
    p.cables.push_back({"cable1", 1, 2, {0.0, 1.0}, std::vector<accumulator>(2), {}, {}, {}});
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

}  // namespace
}  // namespace kelva
