// -stats end to end: a cable whose tension at every point is a known series
// scaled along the cable, so that the moments, extremes, up-crossing period,
// peaks and the Weibull extremes of every row follow from the definitions
// worked here by hand; the three statistics in one walk; -duration refused
// before anything is written; and the warning on too few peaks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "statistics/bootstrapStream.h"
#include "statistics/extremeEstimate.h"
#include "statistics/parametricBootstrap.h"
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

// Five Gauss-Lobatto points on each of two elements of length 50: the inner points sit at 25 ±
// 25√(3/7) ≈ 25 ± 16.37 from each element's centre. The shared point at 50 is listed twice, once
// as the end of the first element and once as the start of the second, which gives the ten rows
// the tables are checked against.
std::vector<double> arcLength() {
    const double inner = 25.0 * std::sqrt(3.0 / 7.0);
    return {0, 25 - inner, 25, 25 + inner, 50, 50, 75 - inner, 75, 75 + inner, 100};
}

// The global maxima between successive mean up-crossings, less the mean,
// and Tz, of a series sampled at 1 s.
std::vector<double> peaksOf(const std::vector<double>& t, double mean, double& tz) {
    // The test is strict below and inclusive at or above, so a sample equal to the mean still
    // completes a crossing. The index stored is that of the sample before the crossing.
    std::vector<std::size_t> ups;  // k with t_k < mean <= t_k+1
    for (std::size_t k = 0; k + 1 < t.size(); ++k)
        if (t[k] < mean && mean <= t[k + 1]) ups.push_back(k);
    std::vector<double> peaks;
    // The range runs from sample ups[i]+1 through sample ups[i+1], both included. With m
    // up-crossings this yields m-1 peaks, and a series with fewer than two up-crossings yields
    // none.
    for (std::size_t i = 0; i + 1 < ups.size(); ++i)
        peaks.push_back(*std::max_element(t.begin() + ups[i] + 1, t.begin() + ups[i + 1] + 1) - mean);
    // The span of the series in seconds, n-1 at 1 s sampling, is divided by the count of
    // up-crossings. For the ten-sample square wave 1,3,1,3… the up-crossings fall at k = 0, 2, 4,
    // 6, 8, so Tz = 9/5 and there are 4 peaks.
    tz = (static_cast<double>(t.size()) - 1.0) / static_cast<double>(ups.size());
    return peaks;
}

// The 12 figures of a point of a series of factors scaled by unit, from the definitions.
std::vector<double> expectedFigures(const std::vector<double>& factors, double unit, double duration) {
    // The moments divide by n rather than n-1, and kurtosis is m4/m2² without subtracting 3, to
    // match the columns the command writes.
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
    double tz = 0.0;
    std::vector<double> peaks = peaksOf(t, mean, tz);
    // The sample L-moments need the peaks in ascending order.
    std::sort(peaks.begin(), peaks.end());
    const double N = static_cast<double>(peaks.size());
    double l1 = 0.0, l2 = 0.0;
    for (double p : peaks) l1 += p / N;
    // In the unbiased second L-moment, the i-th largest and i-th smallest peaks carry opposite
    // weights (N+1-2i). Pairing them halves the loop, and for odd N the middle peak has weight
    // zero.
    for (std::size_t i = 1; i <= peaks.size() / 2; ++i)
        l2 += (N + 1 - 2.0 * i) * (peaks[peaks.size() - i] - peaks[i - 1]) / (N * (N - 1));
    // For a two-parameter Weibull, l2/l1 = 1 - 2^(-1/k). Solving for the shape k gives this line,
    // and the mean l1 = λΓ(1+1/k) then gives the scale λ.
    const double shape = -std::log(2.0) / std::log(1.0 - l2 / l1);
    const double scale = l1 / std::tgamma(1.0 + 1.0 / shape);
    const double maxima = duration / tz;
    // The largest of M = D/Tz independent peaks is below x with probability F(x)^M. Setting this
    // to q gives F(x) = q^(1/M) and hence x = λ(-ln(1-q^(1/M)))^(1/k).
    auto quantile = [&](double q) { return scale * std::pow(-std::log(1.0 - std::pow(q, 1.0 / maxima)), 1.0 / shape); };
    // The peaks are measured above the mean, so both extremes add the mean back. The MPM is the
    // quantile at q = e^-1 and q90 the quantile at 0.9.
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
        // An expected NaN, as for an undefined fit, must be matched by NaN, since EXPECT_NEAR
        // never passes on NaN.
        if (std::isnan(expected[i]))
            EXPECT_TRUE(std::isnan(row[i])) << what << " column " << i;
        else
            EXPECT_NEAR(row[i], expected[i], 2e-5 * std::abs(expected[i]) + 1e-9) << what << " column " << i;
    }
}

TEST(statsCommand, everyRowFollowsTheDefinitionsAndTheEndsRepeatIt) {
    const commandCase c(seriesCase(crestFactors()));
    // The duration reaches every extreme through the count of maxima 3600/Tz.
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
        // Each ends row has one leading column and then the 13 columns of the cable's first or
        // last point row, copied unchanged.
        ASSERT_EQ(row.size(), 14u);
        EXPECT_EQ(std::vector<double>(row.begin() + 1, row.end()), t.rows[e == 0 ? 0 : s.size() - 1]);
    }
    EXPECT_TRUE(std::filesystem::exists(c.file("processed/cable1_stats.svg")));
}

// A two-level square wave: every peak is the same, so the fit and the
// extremes are undefined; its few peaks are warned about, naming the cable.
TEST(statsCommand, aSquareWaveHasNoFitAndItsFewPeaksAreWarnedAbout) {
    std::vector<double> square;
    // Ten samples alternate u and 3u. The mean is 2u, every deviation is ±u so the std is u, m3 is
    // 0 and the kurtosis is 1. With Tz 9/5 and only 4 peaks, which are all equal, every fit column
    // is NaN.
    for (int k = 0; k < 10; ++k) square.push_back(k % 2 == 0 ? 1.0 : 3.0);
    const commandCase c(seriesCase(square));
    const runResult result = c.run({"-st"});
    ASSERT_EQ(result.exitCode, 0);
    // Four peaks is fewer than 20, so the warning names the cable. It comes before the printed
    // line of the same run.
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
    // The warning about 5 peaks comes out between the fatigue line and the statistics line. The
    // checks that follow only require all four tables to exist.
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
    // The values cover a non-number, zero, a negative number and infinity. Each run must exit with
    // 1 and leave no processed folder behind.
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
    // Forty samples 0.01 s apart put an up-crossing every two samples, so Tz is about 0.02 s. Then
    // 1.7e308 / 0.02 ≈ 8.5e309 exceeds the largest double (about 1.8e308), while 1e300 / 0.02 =
    // 5e301 still fits, so the second run succeeds.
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

// Troughs at 1 between 60 crests of heights spread irregularly over 2 ... 5.
std::vector<double> irregularCrests() {
    std::vector<double> f;
    for (int i = 1; i <= 60; ++i) {
        // The fractional part of each multiple lies in [0,1), so the 60 crests fall in [2,5)
        // without repeating. The series has 120 samples.
        const double golden = 0.6180339887498949 * i;
        f.push_back(1.0);
        f.push_back(2.0 + 3.0 * (golden - std::floor(golden)));
    }
    return f;
}

// These nine columns are shared by every fit; each fit's own parameter columns follow them.
const char* const momentColumns = "% s[m]\tmean[N]\tstd[N]\tskewness\tkurtosis\tmin[N]\tmax[N]\tTz[s]\tpeaks\t";

// Each fit names its parameters in the header and gives the MPM of its own
// values, offset and count, worked here from the series: the maxima with
// N_D = D / Tz, or the excesses over the threshold with N_u = m D / span.
TEST(statsCommand, eachFitNamesItsParametersAndGivesItsMostProbableMaximum) {
    const commandCase c(seriesCase(irregularCrests()));
    std::vector<double> t;
    for (double f : irregularCrests()) t.push_back(unitAt(0.0) * f);
    double mean = 0.0;
    for (double x : t) mean += x / static_cast<double>(t.size());
    double tz = 0.0;
    const std::vector<double> peaks = peaksOf(t, mean, tz);
    std::vector<double> maxima;
    // The maxima are absolute values, not measured above the mean, because the three-parameter fit
    // carries its own location.
    for (double p : peaks) maxima.push_back(mean + p);
    double average = 0.0, squares = 0.0;
    for (double x : maxima) average += x / static_cast<double>(maxima.size());
    for (double x : maxima) squares += (x - average) * (x - average) / static_cast<double>(maxima.size());
    // The threshold is the mean of the maxima plus 0.3 population standard deviations, matching
    // -threshold 0.3 below. Only maxima strictly above it count as excesses.
    const double u = average + 0.3 * std::sqrt(squares);
    std::vector<double> excesses;
    for (double x : maxima)
        if (x > u) excesses.push_back(x - u);
    // At 1 s sampling the span in seconds is the sample count less one.
    const double span = static_cast<double>(t.size() - 1);

    // The fits come from the same library the command uses, so the test checks the values, offsets
    // and counts handed to them rather than the fitting itself.
    const std::unique_ptr<peakModel> w3 = peakModel::fitted(fitKind::weibull3, maxima);
    const std::unique_ptr<peakModel> gpd = peakModel::fitted(fitKind::gpd, excesses);
    ASSERT_GE(excesses.size(), 10u);
    struct fitCase {
        std::vector<std::string> options;
        std::string columns;
        std::vector<double> parameters;
        double mpm;
    };
    const peakParameters a = w3->parameters(), b = gpd->parameters();
    const double excessCount = static_cast<double>(excesses.size());
    // The Weibull3 MPM is taken over 3600/Tz maxima with no offset. The GPD MPM adds u to the
    // excess quantile over m·3600/span exceedances, where m is the number of excesses.
    for (const fitCase& f :
         {fitCase{{"-fit", "weibull3"}, "weibullLocation[N]\tweibullScale[N]\tweibullShape",
                  {a.location, a.scale, a.shape}, w3->largestQuantile(std::exp(-1.0), 3600.0 / tz)},
          fitCase{{"-fit", "gpd", "-threshold", "0.3"}, "threshold[N]\texcesses\tgpdScale[N]\tgpdShape",
                  {u, excessCount, b.scale, b.shape}, u + gpd->largestQuantile(std::exp(-1.0), excessCount * 3600.0 / span)}}) {
        std::vector<std::string> options = {"-stats", "-duration", "3600"};
        options.insert(options.end(), f.options.begin(), f.options.end());
        const runResult result = c.run(options);
        ASSERT_EQ(result.exitCode, 0) << result.output;
        const table stats = readTable(c.file("processed/cable1_stats.dat"));
        EXPECT_EQ(stats.header.back(), momentColumns + f.columns + "\tMPM[N]\tq90[N]");
        // The first header line names the fit by its -fit value.
        EXPECT_NE(stats.header.front().find("fit " + f.options[1] + ":"), std::string::npos) << stats.header.front();
        const std::vector<double>& row = stats.rows.front();
        // Each row holds 9 moment columns, then the fit's parameters, then the MPM and q90.
        ASSERT_EQ(row.size(), 9 + f.parameters.size() + 2);
        for (std::size_t i = 0; i < f.parameters.size(); ++i)
            EXPECT_NEAR(row[9 + i], f.parameters[i], 2e-5 * std::abs(f.parameters[i])) << f.options[1] << " " << i;
        EXPECT_NEAR(row[row.size() - 2], f.mpm, 2e-5 * f.mpm) << f.options[1];
        EXPECT_TRUE(std::filesystem::exists(c.file("processed/cable1_fit.svg")));
    }
}

std::vector<std::vector<std::string>> confidenceRows(const std::string& path) {
    std::vector<std::vector<std::string>> rows;
    for (const std::string& line : readLines(path)) {
        // Lines beginning with % are comments. The rfind at position 0 only tests that prefix,
        // which also drops the header.
        if (line.rfind("%", 0) == 0) continue;
        std::vector<std::string> fields;
        std::istringstream in(line);
        // Splitting on tabs keeps empty fields, so the field positions stay fixed.
        for (std::string field; std::getline(in, field, '\t');) fields.push_back(field);
        rows.push_back(fields);
    }
    return rows;
}

// The start, end and governing rows hold each point's bootstrap interval
// from the seed of cable 0 and the point's row, as anyone can draw it again.
TEST(statsCommand, confidenceGivesTheBootstrapIntervalsAtTheEndsAndTheGoverningPoint) {
    const commandCase c(seriesCase(irregularCrests()));
    // The run asks for an 80% interval from 300 bootstrap resamples of a three-parameter Weibull
    // fit.
    const runResult result = c.run({"-stats", "-confidence", "0.8", "-bootstrap", "300", "-fit", "weibull3"});
    ASSERT_EQ(result.exitCode, 0) << result.output;
    const std::vector<std::vector<std::string>> rows = confidenceRows(c.file("processed/confidence.dat"));
    ASSERT_EQ(rows.size(), 3u);
    const table stats = readTable(c.file("processed/cable1_stats.dat"));
    // The tension grows along the line: its far end governs.
    const int last = static_cast<int>(stats.rows.size()) - 1;
    // The confidence table is expected to hold three rows in this order: start, end and governing.
    // The end and governing rows both point to the last point.
    const std::pair<const char*, int> expected[] = {{"start", 0}, {"end", last}, {"governing", last}};
    for (std::size_t r = 0; r < 3; ++r) {
        const std::vector<std::string>& row = rows[r];
        ASSERT_EQ(row.size(), 9u);
        EXPECT_EQ(row[0], "cable1");
        EXPECT_EQ(row[1], std::to_string(expected[r].second));
        EXPECT_EQ(row[3], "weibull3");
        EXPECT_EQ(row[8], std::string("% ") + expected[r].first);
        const double mpm = std::stod(row[4]), low = std::stod(row[5]), high = std::stod(row[6]);
        // Column 12 of a Weibull3 row is the MPM, after s, the eight moment columns and the three
        // parameters.
        EXPECT_NEAR(mpm, stats.rows[expected[r].second][12], 1e-5 * mpm);
        EXPECT_LT(low, mpm);
        EXPECT_GT(high, mpm);
        // The count in field 7 is never above the 300 resamples asked for.
        EXPECT_LE(std::stoi(row[7]), 300);
    }
    // Drawn again here from the start's parameters as the table writes them (6 digits).
    const std::vector<double>& start = stats.rows.front();
    // The maxima count is 10800 s over the Tz column, since this run sets no -duration. The peak
    // count comes from column 8.
    const extremeEstimate e(fitKind::weibull3, {start[9], start[10], start[11]}, 0.0, static_cast<long>(start[8]),
                            10800.0 / start[7]);
    // The seed depends only on the cable index and the row, so the same draws can be reproduced
    // here.
    const mpmInterval again = parametricBootstrap::of(e, 0.8, 300, bootstrapStream::seedOf(0, 0));
    // The tolerance is loosened to 1e-4 because the parameters are read back with only six digits.
    EXPECT_NEAR(std::stod(rows[0][5]), again.low, 1e-4 * again.low);
    EXPECT_NEAR(std::stod(rows[0][6]), again.high, 1e-4 * again.high);

    const std::string first = readText(c.file("processed/confidence.dat"));
    // A second identical run must write a byte-identical file, which holds because the draws come
    // from fixed seeds.
    ASSERT_EQ(c.run({"-stats", "-confidence", "0.8", "-bootstrap", "300", "-fit", "weibull3"}).exitCode, 0);
    EXPECT_EQ(readText(c.file("processed/confidence.dat")), first);
}

TEST(statsCommand, badFitOptionsAreRefusedBeforeAnythingIsWritten) {
    const commandCase c(seriesCase(crestFactors()));
    // Each case pairs arguments with the exact message expected. The last case shows that
    // -confidence is refused without a command that has an MPM.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"-stats", "-fit", "weibull2"}, "The flag -fit expects weibull, weibull3 or gpd; found: weibull2"},
        {{"-stats", "-fit", "gpd", "-threshold", "inf"},
         "The flag -threshold expects a finite number (standard deviations of the maxima); found: inf"},
        {{"-stats", "-confidence", "1"}, "The flag -confidence expects a number between 0 and 1; found: 1"},
        {{"-stats", "-confidence", "0"}, "The flag -confidence expects a number between 0 and 1; found: 0"},
        {{"-stats", "-confidence", "0.9", "-bootstrap", "99"},
         "The flag -bootstrap expects a whole number of at least 100; found: 99"},
        {{"-range", "-confidence", "0.9"},
         "-confidence gives intervals of the MPM of -stats, -check or a campaign; add one of them. Exiting kelvaPost.x"},
    };
    // Every case runs on the same folder, so a processed folder left by any earlier case would
    // also fail the later checks.
    for (const auto& [options, message] : cases) {
        const runResult result = c.run(options);
        EXPECT_EQ(result.exitCode, 1) << message;
        EXPECT_EQ(result.output, "FATAL ERROR: " + message + "\n");
        EXPECT_FALSE(std::filesystem::exists(c.file("processed"))) << message;
    }
}

}  // namespace
}  // namespace kelva
