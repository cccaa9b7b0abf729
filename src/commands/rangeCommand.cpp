/*
 * Collects range statistics over the statistics walk: one rangeStatistics per cable in the
 * system's order, fed the tensions and strains of every sample, written as per-cable tables and
 * range graphs with the end table ends.dat, and handed to a campaign case by addTo.
 */
#include "commands/rangeCommand.h"

#include <iostream>

#include "cable/cable.h"
#include "campaign/casePartial.h"
#include "commands/statisticsFiles.h"
#include "graphs/rangeGraph.h"
#include "system/mooringSystem.h"

namespace kelva {

rangeCommand::rangeCommand(const mooringSystem& system) {
    for (const cable* c : system.cables()) m_cables.emplace_back(*c);
}

std::unique_ptr<walkConsumer> rangeCommand::make(mooringSystem& system, const runOptions& /*options*/) {
    return std::make_unique<rangeCommand>(system);
}

int rangeCommand::add(const walkSample& sample) {
    int withNaN = -1;
    // Returns the first cable whose sample held NaN values, or -1; later cables are still fed.
    for (std::size_t k = 0; k < m_cables.size(); ++k)
        if (m_cables[k].add(sample.time, sample.tensions[k].data(), sample.strains[k].data()) > 0 && withNaN < 0)
            withNaN = static_cast<int>(k);
    return withNaN;
}

void rangeCommand::write(const std::string& folder, int count) const {
    // Statistics of no values would be NaN throughout; old tables are better left alone.
    if (count == 0) {
        std::cout << "WARNING: No output times selected, so no range statistics were written." << std::endl;
        return;
    }
    statisticsFiles::write<rangeGraph>(folder, "ends.dat", "_range", m_cables);
    std::cout << "Printed range statistics over " << count << " output times of all cables in folder " << folder
              << std::endl;
}

void rangeCommand::addTo(casePartial& partial) const { partial.addRanges(m_cables); }

}  // namespace kelva
