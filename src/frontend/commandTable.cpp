/*
 * Decides which post-processing commands a run asks for and carries them out in order. Each row of
 * the table gives a command's spelling and what it reads. It may also give a function that runs
 * it, a maker of a statistics consumer, whether it rewrites the folder or counts fatigue, the
 * command it needs and a prepare step. run refuses ambiguous option sets first, then sends
 * campaigns to campaignCommand and everything else to runOnFolder. runOnFolder prepares every
 * asked row, runs the plain commands in table order and finally feeds every consumer through one
 * statistics walk. Fatigue requirements are checked before any output and announced once.
 */
#include "frontend/commandTable.h"

#include <algorithm>
#include <iostream>
#include <memory>

#include "commands/campaignCommand.h"
#include "commands/checkCommand.h"
#include "commands/fatigueCommand.h"
#include "commands/folderContext.h"
#include "commands/rangeCommand.h"
#include "commands/psdCommand.h"
#include "commands/statisticsWalk.h"
#include "commands/statsCommand.h"
#include "commands/xdmfCommand.h"
#include "frontend/kelvaPost.h"
#include "input/printer.h"
#include "options/runOptions.h"
#include "report/folderReport.h"

namespace kelva {

namespace {

using input = commandRow::input;

int runVTK(folderContext& context) {
    // These commands report no failure, so the commands after them always run.
    kelva2VTK(context);
    return 0;
}

int runXDMF(folderContext& context) {
    xdmfCommand(context);
    return 0;
}

int runPrint(folderContext& context) {
    printNodal(context);
    return 0;
}

// A failed repair returns 1, which stops the commands after it.
int runClean(folderContext& context) { return cleanOutput(context) ? 0 : 1; }

bool isNeeded(const commandRow& row, const runOptions& options) {
    // Matches by name only: -check asked alone makes -stats needed through its needs field.
    for (const commandRow& other : commandTable::rows())
        if (other.needs && other.needs == std::string(row.spelling.name) && options.asks(other.spelling.name))
            return true;
    return false;
}

// The rows asked for, and those that a row asked for needs, in the table's order.
std::vector<const commandRow*> askedRows(const runOptions& options) {
    std::vector<const commandRow*> asked;
    // A row that is both asked and needed appears once, and table order puts -stats ahead of
    // -check, which needs it.
    for (const commandRow& row : commandTable::rows())
        if (options.asks(row.spelling.name) || isNeeded(row, options)) asked.push_back(&row);
    return asked;
}

// Every command's input is checked before any command writes.
void prepare(folderContext& context, const std::vector<const commandRow*>& asked) {
    for (const commandRow* row : asked)
        if (row->prepare) row->prepare(context);
}

// The fatigue design is complete when a command that counts fatigue is asked for.
void checkFatigue(const runOptions& options, const std::vector<const commandRow*>& asked) {
    // requireArea runs once even when several fatigue rows are asked, for example both -fatigue
    // and -spectral.
    for (const commandRow* row : asked)
        if (row->countsFatigue) {
            options.fatigue.requireArea();
            return;
        }
}

void announceFatigue(const runOptions& options, const std::vector<const commandRow*>& asked) {
    for (const commandRow* row : asked)
        if (row->countsFatigue) {
            options.fatigue.announce();
            return;
        }
}

std::vector<consumerMaker> consumersOf(const std::vector<const commandRow*>& asked) {
    std::vector<consumerMaker> makers;
    for (const commandRow* row : asked)
        if (row->consumer) makers.push_back(row->consumer);
    return makers;
}

// The consumers a campaign's cases run: those that judge merged figures judge them after the merge.
std::vector<consumerMaker> caseConsumersOf(const std::vector<const commandRow*>& asked) {
    std::vector<consumerMaker> makers;
    // Rows with a needs entry are left out; with -check on a campaign, the cases run only -stats.
    for (const commandRow* row : asked)
        if (row->consumer && !row->needs) makers.push_back(row->consumer);
    return makers;
}

int runCampaign(const runOptions& options, const std::vector<const commandRow*>& asked, std::string& doing) {
    // A typo in a time option would have every case computed over the wrong
    // times; a campaign is too long to run on a guess.
    if (!options.unknown.empty()) {
        std::cout << "The campaign was not run, because of the unknown option above." << std::endl;
        // Exit code 2 separates a refusal from a failed command's 1.
        return 2;
    }
    // Commands such as -vtk or -clean have no consumer and are refused; the -campaign row itself
    // reads a campaign file and passes.
    for (const commandRow* row : asked)
        if (row->reads == input::resultsFolder && !row->consumer)
            printer::fatalMessage(std::string("FATAL ERROR: ") + row->spelling.name +
                                  " works on a results folder, not on a campaign; a campaign runs the statistics "
                                  "commands on its cases. Exiting kelvaPost.x");
    // The fatigue design is completed before it is announced, and both happen before any case
    // runs.
    checkFatigue(options, asked);
    announceFatigue(options, asked);
    doing = "running the campaign " + options.target;
    return campaignCommand::run(options, caseConsumersOf(asked));
}

// The statistics asked for, in one walk, each writing into processed/;
// returns the largest exit code a consumer asks for.
int runStatistics(folderContext& context, const std::vector<consumerMaker>& makers) {
    std::vector<std::unique_ptr<walkConsumer>> consumers;
    std::vector<walkConsumer*> walkers;
    for (const consumerMaker make : makers) {
        // consumers owns each consumer; walkers holds the same objects in the same order for the
        // walk.
        consumers.push_back(make(context.system(), context.options()));
        walkers.push_back(consumers.back().get());
    }
    // One walk serves every consumer, and its count is handed to each write.
    const int count = statisticsWalk::run(context, walkers);
    // Every consumer's check runs before any consumer writes.
    for (const walkConsumer* w : walkers) w->check();
    int status = 0;
    for (const walkConsumer* w : walkers) {
        w->write(context.folder() + "/processed", count);
        // The largest status wins; statuses 0 and 2 give 2.
        status = std::max(status, w->status());
    }
    // The folder report is written after all consumers have written.
    folderReport::writeFor(context.options());
    return status;
}

int runOnFolder(const runOptions& options, const std::vector<const commandRow*>& asked, std::string& doing) {
    checkFatigue(options, asked);
    bool rewrites = false;
    // An exclusive lock is taken when any asked row rewrites the folder, as -clean does; otherwise
    // the lock is shared.
    for (const commandRow* row : asked) rewrites = rewrites || row->rewrites;
    doing = "reading the case in " + options.target;
    folderContext context(options.target, options,
                          rewrites ? folderLock::kind::exclusive : folderLock::kind::shared);
    // Every input is prepared before fatigue is announced and before the first command runs.
    prepare(context, asked);
    announceFatigue(options, asked);
    for (std::size_t i = 0; i < asked.size(); ++i) {
        // Rows that only make a consumer have nothing to run here.
        if (!asked[i]->run) continue;
        doing = std::string("running ") + asked[i]->spelling.name + " on " + options.target;
        // A fatal error leaves the folder as the commands after it must not read it.
        if (asked[i]->run(context) != 0) {
            // The message is printed only when some command was actually skipped.
            if (i + 1 < asked.size())
                std::cout << "The commands after " << asked[i]->spelling.name << " were not run." << std::endl;
            return 1;
        }
        // The commands after it read the repaired files.
        if (asked[i]->rewrites && i + 1 < asked.size()) context.reread();
    }
    const std::vector<consumerMaker> makers = consumersOf(asked);
    // Without statistics the run ends here with 0.
    if (makers.empty()) return 0;
    doing = "running the statistics on " + options.target;
    return runStatistics(context, makers);
}

// A misspelt option of the design check (--strict for -strict) would let a
// failing design end with exit code 0: a check is not made on a guess.
int refuseGuesses(const runOptions& options) {
    if (options.asks("-check") && !options.unknown.empty()) {
        // Exit code 2 marks a refusal, apart from a failing command.
        std::cout << "The design check was not made, because of the unknown option above." << std::endl;
        return 2;
    }
    if (options.strict && !options.asks("-check")) {
        // -strict without -check would otherwise change nothing silently.
        std::cout << "-strict only applies to -check, which was not given; nothing was done." << std::endl;
        return 2;
    }
    return 0;
}

}  // namespace

const std::vector<commandRow>& commandTable::rows() {
    // The fields follow the commandRow order: spelling, input, run, consumer, rewrites, fatigue,
    // needs, prepare. Table order is the order in which commands and consumers run. The -campaign
    // row has neither run nor consumer and only marks the campaign.
    static const std::vector<commandRow> table = {
        {{"-vtk", "", "", "write a VTK polyline file per cable and output time into <resultFolder>/VTK"},
         input::resultsFolder, &runVTK},
        {{"-xdmf", "", "", "write every cable and field at every output time into <resultFolder>/VTK/cables.xmf and .h5"},
         input::resultsFolder, &runXDMF},
        {{"-print", "-p", "", "write tables of nodal values per cable into <resultFolder>/processed"},
         input::resultsFolder, &runPrint},
        {{"-clean", "-c", "", "repair a results folder after a crashed and restarted run"}, input::resultsFolder,
         &runClean, nullptr, true},
        {{"-range", "-r", "", "write tension and strain envelopes (tables and SVG graphs) into <resultFolder>/processed"},
         input::resultsFolder, nullptr, &rangeCommand::make},
        {{"-fatigue", "-f", "",
          "write rainflow-counted fatigue damage, life and damage-equivalent loads into <resultFolder>/processed"},
         input::resultsFolder, nullptr, &fatigueCommand::make, false, true},
        {{"-stats", "-st", "",
          "write short-term statistics and the most probable maximum of -duration into <resultFolder>/processed"},
         input::resultsFolder, nullptr, &statsCommand::make},
        {{"-spectral", "-sp", "",
          "write Welch spectra, spectral moments and narrow-band and Dirlik damage beside rainflow into "
          "<resultFolder>/processed"},
         input::resultsFolder, nullptr, &psdCommand::make, false, true},
        {{"-check", "", "FILE",
          "check every line against the design file FILE (strength, partial factors) into check.dat; runs -stats"},
         input::resultsFolder, nullptr, &checkCommand::make, false, false, "-stats", &checkCommand::prepare},
        {{"-campaign", "", "", "the first argument is a campaign file: run -range, -fatigue, -stats, -spectral and/or -check on every case and merge them"},
         input::campaignFile},
    };
    return table;
}

std::vector<optionSpelling> commandTable::spellings() {
    std::vector<optionSpelling> spelled;
    // One spelling per row, in table order.
    for (const commandRow& row : rows()) spelled.push_back(row.spelling);
    return spelled;
}

int commandTable::run(const runOptions& options, std::string& doing) {
    // A non-zero refusal code is returned as it is, and nothing runs.
    if (const int refused = refuseGuesses(options)) return refused;
    const std::vector<const commandRow*> asked = askedRows(options);
    // -merge and -case only ever mean a campaign.
    if (options.asks("-campaign") || options.merge || options.caseIndex) return runCampaign(options, asked, doing);
    bool any = false;
    // The -campaign row reads a campaign file, so it alone does not count as a folder command.
    for (const commandRow* row : asked) any = any || row->reads == input::resultsFolder;
    if (!any) {
        printUsage();
        // For example "out -foo" prints the usage and returns 2, while a bare folder returns 0.
        return options.unknown.empty() ? 0 : 2;
    }
    return runOnFolder(options, asked, doing);
}

}  // namespace kelva
