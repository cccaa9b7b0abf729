// The design check of a campaign, made from its merged figures: per line and
// group the mean of the seeds' mean tensions and, as the characteristic
// maximum, the Gumbel most probable maximum of the seeds' maxima when the
// group has two or more seeds that each last the target duration (within
// 1 % either way: the maxima of longer seeds belong to a longer duration), else the mean of the seeds' short-term most probable maxima for the
// target duration, so that no group is judged on a shorter record than the
// others. Each group is checked in its own limit state; with fatigue, the
// annual life of the campaign.
#pragma once

#include <vector>

#include "campaign/campaignMerge.h"
#include "design/designCheck.h"

namespace kelva {

class campaignCheck {
public:
    // A record this much shorter or longer than the target duration still counts as lasting it.
    static constexpr double durationTolerance = 0.01;

    // partials: one per case of the file, in its order, as merged;
    // withFatigue: -fatigue was given, so the fatigue rows are made.
    static designCheck of(const designFile& design, double duration, bool withFatigue, const campaignFile& file,
                          const std::vector<casePartial>& partials, const campaignMerge& merged);

private:
    // Whether the seeds of the group that hold the cable all last the target duration, within the tolerance.
    static bool lastsTheDuration(const std::string& group, const std::string& cable, double duration,
                                 const campaignFile& file, const std::vector<casePartial>& partials);
    static std::vector<long> leftOutOf(const campaignMerge::cableFigures& c);
    static designCheck::candidate candidateOf(const campaignMerge::cableFigures& c,
                                              const campaignMerge::groupFigures& g, bool gumbel);
};

}  // namespace kelva
