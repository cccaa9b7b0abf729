#include "campaign/caseRunner.h"

#include <vector>

#include "cable/cable.h"
#include "campaign/campaignFile.h"
#include "frontend/fatigueOptions.h"
#include "statistics/rangeStatistics.h"
#include "frontend/timeKeeper.h"
#include "input/printer.h"
#include "input/reader.h"
#include "statistics/fatigueStatistics.h"
#include "system/mooringSystem.h"

namespace kelva {

casePartial caseRunner::compute(const campaignCase& c, int argc, char** argv,
                                const std::optional<fatigueOptions>& fatigue) {
    reader caseReader(c.folder);
    timeKeeper keeper;
    keeper.select(argc, argv, caseReader);
    mooringSystem system(caseReader, keeper.startTime);
    // A case without cables would add nothing to any figure and go unnoticed.
    if (system.cables().empty())
        printer::fatalMessage("FATAL ERROR: Case " + c.name + " (" + c.folder + ") holds no cable. Exiting kelvaPost.x");
    std::vector<rangeStatistics> ranges;
    std::vector<fatigueStatistics> counts;
    std::vector<std::string> names;
    for (const cable* k : system.cables()) names.push_back(k->outputName());
    if (fatigue) fatigue->checkCables(names);
    for (const cable* k : system.cables()) {
        ranges.emplace_back(*k);
        if (fatigue) counts.emplace_back(*k, fatigue->designOf(k->outputName()), fatigue->eqFrequency());
    }
    const int count = keeper.walk(system, [&](double time, int) {
        for (std::size_t k = 0; k < ranges.size(); ++k) {
            cable& line = *system.cables()[k];
            // The mesh of a cable is fixed for the whole run; a different point count would read past the arrays.
            if (line.nQ() != ranges[k].points())
                printer::fatalMessage("FATAL ERROR: The mesh of cable " + line.outputName() + " changed in case " +
                                      c.name + ". Exiting kelvaPost.x");
            // Computed once for both statistics, by the path the VTK export takes.
            const std::vector<double> tensions = line.physicalTensions();
            ranges[k].add(time, tensions.data(), line.strain());
            if (fatigue) counts[k].add(time, tensions.data());
        }
    });
    if (count == 0)
        printer::fatalMessage("FATAL ERROR: No output times selected in case " + c.name + " (" + c.folder +
                              "). Exiting kelvaPost.x");
    return casePartial::of(ranges, counts);
}

}  // namespace kelva
