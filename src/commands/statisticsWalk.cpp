#include "commands/statisticsWalk.h"

#include <algorithm>
#include <sstream>

#include "cable/cable.h"
#include "commands/folderContext.h"
#include "commands/walkConsumer.h"
#include "commands/walkPipeline.h"
#include "input/printer.h"
#include "system/mooringSystem.h"

namespace kelva {

namespace {

// The first NaN is worth a warning; the table headers count all of them.
std::string nanWarning(const std::string& cableName, double time, const std::string& what) {
    std::ostringstream text;
    text << "WARNING: NaN values in the state of cable " << cableName << " at t=" << time << " are left out of the "
         << what << "; the table headers count them.\n";
    return text.str();
}

// The mesh of a cable is fixed for the whole run; a different point count
// would read past the statistics' arrays.
void requireSameMesh(const cable& c, std::size_t points) {
    if (static_cast<std::size_t>(c.nQ()) != points)
        printer::fatalMessage("FATAL ERROR: The mesh of cable " + c.outputName() +
                              " changed during the walk over the output times. Exiting kelvaPost.x");
}

walkSample shapeOf(const std::vector<cable*>& cables) {
    walkSample s;
    for (const cable* c : cables) {
        s.tensions.emplace_back(static_cast<std::size_t>(c->nQ()));
        s.strains.emplace_back(static_cast<std::size_t>(c->nQ()));
    }
    return s;
}

// The system at the time in hand, as every consumer sees it.
void take(double time, const std::vector<cable*>& cables, walkSample& sample) {
    sample.time = time;
    for (std::size_t k = 0; k < cables.size(); ++k) {
        requireSameMesh(*cables[k], sample.tensions[k].size());
        // Computed once for every consumer, by the path the VTK export takes.
        cables[k]->physicalTensions(sample.tensions[k].data());
        const double* strain = cables[k]->strain();
        std::copy(strain, strain + sample.strains[k].size(), sample.strains[k].begin());
    }
}

}  // namespace

int statisticsWalk::run(folderContext& context, const std::vector<walkConsumer*>& consumers, int threads) {
    const std::vector<const walkConsumer*> everyConsumer(consumers.begin(), consumers.end());
    // Every consumer knows the output times before any meets the others.
    for (walkConsumer* w : consumers) w->expect(context.times());
    for (walkConsumer* w : consumers) w->see(everyConsumer);
    mooringSystem& system = context.system();
    const std::vector<cable*>& cables = system.cables();
    std::vector<std::string> names;
    for (const cable* c : cables) names.push_back(c->outputName());
    std::vector<bool> reported(consumers.size(), false);
    // The tensions need the tangents alone; whatever walks the system next
    // gets its positions back.
    struct tangentsOnly {
        const std::vector<cable*>& cables;
        explicit tangentsOnly(const std::vector<cable*>& c) : cables(c) {
            for (cable* k : cables) k->evaluatePositions(false);
        }
        ~tangentsOnly() {
            for (cable* k : cables) k->evaluatePositions(true);
        }
    } positionsLeftOut(cables);
    walkPipeline pipeline(shapeOf(cables), [&](const walkSample& sample) {
        std::string text;
        for (std::size_t i = 0; i < consumers.size(); ++i) {
            const int withNaN = consumers[i]->add(sample);
            if (withNaN < 0 || reported[i]) continue;
            text += nanWarning(names[static_cast<std::size_t>(withNaN)], sample.time, consumers[i]->what());
            reported[i] = true;
        }
        return text;
    }, threads);
    const int count = context.times().walk(system, [&](double time, int) {
        take(time, cables, pipeline.next());
        pipeline.push();
    }, timeLabel::stored);
    pipeline.finish();
    return count;
}

int statisticsWalk::run(folderContext& context, const std::vector<walkConsumer*>& consumers) {
    return run(context, consumers, walkPipeline::defaultThreads());
}

}  // namespace kelva
