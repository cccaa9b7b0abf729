/*
 * Builds the design check of a merged campaign. For each cable, each group's merged figures become
 * one candidate, filed under the limit state that the design file gives the group. Only the "uls"
 * and "als" candidates reach the check. Fatigue rows come from the cable's annual damage, and only
 * when -fatigue was asked and the merge holds fatigue figures. The partials must be in the
 * campaign file's case order, because lastsTheDuration matches partials[k] to file.cases()[k].
 */
#include "commands/campaignCheck.h"

#include <cmath>
#include <map>

#include "campaign/campaignFile.h"
#include "input/printer.h"

namespace kelva {

// Goes through every case of the group that holds the cable and fails on the first one whose
// duration misses the target by more than the tolerance. For example, with a target of 3600 s,
// seeds from 3564 to 3636 s pass and a seed of 3700 s fails. A group with no case holding the
// cable passes.
bool campaignCheck::lastsTheDuration(const std::string& group, const std::string& cable, double duration,
                                     const campaignFile& file, const std::vector<casePartial>& partials) {
    for (std::size_t k = 0; k < partials.size(); ++k) {
        if (file.cases()[k].group != group) continue;
        for (const cablePartial& c : partials[k].cables)
            if (c.name == cable && std::abs(partials[k].duration() - duration) > durationTolerance * duration)
                return false;
    }
    return true;
}

designCheck::candidate campaignCheck::candidateOf(const campaignMerge::cableFigures& c,
                                                  const campaignMerge::groupFigures& g, bool gumbel) {
    // The method name records which maximum was taken, so the check's rows can tell a Gumbel
    // maximum from a short-term one.
    designCheck::candidate candidate{g.group, gumbel ? "gumbel" : "weibull", {}};
    for (int j = 0; j < c.points(); ++j) {
        // Indexes g.stats, g.extremes and g.pooled by the point index of the cable, so each of
        // them must have at least c.points() entries.
        const campaignFigures::seedAverage& s = g.stats[j];
        candidate.points.push_back({c.arcLength[j], s.mean, gumbel ? g.extremes[j].mpm : s.mpm, s.max,
                                    s.tailRecorded, s.tail, g.pooled[j].nanCount, s.fewestPeaks});
    }
    return candidate;
}

// The values every case left out at each point of a cable.
std::vector<long> campaignCheck::leftOutOf(const campaignMerge::cableFigures& c) {
    // Sums the left-out values of every group, so a point's count covers the whole campaign and
    // not one group.
    std::vector<long> counts(c.arcLength.size(), 0);
    for (const campaignMerge::groupFigures& g : c.groups)
        for (std::size_t j = 0; j < counts.size(); ++j) counts[j] += g.pooled[j].nanCount;
    return counts;
}

designCheck campaignCheck::of(const designFile& design, double duration, bool withFatigue, const campaignFile& file,
                              const std::vector<casePartial>& partials, const campaignMerge& merged) {
    // The candidates are built from the seed averages in stats, so the check cannot go on without
    // them.
    if (!merged.hasStats())
        printer::fatalMessage("FATAL ERROR: The design check needs the short-term statistics of every case; run the "
                              "campaign with -check so that its cases compute them. Exiting kelvaPost.x");
    designCheck check(design, duration);
    if (!withFatigue) check.withoutFatigue();
    for (const campaignMerge::cableFigures& c : merged.cables()) {
        std::map<std::string, std::vector<designCheck::candidate>> byState;
        for (const campaignMerge::groupFigures& g : c.groups) {
            // The Gumbel maximum needs at least two maxima, and all of them must be of the target
            // duration.
            const bool gumbel = g.cases >= 2 && lastsTheDuration(g.group, c.name, duration, file, partials);
            byState[design.stateOf(g.group)].push_back(candidateOf(c, g, gumbel));
        }
        // Candidates in any state other than these two are gathered but never added.
        for (const char* state : {"uls", "als"})
            if (byState.count(state)) check.addState(c.name, state, byState[state]);
        // -spectral counts fatigue too, but only -fatigue asks for its check.
        if (!withFatigue || !merged.hasFatigue()) continue;
        std::vector<double> lives;
        // Turns each point's annual damage into a life in years, which is what addFatigue
        // compares.
        for (const double d : c.annualDamage) lives.push_back(campaignFigures::lifeYears(d));
        check.addFatigue(c.name, c.arcLength, lives, "-", leftOutOf(c));
    }
    return check;
}

}  // namespace kelva
