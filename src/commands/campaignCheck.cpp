#include "commands/campaignCheck.h"

#include <map>

#include "campaign/campaignFile.h"
#include "input/printer.h"

namespace kelva {

bool campaignCheck::lastsTheDuration(const std::string& group, const std::string& cable, double duration,
                                     const campaignFile& file, const std::vector<casePartial>& partials) {
    for (std::size_t k = 0; k < partials.size(); ++k) {
        if (file.cases()[k].group != group) continue;
        for (const cablePartial& c : partials[k].cables)
            if (c.name == cable && partials[k].duration() < (1.0 - durationTolerance) * duration) return false;
    }
    return true;
}

designCheck::candidate campaignCheck::candidateOf(const campaignMerge::cableFigures& c,
                                                  const campaignMerge::groupFigures& g, bool gumbel) {
    designCheck::candidate candidate{g.group, gumbel ? "gumbel" : "weibull", {}};
    for (int j = 0; j < c.points(); ++j)
        candidate.points.push_back({c.arcLength[j], g.stats[j].mean, gumbel ? g.extremes[j].mpm : g.stats[j].mpm});
    return candidate;
}

designCheck campaignCheck::of(const designFile& design, double duration, const campaignFile& file,
                              const std::vector<casePartial>& partials, const campaignMerge& merged) {
    if (!merged.hasStats())
        printer::fatalMessage("FATAL ERROR: The design check needs the short-term statistics of every case; run the "
                              "campaign with -check so that its cases compute them. Exiting kelvaPost.x");
    designCheck check(design, duration);
    for (const campaignMerge::cableFigures& c : merged.cables()) {
        std::map<std::string, std::vector<designCheck::candidate>> byState;
        for (const campaignMerge::groupFigures& g : c.groups) {
            const bool gumbel = g.cases >= 2 && lastsTheDuration(g.group, c.name, duration, file, partials);
            byState[design.stateOf(g.group)].push_back(candidateOf(c, g, gumbel));
        }
        for (const char* state : {"uls", "als"})
            if (byState.count(state)) check.addState(c.name, state, byState[state]);
        if (!merged.hasFatigue()) continue;
        std::vector<double> lives;
        for (const double d : c.annualDamage) lives.push_back(campaignFigures::lifeYears(d));
        check.addFatigue(c.name, c.arcLength, lives, "-");
    }
    return check;
}

}  // namespace kelva
