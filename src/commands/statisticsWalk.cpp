#include "commands/statisticsWalk.h"

#include <iostream>

#include "cable/cable.h"
#include "commands/folderContext.h"
#include "commands/walkConsumer.h"
#include "input/printer.h"
#include "system/mooringSystem.h"

namespace kelva {

namespace {

// The first NaN is worth a warning; the table headers count all of them.
void reportNaN(const std::string& cableName, double time, const std::string& what) {
    std::cout << "WARNING: NaN values in the state of cable " << cableName << " at t=" << time
              << " are left out of the " << what << "; the table headers count them." << std::endl;
}

// The mesh of a cable is fixed for the whole run; a different point count
// would read past the statistics' arrays.
void requireSameMesh(const cable& c, std::size_t points) {
    if (static_cast<std::size_t>(c.nQ()) != points)
        printer::fatalMessage("FATAL ERROR: The mesh of cable " + c.outputName() +
                              " changed during the walk over the output times. Exiting kelvaPost.x");
}

}  // namespace

int statisticsWalk::run(folderContext& context, const std::vector<walkConsumer*>& consumers) {
    const std::vector<const walkConsumer*> everyConsumer(consumers.begin(), consumers.end());
    // Every consumer knows the output times before any meets the others.
    for (walkConsumer* w : consumers) w->expect(context.times());
    for (walkConsumer* w : consumers) w->see(everyConsumer);
    mooringSystem& system = context.system();
    const std::vector<cable*>& cables = system.cables();
    std::vector<std::size_t> points;
    for (const cable* c : cables) points.push_back(static_cast<std::size_t>(c->nQ()));
    std::vector<std::vector<double>> tensions(cables.size());
    std::vector<bool> reported(consumers.size(), false);
    return context.times().walk(system, [&](double time, int) {
        for (std::size_t k = 0; k < cables.size(); ++k) {
            requireSameMesh(*cables[k], points[k]);
            // Computed once for every consumer, by the path the VTK export takes.
            tensions[k] = cables[k]->physicalTensions();
        }
        for (std::size_t i = 0; i < consumers.size(); ++i) {
            const int withNaN = consumers[i]->add(time, system, tensions);
            if (withNaN < 0 || reported[i]) continue;
            reportNaN(cables[static_cast<std::size_t>(withNaN)]->outputName(), time, consumers[i]->what());
            reported[i] = true;
        }
    }, timeLabel::stored);
}

}  // namespace kelva
