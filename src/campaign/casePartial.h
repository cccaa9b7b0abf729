// The mergeable partial results of one case: per cable and point the running
// tension statistics (count, mean, sum of squared deviations, extremes and
// their times), with fatigue the cycle sums and the damage, with -stats the
// mean, std, most probable maximum, maximum, peak count and the tail quantile
// of the record's own duration, with the fit behind the MPM (the model's
// parameters, its offset, the number of values fitted and N, all a bootstrap
// or the case distribution needs), with -spectral the
// narrow-band, Dirlik and Tovo-Benasciutti damage, plus the run's times. Stored as text with every double in hexadecimal floating
// form, so that reading gives back exactly the bits that were written; the
// file starts with the fingerprint it was made under and ends with a closing
// line, and is replaced atomically, so a run killed while writing never
// leaves a file that reads as complete.
#pragma once

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "statistics/extremeEstimate.h"
#include "statistics/rangeStatistics.h"

namespace kelva {

class fatigueStatistics;
class shortTermStatistics;
class densityStatistics;

// The figures of one point's short-term statistics a campaign merges.
// Files written before the fits were kept read with NaN parameters.
struct statsPartial {
    double mean = 0.0;  // N
    double std = 0.0;   // N
    double mpm = 0.0;   // N, most probable maximum of the target duration
    double max = 0.0;   // N
    long peaks = 0;     // the peaks the fit rests on
    double tail = 0.0;  // N, the 0.99 quantile of the largest peak in the record's own duration
    peakParameters fit{std::nan(""), std::nan(""), std::nan("")};
    double offset = std::nan("");  // N, what the fit's quantiles are added to
    long values = 0;               // peaks (or excesses) fitted
    double count = std::nan("");   // N_D (or N_u): values in the target duration

    // The point's estimate made again, for the case's fit kind.
    extremeEstimate estimate(fitKind kind) const { return extremeEstimate(kind, fit, offset, values, count); }
};

struct fatiguePartial {
    double damage = 0.0;
    double poweredRanges = 0.0;  // sum of count * range^m, N^m
    double cycles = 0.0;
    double maxRange = 0.0;
};

// The spectral damage of one point; NaN where the spectra were not defined.
struct spectralPartial {
    double damageNB = 0.0;
    double damageDirlik = 0.0;
    double damageTB = 0.0;
};

struct cablePartial {
    std::string name;
    int startVertex = 0;
    int endVertex = 0;
    std::vector<double> arcLength;                         // m, per point
    std::vector<rangeStatistics::accumulator> tension;     // N, per point
    std::vector<fatiguePartial> fatigue;                   // per point; empty without fatigue
    std::vector<statsPartial> stats;                       // per point; empty without -stats
    std::vector<spectralPartial> spectral;                 // per point; empty without -spectral
    int points() const { return static_cast<int>(arcLength.size()); }
};

struct casePartial {
    std::string fingerprint;  // what the results were made from; see caseFingerprint
    int times = 0;
    double firstTime = 0.0;
    double lastTime = 0.0;
    bool hasFatigue = false;
    bool hasStats = false;
    bool hasSpectral = false;
    std::optional<fitKind> fit;  // with -stats: the model of every point's MPM
    std::vector<cablePartial> cables;

    double duration() const { return lastTime - firstTime; }

    // The run's times, and per cable its points and tension statistics.
    void addRanges(const std::vector<rangeStatistics>& ranges);
    // After addRanges: the fatigue sums of the same cables, in the same order;
    // once only (-fatigue and -spectral count the same series in one walk).
    void addFatigue(const std::vector<fatigueStatistics>& fatigue);
    // After addRanges: the short-term figures of the same cables, in the same order.
    void addStats(const std::vector<shortTermStatistics>& stats);
    // After addRanges: the spectral damage of the same cables, in the same order.
    void addSpectral(const std::vector<densityStatistics>& spectral);

    std::string text() const;
    // Written whole or not at all (a failure ends the run naming the file).
    void write(const std::string& path) const;
    // Nothing when the file is missing, incomplete or not a partial-results file.
    static std::optional<casePartial> read(const std::string& path);
};

}  // namespace kelva
