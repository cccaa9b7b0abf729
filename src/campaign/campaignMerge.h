// The campaign answers made from the partial results of all its cases,
// taken in campaign line order so that the figures never depend on the order
// in which cases finished: per cable and point the tension envelope with the
// case and time of each extreme, the annual fatigue damage weighted by each
// case's hours per year and its top contributor, per group the pooled
// tension statistics, for groups of at least two seeds the Gumbel fit of the
// seeds' maxima, with -stats the seeds' average short-term figures, and with
// -spectral the annual narrow-band and Dirlik damage. A cable missing from some cases (a broken line) is
// merged over the cases that hold it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "campaign/casePartial.h"
#include "statistics/campaignFigures.h"

namespace kelva {

class campaignFile;

class campaignMerge {
public:
    static constexpr double secondsPerHour = 3600.0;

    using extreme = campaignFigures::extreme;
    using groupFigures = campaignFigures::groupFigures;
    using cableFigures = campaignFigures::cableFigures;

    // partials holds one entry per case of the file, in its order. Cases that
    // disagree on a cable's number of points end the run with a message.
    // With a confidence level, the Gumbel fits get their bootstrap intervals
    // of `resamples` resamples and the seed convergence, each drawn from the
    // seed of the cable's place among the merged cables and the group's
    // place in the file.
    campaignMerge(const campaignFile& file, const std::vector<casePartial>& partials,
                  std::optional<double> confidence = std::nullopt, int resamples = 1000);

    const std::vector<cableFigures>& cables() const { return m_cables; }
    bool hasFatigue() const { return m_hasFatigue; }
    bool hasStats() const { return m_hasStats; }
    bool hasSpectral() const { return m_hasSpectral; }
    int resamples() const { return m_resamples; }  // of the bootstrap intervals
    const std::string& caseName(int k) const;
    // D * 3600 * hours / duration: the damage of a year of the case's condition.
    static double annualShare(double damage, double hours, double duration);

private:
    void addCase(int k, const cablePartial& c, double duration);
    // The cable's figures, made at its first case; a cable whose points
    // (count, arc lengths, end vertices) differ from that case's ends the run.
    cableFigures& cableNamed(const cablePartial& c, int k);
    void fitGroups(const std::vector<casePartial>& partials);
    // The maxima of the group's seeds at point j of the cable, in line order.
    std::vector<double> seedMaxima(const std::vector<casePartial>& partials, const std::string& cable,
                                   const std::string& group, int j) const;
    void addIntervals(const std::vector<casePartial>& partials, double confidence, int resamples);
    static void addStats(std::vector<campaignFigures::seedAverage>& sums, const cablePartial& c);
    void averageStats();

    const campaignFile& m_file;
    bool m_hasFatigue = false;
    bool m_hasStats = false;
    bool m_hasSpectral = false;
    int m_resamples = 0;
    std::vector<cableFigures> m_cables;
    std::vector<std::vector<double>> m_shares;  // scratch: per cable, the largest share at each point
    std::vector<int> m_firstCase;               // per cable, the first case that holds it
};

}  // namespace kelva
