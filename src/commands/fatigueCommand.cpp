/*
 * Computes fatigue as a consumer of the statistics walk. The constructor checks the fatigue
 * options against the system's cables and makes one fatigueStatistics per cable, in the system's
 * order, so add can feed sample.tensions[k] to m_cables[k]. check stops the run at the first cable
 * with a figure that is not finite. write warns on zero or one output time. addTo passes the same
 * cables to a campaign's partial results.
 */
#include "commands/fatigueCommand.h"

#include <iostream>
#include <sstream>

#include "cable/cable.h"
#include "campaign/casePartial.h"
#include "commands/statisticsFiles.h"
#include "graphs/fatigueGraph.h"
#include "input/printer.h"
#include "options/fatigueOptions.h"
#include "options/runOptions.h"
#include "system/mooringSystem.h"

namespace kelva {

fatigueCommand::fatigueCommand(const mooringSystem& system, const fatigueOptions& options) {
    std::vector<std::string> names;
    for (const cable* c : system.cables()) names.push_back(c->outputName());
    // Matches the option cables to the system before any statistics are made.
    options.checkCables(names);
    for (const cable* c : system.cables())
        m_cables.emplace_back(*c, options.designOf(c->outputName()), options.eqFrequency());
}

std::unique_ptr<walkConsumer> fatigueCommand::make(mooringSystem& system, const runOptions& options) {
    return std::make_unique<fatigueCommand>(system, options.fatigue);
}

int fatigueCommand::add(const walkSample& sample) {
    int withNaN = -1;
    for (std::size_t k = 0; k < m_cables.size(); ++k)
        if (m_cables[k].add(sample.time, sample.tensions[k].data()) > 0 && withNaN < 0) withNaN = static_cast<int>(k);
    return withNaN;
}

void fatigueCommand::check() const {
    for (const fatigueStatistics& f : m_cables) requireFinite(f);
}

void fatigueCommand::requireFinite(const fatigueStatistics& f) {
    const int j = f.firstNotFinite();
    // A negative index means every point of the cable is finite.
    if (j < 0) return;
    const fatigueStatistics::result r = f.at(j);
    std::ostringstream text;
    text << "FATAL ERROR: The flags -tn and " << fatigueOptions::sizeFlag(f.design()) << " give cable "
         << f.cableName() << " at s = " << f.arcLength()[j] << " m a damage of " << r.damage << ", a life of "
         << r.life << " years and a DEL of " << r.del
         << " N, which are not all finite numbers; give a curve and size that fit its tensions.";
    printer::fatalMessage(text.str());
}

void fatigueCommand::write(const std::string& folder, int count) const {
    // With no output times, no tables are written, not even empty ones.
    if (count == 0) {
        std::cout << "WARNING: No output times selected, so no fatigue statistics were written." << std::endl;
        return;
    }
    // One time gives no cycle, yet the tables are still written.
    if (count == 1)
        std::cout << "WARNING: A single output time holds no load cycle; damage 0 and life inf everywhere."
                  << std::endl;
    statisticsFiles::write<fatigueGraph>(folder, "fatigue_ends.dat", "_fatigue", m_cables);
    std::cout << "Printed fatigue statistics over " << count << " output times of all cables in folder " << folder
              << std::endl;
}

void fatigueCommand::addTo(casePartial& partial) const { partial.addFatigue(m_cables); }

}  // namespace kelva
