// Every command of kelvaPost.x, in the order the commands run: how it is
// spelled, what it reads (a results folder or a campaign file) and what it
// runs. main, the checks of the command line and --help all read this one
// table. A statistics command is one row naming its consumer of the one
// walk over the records; it runs on results folders and in campaigns alike.
#pragma once

#include <string>
#include <vector>

#include "commands/walkConsumer.h"
#include "options/optionSpelling.h"

namespace kelva {

class folderContext;
class runOptions;

struct commandRow {
    enum class input { resultsFolder, campaignFile };

    optionSpelling spelling;
    input reads;
    // A command with a walk of its own, or none; returns its exit code
    // (0 done). Null for a statistics command and for the campaign.
    int (*run)(folderContext& context) = nullptr;
    // A statistics command: its consumer of the one walk. Null otherwise.
    consumerMaker consumer = nullptr;
    // Rewrites the folder, so it holds the folder alone.
    bool rewrites = false;
    // Counts fatigue, so it needs the fatigue design options.
    bool countsFatigue = false;
    // Judges the figures of another statistics command (named here), which
    // then runs with it; in a campaign it judges the merged figures, so the
    // cases run the command it needs, not this one.
    const char* needs = nullptr;
    // On a results folder: checks its own input against the folder before
    // any command writes; or null.
    void (*prepare)(folderContext& context) = nullptr;
};

class commandTable {
public:
    static const std::vector<commandRow>& rows();
    static std::vector<optionSpelling> spellings();

    // Runs the commands asked for: on a campaign file the campaign, else on
    // the results folder every command in the table's order, the statistics
    // in one walk at the end. `doing` says what runs, for the guard. Returns
    // the exit code.
    static int run(const runOptions& options, std::string& doing);
};

}  // namespace kelva
