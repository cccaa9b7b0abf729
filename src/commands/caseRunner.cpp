#include "commands/caseRunner.h"

#include <algorithm>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "cable/cable.h"
#include "campaign/campaignFile.h"
#include "commands/folderContext.h"
#include "commands/rangeCommand.h"
#include "commands/statisticsWalk.h"
#include "input/printer.h"
#include "options/runOptions.h"
#include "system/mooringSystem.h"

namespace kelva {

casePartial caseRunner::compute(const campaignCase& c, const runOptions& options,
                                std::vector<consumerMaker> statistics, const std::string& caseFolder) {
    folderContext context(c.folder, options, folderLock::kind::shared);
    mooringSystem& system = context.system();
    // A case without cables would add nothing to any figure and go unnoticed.
    if (system.cables().empty())
        printer::fatalMessage("FATAL ERROR: Case " + c.name + " (" + c.folder + ") holds no cable. Exiting kelvaPost.x");
    // The range statistics come first: the partial results take the run's times and points from them.
    statistics.erase(std::remove(statistics.begin(), statistics.end(), &rangeCommand::make), statistics.end());
    statistics.insert(statistics.begin(), &rangeCommand::make);
    // Each cable is merged over the cases that hold it: a case goes without
    // the options for a cable it lacks, saying so in its log.
    std::vector<std::string> names;
    for (const cable* k : system.cables()) names.push_back(k->outputName());
    runOptions caseOptions = options;
    caseOptions.fatigue = options.fatigue.forCables(names, std::cout);
    std::vector<std::unique_ptr<walkConsumer>> consumers;
    std::vector<walkConsumer*> walkers;
    for (const consumerMaker make : statistics) {
        consumers.push_back(make(system, caseOptions));
        walkers.push_back(consumers.back().get());
    }
    const int count = statisticsWalk::run(context, walkers);
    if (count == 0)
        printer::fatalMessage("FATAL ERROR: No output times selected in case " + c.name + " (" + c.folder +
                              "). Exiting kelvaPost.x");
    for (const walkConsumer* w : walkers) w->check();
    casePartial partial;
    for (const walkConsumer* w : walkers) {
        w->addTo(partial);
        w->write(caseFolder, count);
    }
    return partial;
}

}  // namespace kelva
