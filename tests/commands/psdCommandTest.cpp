// -spectral end to end: a cable whose tension is a sinusoid on the frequency
// grid, scaled along the cable, so that every column of every row, the end
// table and the density table have closed forms (the periodic Hann window
// puts 2/3 of the line's variance into its bin and 1/6 into each
// neighbour); the rainflow column equal to -fatigue's in the same walk;
// uneven and too few times (a warning, NaN spectral columns, the rest
// written); and the option errors that stop the run before anything is written.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include "support/commandCase.h"

namespace kelva {
namespace {

using namespace test;

constexpr int segment = 64;
constexpr int lineBin = 4;
constexpr double step = 0.5;
constexpr double baseStrain = 0.01;
constexpr double swing = 2.0;  // x amplitude: the tension is 10 kN (1 + s/L) (1 + x / 10)

// n = 4 L + 1 times, 7 segments; the tension at s swings by 2 kN (1 + s/L) about 10 kN (1 + s/L).
resultsFolder sineCase(int times = 4 * segment + 1, double jitter = 0.0) {
    resultsFolder f;
    f.times.clear();
    std::vector<double> factors;
    for (int k = 0; k < times; ++k) {
        f.times.push_back(k * step + (k == times / 2 ? jitter : 0.0));
        factors.push_back(1.0 + swing * std::sin(2.0 * std::numbers::pi * lineBin * k / segment) / 10.0);
    }
    f.cables[0].mesh = std::vector<storedElement>(2, storedElement{3, 0, 0});
    f.modal = linearStrainRecords(f, baseStrain, factors);
    return f;
}

double amplitudeAt(double s) { return cableEA * baseStrain * swing / 10.0 * (1.0 + s / cableLength); }

void expectNear(const std::vector<double>& row, const std::vector<double>& expected, const std::string& what) {
    ASSERT_EQ(row.size(), expected.size()) << what;
    for (std::size_t i = 0; i < row.size(); ++i)
        EXPECT_NEAR(row[i], expected[i], 1e-5 * std::abs(expected[i]) + 1e-9) << what << " column " << i;
}

TEST(psdCommand, aSinusoidOnTheGridGivesItsClosedFormsInEveryFile) {
    commandCase c(sineCase());
    const runResult result = c.run({"-fatigue", "-sp", "-area", "1e-4", "-segment", "64", "-split", "0.2"});
    ASSERT_EQ(result.exitCode, 0) << result.output;
    const std::string folder = c.dir.str() + "/processed";
    EXPECT_NE(result.output.find("Printed spectral statistics over 257 output times of all cables in folder " +
                                 folder + "\n"),
              std::string::npos)
        << result.output;

    const table t = readTable(c.file("processed/cable1_spectral.dat"));
    ASSERT_EQ(t.header.size(), 4u);
    EXPECT_NE(t.header[0].find("% cable1: spectra and spectral fatigue over 257 output times, t = 0 to 128 s; n 257, "
                               "dt 0.5 s, duration 128 s; Welch: L 64 samples, 7 segments"),
              std::string::npos)
        << t.header[0];
    EXPECT_EQ(t.header[1], "% T-N curve chain-studless (aD 6e+10, m 3); area 0.0001 m^2");
    EXPECT_EQ(t.header[3],
              "% s[m]\tstd[N]\tTz[s]\talpha1\talpha2\tdamageNB\tdamageDirlik\tdamageRainflow\tdirlikOverRainflow"
              "\tdamageTB\ttbOverRainflow\tstdLF[N]\tstdWF[N]");
    const table fatigue = readTable(c.file("processed/cable1_fatigue.dat"));
    ASSERT_EQ(t.rows.size(), fatigue.rows.size());
    const double df = 1.0 / (segment * step);
    const double k2 = lineBin * lineBin + 1.0 / 3.0;
    const double k4 = (2.0 / 3.0) * std::pow(lineBin, 4) + (std::pow(lineBin - 1, 4) + std::pow(lineBin + 1, 4)) / 6.0;
    for (std::size_t j = 0; j < t.rows.size(); ++j) {
        const std::vector<double>& row = t.rows[j];
        ASSERT_EQ(row.size(), 13u);
        const double s = row[0];
        const double stress = amplitudeAt(s) / 100.0;  // MPa on 100 mm^2
        // (2 sqrt(2 m0))^3 Gamma(5/2) with m0 = S_a^2 / 2, up-crossings at df sqrt(k2), over 128 s.
        const double nb = df * std::sqrt(k2) * 128.0 * std::pow(2.0 * stress, 3) * 0.75 * std::sqrt(std::numbers::pi) / 6e10;
        const double rainflow = fatigue.rows[j][2];
        EXPECT_GT(rainflow, 0.0);
        expectNear(row,
                   {s, amplitudeAt(s) / std::sqrt(2.0), 1.0 / (df * std::sqrt(k2)), lineBin / std::sqrt(k2),
                    k2 / std::sqrt(k4), nb, row[6], rainflow, row[6] / rainflow, row[9], row[9] / rainflow,
                    amplitudeAt(s) / std::sqrt(2.0), 0.0},
                   "point " + std::to_string(j));
        EXPECT_GT(row[6], 0.0);
        // Tovo-Benasciutti lies between the narrow-band damage and its alpha2^(m-1) share.
        EXPECT_GT(row[9], row[4] * row[4] * nb);
        EXPECT_LT(row[9], nb);
    }

    const table ends = readTable(c.file("processed/spectral_ends.dat"));
    ASSERT_EQ(ends.rows.size(), 2u);
    EXPECT_EQ(ends.header.back(),
              "% vertex\ts[m]\tstd[N]\tTz[s]\talpha1\talpha2\tdamageNB\tdamageDirlik\tdamageRainflow"
              "\tdirlikOverRainflow\tdamageTB\ttbOverRainflow\tstdLF[N]\tstdWF[N]\t% cable end");
    for (int e = 0; e < 2; ++e) {
        std::vector<double> expected = {e == 0 ? 1.0 : 2.0};
        const std::vector<double>& row = e == 0 ? t.rows.front() : t.rows.back();
        expected.insert(expected.end(), row.begin(), row.end());
        expectNear(ends.rows[e], expected, "end " + std::to_string(e));
    }

    // The density at both ends: the line's bin holds a^2 L dt / 3, its neighbours a quarter of that.
    const table psd = readTable(c.file("processed/cable1_psd.dat"));
    EXPECT_EQ(psd.header.back(), "% f[Hz]\tGstart[N^2/Hz]\tGend[N^2/Hz]");
    ASSERT_EQ(psd.rows.size(), static_cast<std::size_t>(segment / 2));
    for (int j = 1; j <= segment / 2; ++j) {
        const std::vector<double>& row = psd.rows[j - 1];
        ASSERT_EQ(row.size(), 3u);
        EXPECT_NEAR(row[0], j * df, 1e-9);
        const double weight = j == lineBin ? 1.0 : std::abs(j - lineBin) == 1 ? 0.25 : 0.0;
        for (const auto& [column, a] : {std::pair{1, amplitudeAt(0.0)}, std::pair{2, amplitudeAt(cableLength)}})
            EXPECT_NEAR(row[column], weight * a * a * segment * step / 3.0, 1e-6 * a * a * segment * step)
                << "bin " << j << " column " << column;
    }
    const std::string svg = readText(c.file("processed/cable1_psd.svg"));
    for (const std::string id : {"<path id=\"start\"", "<path id=\"end\"", "<line id=\"split\""})
        EXPECT_NE(svg.find(id), std::string::npos) << id;
}

// Without -segment the length is the largest power of two not above a
// quarter of the output times, and the header says so. On 100 times it is 16
// samples, one period of the sinusoid, whose bin then leaks a sixth of the
// variance into the bin at 0: the warning names the cable. On 5000 times
// (1024 samples) the spectrum holds the whole variance and nothing is said.
TEST(psdCommand, withoutSegmentTheLengthFollowsTheOutputTimes) {
    const struct {
        int times;
        int segment;
        bool warns;
    } cases[] = {{100, 16, true}, {5000, 1024, false}};
    for (const auto& k : cases) {
        commandCase c(sineCase(k.times));
        const runResult result = c.run({"-sp", "-area", "1e-4"});
        ASSERT_EQ(result.exitCode, 0) << result.output;
        const table t = readTable(c.file("processed/cable1_spectral.dat"));
        EXPECT_NE(t.header[0].find("; Welch: L " + std::to_string(k.segment) + " samples (the default for " +
                                   std::to_string(k.times) +
                                   " output times: the largest power of two not above a quarter of them, from 16 "
                                   "to 16384), "),
                  std::string::npos)
            << t.header[0];
        const std::size_t warning = result.output.find("WARNING: The spectrum of cable cable1 holds ");
        EXPECT_EQ(warning != std::string::npos, k.warns) << result.output;
        if (!k.warns) continue;
        EXPECT_NE(result.output.find(" % away; a longer segment than its 16 samples (-segment) resolves the slow part "
                                     "of the spectrum.\n",
                                     warning),
                  std::string::npos)
            << result.output;
    }
}

struct unevenCase {
    std::string name;
    int times;
    double jitter;
    std::string warning;
    std::vector<std::string> options = {};
};

class spectralUnevenTest : public ::testing::TestWithParam<unevenCase> {};

// The spectral columns are NaN, a warning says why, and everything else,
// the rainflow column and the other commands' tables included, is written.
TEST_P(spectralUnevenTest, warnsAndWritesTheRest) {
    const unevenCase& p = GetParam();
    commandCase c(sineCase(p.times, p.jitter));
    std::vector<std::string> options = {"-range", "-spectral", "-area", "1e-4", "-segment", "64"};
    options.insert(options.end(), p.options.begin(), p.options.end());
    const runResult result = c.run(options);
    ASSERT_EQ(result.exitCode, 0) << result.output;
    EXPECT_NE(result.output.find(p.warning + "\n"), std::string::npos) << result.output;
    EXPECT_TRUE(std::filesystem::exists(c.file("processed/cable1_range.dat")));
    const table t = readTable(c.file("processed/cable1_spectral.dat"));
    ASSERT_FALSE(t.rows.empty());
    for (const std::vector<double>& row : t.rows) {
        ASSERT_EQ(row.size(), 11u);
        for (const int column : {1, 2, 3, 4, 5, 6, 8, 9, 10}) EXPECT_TRUE(std::isnan(row[column])) << column;
        EXPECT_GT(row[7], 0.0) << "rainflow damage";
    }
    EXPECT_NE(t.header[0].find("; every spectral column is NaN: "), std::string::npos) << t.header[0];
    EXPECT_TRUE(readTable(c.file("processed/cable1_psd.dat")).rows.empty());
    EXPECT_NE(readText(c.file("processed/cable1_psd.svg")).find("No spectrum: "), std::string::npos);
    EXPECT_EQ(readTable(c.file("processed/spectral_ends.dat")).rows.size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(
    times, spectralUnevenTest,
    // Advice only where an option helps: -dt cannot even out a stored time
    // that is off the grid, a step of whole stored steps can.
    ::testing::Values(unevenCase{"uneven", 4 * segment + 1, 0.01,
                                 "WARNING: spectral statistics need evenly spaced output times; the "
                                 "spectral columns are NaN, the rest is written."},
                      unevenCase{"unevenWithStep", 4 * segment + 1, 0.01,
                                 "WARNING: spectral statistics need evenly spaced output times; the "
                                 "spectral columns are NaN, the rest is written.",
                                 {"-dt", "0.5"}},
                      unevenCase{"stepOfNoWholeStoredSteps", 4 * segment + 1, 0.0,
                                 "WARNING: spectral statistics need evenly spaced output times (give -dt a whole "
                                 "multiple of the stored step, 0.5 s); the spectral columns are NaN, the rest is "
                                 "written.",
                                 {"-dt", "0.7"}},
                      unevenCase{"fewerThanSixteen", 15, 0.0,
                                 "WARNING: Spectra need at least 16 output times, not 15; the spectral columns are "
                                 "NaN."}),
    [](const auto& info) { return info.param.name; });

// Stored times jittered by 2e-6 s on the 0.5 s step, far inside the
// folder's time tolerance, are the grid's: the spectra are those of the even
// grid, with every stored time and with -dt alike.
TEST(psdCommand, storedTimesJitteredWithinTheToleranceAreEven) {
    resultsFolder f = sineCase();
    for (std::size_t k = 0; k < f.times.size(); ++k) f.times[k] += k % 2 == 0 ? 2e-6 : -2e-6;
    const commandCase c(f);
    for (const std::vector<std::string>& step : {std::vector<std::string>{}, std::vector<std::string>{"-dt", "0.5"}}) {
        std::vector<std::string> options = {"-spectral", "-area", "1e-4", "-segment", "64"};
        options.insert(options.end(), step.begin(), step.end());
        const runResult result = c.run(options);
        ASSERT_EQ(result.exitCode, 0) << result.output;
        EXPECT_EQ(result.output.find("WARNING: spectral"), std::string::npos) << result.output;
        const table t = readTable(c.file("processed/cable1_spectral.dat"));
        ASSERT_FALSE(t.rows.empty());
        for (const std::vector<double>& row : t.rows)
            EXPECT_NEAR(row[1], amplitudeAt(row[0]) / std::sqrt(2.0), 1e-4 * amplitudeAt(row[0])) << row[0];
    }
}

// A split outside the bins, 1/(L dt) = 0.03125 Hz to 1/(2 dt) = 1 Hz, would
// leave a band empty: refused before any table is written.
TEST(psdCommand, aSplitOutsideTheBinsIsRefused) {
    const commandCase c(sineCase());
    for (const std::string split : {"1.5", "0.01"}) {
        const runResult result = c.run({"-spectral", "-area", "1e-4", "-segment", "64", "-split", split});
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_NE(result.output.find("FATAL ERROR: The flag -split expects a frequency from the first frequency "
                                     "bin, 0.03125 Hz, to the Nyquist frequency, 1 Hz, of these spectra; found: " +
                                     split + "\n"),
                  std::string::npos)
            << result.output;
        EXPECT_FALSE(std::filesystem::exists(c.file("processed/cable1_spectral.dat")));
    }
}

struct optionError {
    std::string name;
    std::vector<std::string> options;
    std::string message;
};

class spectralOptionTest : public ::testing::TestWithParam<optionError> {};

// Checked whether or not -spectral is asked for, before any command writes.
TEST_P(spectralOptionTest, stopsBeforeWritingAnything) {
    commandCase c(sineCase(20));
    std::vector<std::string> options = {"-vtk", "-range"};
    options.insert(options.end(), GetParam().options.begin(), GetParam().options.end());
    const runResult result = c.run(options);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.output, GetParam().message + "\n");
    EXPECT_FALSE(std::filesystem::exists(c.file("VTK")));
    EXPECT_FALSE(std::filesystem::exists(c.file("processed")));
}

const std::string segmentExpected = "FATAL ERROR: The flag -segment expects an even whole number of at least 16; found: ";
const std::string splitExpected = "FATAL ERROR: The flag -split expects a positive number (Hz); found: ";

INSTANTIATE_TEST_SUITE_P(
    errors, spectralOptionTest,
    ::testing::Values(optionError{"oddSegment", {"-segment", "15"}, segmentExpected + "15"},
                      optionError{"oddLargeSegment", {"-segment", "4097"}, segmentExpected + "4097"},
                      optionError{"shortSegment", {"-segment", "14"}, segmentExpected + "14"},
                      optionError{"segmentText", {"-segment", "1e3"}, segmentExpected + "1e3"},
                      optionError{"segmentBeyondInt", {"-segment", "4294967296"}, segmentExpected + "4294967296"},
                      optionError{"zeroSplit", {"-spectral", "-area", "1e-4", "-split", "0"}, splitExpected + "0"},
                      optionError{"nanSplit", {"-split", "nan"}, splitExpected + "nan"},
                      optionError{"splitWithUnit", {"-split", "0.1Hz"}, splitExpected + "0.1Hz"},
                      optionError{"noArea", {"-spectral"},
                                  "FATAL ERROR: -fatigue needs the nominal area: give -diameter <m> (chain) or "
                                  "-area <m^2>."}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace kelva
