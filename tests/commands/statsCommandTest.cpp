// -stats end to end: a cable whose tension at every point is a known series
// scaled along the cable, so that the moments, extremes, up-crossing period,
// peaks and the Weibull extremes of every row follow from the definitions
// worked here by hand; the three statistics in one walk; -duration refused
// before anything is written; and the warning on too few peaks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "support/commandCase.h"

namespace kelva {
namespace {

using namespace test;

// Strain 0.01 (1 + s/L) f_k at time k: the tension is 10 kN (1 + s/L) f_k.
double unitAt(double s) { return cableEA * seriesBaseStrain * (1.0 + s / cableLength); }

// Troughs at 1 between the crests: every 1 -> h_i above the mean (2.25) is a
// mean up-crossing (1 -> 2 is not), and the global maximum between two
// successive ones is the larger crest between them.
resultsFolder seriesCase(const std::vector<double>& factors) { return linearStrainCase(factors); }

std::vector<double> arcLength() {
    const double inner = 25.0 * std::sqrt(3.0 / 7.0);
    return {0, 25 - inner, 25, 25 + inner, 50, 50, 75 - inner, 75, 75 + inner, 100};
}

// The 12 figures of a point of a series of factors scaled by unit, from the definitions.
std::vector<double> expectedFigures(const std::vector<double>& factors, double unit, double duration) {
    const double n = static_cast<double>(factors.size());
    std::vector<double> t;
    for (double f : factors) t.push_back(unit * f);
    double mean = 0.0;
    for (double x : t) mean += x / n;
    double m2 = 0.0, m3 = 0.0, m4 = 0.0;
    for (double x : t) {
        m2 += std::pow(x - mean, 2) / n;
        m3 += std::pow(x - mean, 3) / n;
        m4 += std::pow(x - mean, 4) / n;
    }
    std::vector<std::size_t> ups;  // k with t_k < mean <= t_k+1
    for (std::size_t k = 0; k + 1 < t.size(); ++k)
        if (t[k] < mean && mean <= t[k + 1]) ups.push_back(k);
    std::vector<double> peaks;
    for (std::size_t i = 0; i + 1 < ups.size(); ++i)
        peaks.push_back(*std::max_element(t.begin() + ups[i] + 1, t.begin() + ups[i + 1] + 1) - mean);
    const double tz = (n - 1.0) / static_cast<double>(ups.size());
    std::sort(peaks.begin(), peaks.end());
    const double N = static_cast<double>(peaks.size());
    double l1 = 0.0, l2 = 0.0;
    for (double p : peaks) l1 += p / N;
    for (std::size_t i = 1; i <= peaks.size() / 2; ++i)
        l2 += (N + 1 - 2.0 * i) * (peaks[peaks.size() - i] - peaks[i - 1]) / (N * (N - 1));
    const double shape = -std::log(2.0) / std::log(1.0 - l2 / l1);
    const double scale = l1 / std::tgamma(1.0 + 1.0 / shape);
    const double maxima = duration / tz;
    auto quantile = [&](double q) { return scale * std::pow(-std::log(1.0 - std::pow(q, 1.0 / maxima)), 1.0 / shape); };
    return {mean,
            std::sqrt(m2),
            m3 / std::pow(m2, 1.5),
            m4 / (m2 * m2),
            *std::min_element(t.begin(), t.end()),
            *std::max_element(t.begin(), t.end()),
            tz,
            N,
            shape,
            scale,
            mean + quantile(std::exp(-1.0)),
            mean + quantile(0.9)};
}

void expectRow(const std::vector<double>& row, const std::vector<double>& expected, const std::string& what) {
    ASSERT_EQ(row.size(), expected.size()) << what;
    for (std::size_t i = 0; i < row.size(); ++i) {
        if (std::isnan(expected[i]))
            EXPECT_TRUE(std::isnan(row[i])) << what << " column " << i;
        else
            EXPECT_NEAR(row[i], expected[i], 2e-5 * std::abs(expected[i]) + 1e-9) << what << " column " << i;
    }
}

TEST(statsCommand, everyRowFollowsTheDefinitionsAndTheEndsRepeatIt) {
    const commandCase c(seriesCase(crestFactors()));
    const runResult result = c.run({"-stats", "-duration", "3600"});
    ASSERT_EQ(result.exitCode, 0) << result.output;
    const table t = readTable(c.file("processed/cable1_stats.dat"));
    ASSERT_FALSE(t.header.empty());
    EXPECT_EQ(t.header.back(),
              "% s[m]\tmean[N]\tstd[N]\tskewness\tkurtosis\tmin[N]\tmax[N]\tTz[s]\tpeaks\tweibullShape\t"
              "weibullScale[N]\tMPM[N]\tq90[N]");
    const std::vector<double> s = arcLength();
    ASSERT_EQ(t.rows.size(), s.size());
    for (std::size_t j = 0; j < s.size(); ++j) {
        std::vector<double> expected = {s[j]};
        for (double x : expectedFigures(crestFactors(), unitAt(s[j]), 3600.0)) expected.push_back(x);
        expectRow(t.rows[j], expected, "point " + std::to_string(j));
    }
    const table ends = readTable(c.file("processed/stats_ends.dat"));
    ASSERT_EQ(ends.rows.size(), 2u);
    for (int e = 0; e < 2; ++e) {
        const std::vector<double>& row = ends.rows[e];
        ASSERT_EQ(row.size(), 14u);
        EXPECT_EQ(std::vector<double>(row.begin() + 1, row.end()), t.rows[e == 0 ? 0 : s.size() - 1]);
    }
    EXPECT_TRUE(std::filesystem::exists(c.file("processed/cable1_stats.svg")));
}

// A two-level square wave: every peak is the same, so the fit and the
// extremes are undefined; its few peaks are warned about, naming the cable.
TEST(statsCommand, aSquareWaveHasNoFitAndItsFewPeaksAreWarnedAbout) {
    std::vector<double> square;
    for (int k = 0; k < 10; ++k) square.push_back(k % 2 == 0 ? 1.0 : 3.0);
    const commandCase c(seriesCase(square));
    const runResult result = c.run({"-st"});
    ASSERT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.output, "WARNING: Cable cable1 has only 4 peaks at a point (fewer than 20); its Weibull fit and "
                             "extremes rest on too little to be trusted.\nPrinted short-term statistics over 10 output "
                             "times of all cables in folder " + c.dir.str() + "/processed\n");
    const table t = readTable(c.file("processed/cable1_stats.dat"));
    const double u = unitAt(0.0);
    const double nan = std::nan("");
    expectRow(t.rows.front(), {0.0, 2 * u, u, 0.0, 1.0, u, 3 * u, 9.0 / 5.0, 4, nan, nan, nan, nan}, "start");
}

TEST(statsCommand, runsInTheOneWalkWithRangeAndFatigue) {
    const commandCase c(seriesCase(crestFactors()));
    const runResult result = c.run({"-range", "-fatigue", "-stats", "-area", "1e-4", "-tn", "(1e10,3)"});
    EXPECT_EQ(result.exitCode, 0);
    const std::string folder = c.dir.str() + "/processed";
    EXPECT_EQ(result.output,
              "Printed range statistics over 14 output times of all cables in folder " + folder +
                  "\nPrinted fatigue statistics over 14 output times of all cables in folder " + folder +
                  "\nWARNING: Cable cable1 has only 5 peaks at a point (fewer than 20); its Weibull fit and extremes "
                  "rest on too little to be trusted.\nPrinted short-term statistics over 14 output times of all cables in folder " + folder + "\n");
    for (const char* name : {"cable1_range.dat", "cable1_fatigue.dat", "cable1_stats.dat", "stats_ends.dat"})
        EXPECT_TRUE(std::filesystem::exists(c.file(std::string("processed/") + name))) << name;
}

TEST(statsCommand, aDurationThatIsNoPositiveNumberIsRefusedBeforeAnythingIsWritten) {
    const commandCase c(seriesCase(crestFactors()));
    for (const std::string value : {"abc", "0", "-5", "inf"}) {
        const runResult result = c.run({"-range", "-stats", "-duration", value});
        EXPECT_EQ(result.exitCode, 1) << value;
        EXPECT_EQ(result.output, "FATAL ERROR: The flag -duration expects a positive number (s); found: " + value + "\n");
        EXPECT_FALSE(std::filesystem::exists(c.file("processed"))) << value;
    }
}

// A duration whose number of peaks (duration / Tz) no double holds would
// make every extreme infinite: refused naming -duration, before any table.
TEST(statsCommand, aDurationWhosePeaksOverflowIsRefused) {
    std::vector<double> square;
    for (int k = 0; k < 40; ++k) square.push_back(k % 2 == 0 ? 1.0 : 3.0);
    resultsFolder f = linearStrainCase(square);
    for (std::size_t k = 0; k < f.times.size(); ++k) f.times[k] = 0.01 * static_cast<double>(k);  // Tz 0.02 s
    const commandCase c(f);
    const runResult refused = c.run({"-stats", "-duration", "1.7e308"});
    EXPECT_EQ(refused.exitCode, 1) << refused.output;
    EXPECT_NE(refused.output.find("FATAL ERROR: The flag -duration gives 1.7e+308 s / Tz "), std::string::npos)
        << refused.output;
    EXPECT_NE(refused.output.find("more than a number can hold; give a shorter duration."), std::string::npos)
        << refused.output;
    EXPECT_FALSE(std::filesystem::exists(c.file("processed/cable1_stats.dat")));
    EXPECT_EQ(c.run({"-stats", "-duration", "1e300"}).exitCode, 0);
}

}  // namespace
}  // namespace kelva
