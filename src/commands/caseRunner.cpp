#include "commands/caseRunner.h"

#include <algorithm>
#include <memory>

#include "campaign/campaignFile.h"
#include "commands/folderContext.h"
#include "commands/rangeCommand.h"
#include "commands/statisticsWalk.h"
#include "input/printer.h"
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
    std::vector<std::unique_ptr<walkConsumer>> consumers;
    std::vector<walkConsumer*> walkers;
    for (const consumerMaker make : statistics) {
        consumers.push_back(make(system, options));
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
