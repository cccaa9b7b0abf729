// Computes the partial results of one case of a campaign: the case's results
// folder goes through the folder context (checks, lock, times) and the
// statistics walk, as a -range or -fatigue run on it would, so that the
// case's figures are those of its own tables, which are written beside its
// partial results. The model code keeps class-wide state, so one process
// computes one case.
#pragma once

#include <string>
#include <vector>

#include "campaign/casePartial.h"
#include "commands/walkConsumer.h"

namespace kelva {

struct campaignCase;
class runOptions;

class caseRunner {
public:
    // statistics makes the consumers asked for; the range statistics, which
    // every partial result holds, always come first.
    // The case's tables go into caseFolder.
    static casePartial compute(const campaignCase& c, const runOptions& options,
                               std::vector<consumerMaker> statistics, const std::string& caseFolder);
};

}  // namespace kelva
