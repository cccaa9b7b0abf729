// kelvaPost.x <campaignFile> -campaign (with statistics commands such as
// -range and -fatigue, their options and the time options, which apply to
// every case):
//   runs every case whose partial results are missing or out of date (all
//   with -force), -j N at once (default: the number of cores), then merges;
//   -case K  computes only the partial results of case K (0-based line order);
//   -merge   only merges, naming every case whose partial results are missing.
// Outputs go to <stem>_campaign beside the campaign file.
#pragma once

#include <vector>

#include "commands/walkConsumer.h"

namespace kelva {

class runOptions;

class campaignCommand {
public:
    // statistics makes the consumers of the statistics commands asked for;
    // returns the exit code.
    static int run(const runOptions& options, const std::vector<consumerMaker>& statistics);
};

}  // namespace kelva
