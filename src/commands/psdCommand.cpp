#include "commands/psdCommand.h"

#include <cmath>
#include <iostream>
#include <sstream>

#include "cable/cable.h"
#include "campaign/casePartial.h"
#include "commands/fatigueCommand.h"
#include "commands/statisticsFiles.h"
#include "graphs/psdGraph.h"
#include "input/printer.h"
#include "options/fatigueOptions.h"
#include "options/runOptions.h"
#include "system/mooringSystem.h"

namespace kelva {

psdCommand::psdCommand(const mooringSystem& system, const fatigueOptions& options,
                                 densityStatistics::settings how) {
    std::vector<std::string> names;
    for (const cable* c : system.cables()) names.push_back(c->outputName());
    options.checkCables(names);
    for (const cable* c : system.cables()) m_cables.emplace_back(*c, options.designOf(c->outputName()), how);
}

std::unique_ptr<walkConsumer> psdCommand::make(mooringSystem& system, const runOptions& options) {
    return std::make_unique<psdCommand>(system, options.fatigue,
                                             densityStatistics::settings{options.segment, options.split});
}

void psdCommand::see(const std::vector<const walkConsumer*>& consumers) {
    for (const walkConsumer* w : consumers) {
        const auto* f = dynamic_cast<const fatigueCommand*>(w);
        if (!f || f->cables().size() != m_cables.size()) continue;
        for (std::size_t k = 0; k < m_cables.size(); ++k)
            if (f->cables()[k].cableName() == m_cables[k].cableName()) m_cables[k].takeRainflowFrom(f->cables()[k]);
    }
}

int psdCommand::add(const walkSample& sample) {
    int withNaN = -1;
    for (std::size_t k = 0; k < m_cables.size(); ++k)
        if (m_cables[k].add(sample.time, sample.tensions[k].data()) > 0 && withNaN < 0) withNaN = static_cast<int>(k);
    return withNaN;
}

void psdCommand::check() const {
    for (const densityStatistics& s : m_cables) {
        fatigueCommand::requireFinite(s.rainflow());
        for (int j = 0; j < s.points(); ++j) {
            const densityStatistics::result r = s.at(j);
            if (!std::isinf(r.damageNB) && !std::isinf(r.damageDirlik)) continue;
            std::ostringstream text;
            text << "FATAL ERROR: The flags -tn and " << fatigueOptions::sizeFlag(s.design()) << " give cable "
                 << s.cableName() << " at s = " << s.arcLength()[j] << " m a narrow-band damage of " << r.damageNB
                 << " and a Dirlik damage of " << r.damageDirlik
                 << ", which are not both finite numbers; give a curve and size that fit its tensions.";
            printer::fatalMessage(text.str());
        }
    }
}

void psdCommand::write(const std::string& folder, int count) const {
    if (count == 0) {
        std::cout << "WARNING: No output times selected, so no spectral statistics were written." << std::endl;
        return;
    }
    if (!m_cables.empty()) {
        const densityStatistics& first = m_cables.front();
        if (count < densityStatistics::fewestTimes)
            std::cout << "WARNING: Spectra need at least " << densityStatistics::fewestTimes << " output times, not "
                      << count << "; the spectral columns are NaN." << std::endl;
        else if (!first.evenlySpaced())
            std::cout << "WARNING: spectral statistics need evenly spaced output times (use -dt); the spectral "
                         "columns are NaN, the rest is written."
                      << std::endl;
    }
    statisticsFiles::writeTables(folder, "spectral_ends.dat", "_spectral", m_cables,
                                 [&](const densityStatistics& s) {
                                     outputFile::write(folder + "/" + s.cableName() + "_psd.dat",
                                                       [&](std::ostream& out) { s.writeDensities(out); });
                                     psdGraph(s).write(folder + "/" + s.cableName() + "_psd.svg");
                                 });
    std::cout << "Printed spectral statistics over " << count << " output times of all cables in folder " << folder
              << std::endl;
}

void psdCommand::addTo(casePartial& partial) const {
    std::vector<fatigueStatistics> rainflow;
    for (const densityStatistics& s : m_cables) rainflow.push_back(s.rainflow());
    partial.addFatigue(rainflow);
    partial.addSpectral(m_cables);
}

}  // namespace kelva
