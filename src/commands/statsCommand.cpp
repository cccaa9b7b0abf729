#include "commands/statsCommand.h"

#include <iostream>

#include "cable/cable.h"
#include "campaign/casePartial.h"
#include "commands/statisticsFiles.h"
#include "graphs/statsGraph.h"
#include "options/runOptions.h"
#include "system/mooringSystem.h"

namespace kelva {

statsCommand::statsCommand(const mooringSystem& system, double targetDuration) {
    for (const cable* c : system.cables()) m_cables.emplace_back(*c, targetDuration);
}

std::unique_ptr<walkConsumer> statsCommand::make(mooringSystem& system, const runOptions& options) {
    return std::make_unique<statsCommand>(system, options.duration);
}

int statsCommand::add(const walkSample& sample) {
    int withNaN = -1;
    for (std::size_t k = 0; k < m_cables.size(); ++k)
        if (m_cables[k].add(sample.time, sample.tensions[k].data()) > 0 && withNaN < 0) withNaN = static_cast<int>(k);
    return withNaN;
}

void statsCommand::write(const std::string& folder, int count) const {
    // Statistics of no values would be NaN throughout; old tables are better left alone.
    if (count == 0) {
        std::cout << "WARNING: No output times selected, so no short-term statistics were written." << std::endl;
        return;
    }
    statisticsFiles::write<statsGraph>(folder, "stats_ends.dat", "_stats", m_cables);
    for (const shortTermStatistics& s : m_cables)
        if (s.fewestPeaks() < shortTermStatistics::fewPeaks)
            std::cout << "WARNING: Cable " << s.cableName() << " has only " << s.fewestPeaks()
                      << " peaks at a point (fewer than " << shortTermStatistics::fewPeaks
                      << "); its Weibull fit and extremes rest on too little to be trusted." << std::endl;
    std::cout << "Printed short-term statistics over " << count << " output times of all cables in folder "
              << folder << std::endl;
}

void statsCommand::addTo(casePartial& partial) const { partial.addStats(m_cables); }

}  // namespace kelva
