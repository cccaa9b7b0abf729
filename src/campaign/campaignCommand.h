// kelvaPost.x <campaignFile> -campaign (-range and/or -fatigue, with their
// options and the time options, which apply to every case):
//   runs every case whose partial results are missing or out of date (all
//   with -force), -j N at once (default: the number of cores), then merges;
//   -case K  computes only the partial results of case K (0-based line order);
//   -merge   only merges, naming every case whose partial results are missing.
// Outputs go to <stem>_campaign beside the campaign file.
#pragma once

namespace kelva {

class campaignCommand {
public:
    // Whether the command line asks for a campaign command.
    static bool requested(int argc, char** argv);
    // Returns the exit code.
    static int run(int argc, char** argv);
};

}  // namespace kelva
