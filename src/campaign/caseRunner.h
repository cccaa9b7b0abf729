// Computes the partial results of one case of a campaign: walks the output
// times of the case's results folder once, feeding the tension statistics and,
// with fatigue options, the rainflow counts of every cable. The model code
// keeps class-wide state, so one process computes one case.
#pragma once

#include <optional>

#include "campaign/casePartial.h"

namespace kelva {

struct campaignCase;
class fatigueOptions;

class caseRunner {
public:
    // argc and argv carry the time options (-times, -timeList, -dt) that apply to every case.
    static casePartial compute(const campaignCase& c, int argc, char** argv,
                               const std::optional<fatigueOptions>& fatigue);
};

}  // namespace kelva
