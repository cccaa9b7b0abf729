#include "commands/checkCommand.h"

#include <iostream>

#include "cable/cable.h"
#include "commands/fatigueCommand.h"
#include "commands/folderContext.h"
#include "commands/statisticsFiles.h"
#include "commands/statsCommand.h"
#include "design/designCheck.h"
#include "input/printer.h"
#include "options/runOptions.h"
#include "output/outputFile.h"
#include "system/mooringSystem.h"

namespace kelva {

namespace {

// A folder is one record: it is checked in every limit state the file gives.
std::vector<designCheck::candidate> candidatesOf(const shortTermStatistics& s) {
    designCheck::candidate c{"-", "weibull", {}};
    for (int j = 0; j < s.points(); ++j) c.points.push_back({s.arcLength()[j], s.at(j).mean, s.at(j).mpm});
    return {c};
}

}  // namespace

designFile checkCommand::designOf(const runOptions& options) {
    designFile design = designFile::read(options.valueOf("-check"));
    design.requireStatements(options.asks("-fatigue"));
    return design;
}

namespace {

designFile designFor(const mooringSystem& system, const runOptions& options) {
    designFile design = checkCommand::designOf(options);
    std::vector<std::string> names;
    for (const cable* c : system.cables()) names.push_back(c->outputName());
    design.requireCables(names);
    return design;
}

}  // namespace

void checkCommand::prepare(folderContext& context) { designFor(context.system(), context.options()); }

checkCommand::checkCommand(const mooringSystem& system, const runOptions& options)
    : m_design(designFor(system, options)), m_checked("the results in " + options.target),
      m_duration(options.duration), m_strict(options.strict) {}

std::unique_ptr<walkConsumer> checkCommand::make(mooringSystem& system, const runOptions& options) {
    return std::make_unique<checkCommand>(system, options);
}

void checkCommand::see(const std::vector<const walkConsumer*>& consumers) {
    for (const walkConsumer* w : consumers) {
        if (const auto* s = dynamic_cast<const statsCommand*>(w)) m_stats = s;
        if (const auto* f = dynamic_cast<const fatigueCommand*>(w)) m_fatigue = f;
    }
    if (!m_stats) printer::fatalMessage("FATAL ERROR: -check needs the figures of -stats in the same walk. Exiting kelvaPost.x");
}

int checkCommand::add(const walkSample&) { return -1; }

void checkCommand::write(const std::string& folder, int count) const {
    if (count == 0) {
        std::cout << "WARNING: No output times selected, so no design check was made." << std::endl;
        m_status = m_strict ? 3 : 0;
        return;
    }
    designCheck check(m_design, m_duration);
    const std::vector<shortTermStatistics>& stats = m_stats->cables();
    for (std::size_t k = 0; k < stats.size(); ++k) {
        for (const char* state : {"uls", "als"})
            if (std::string(state) == "uls" ? m_design.uls().has_value() : m_design.als().has_value())
                check.addState(stats[k].cableName(), state, candidatesOf(stats[k]));
        if (!m_fatigue) continue;
        const fatigueStatistics& f = m_fatigue->cables()[k];
        std::vector<double> lives;
        for (int j = 0; j < f.points(); ++j) lives.push_back(f.at(j).life);
        check.addFatigue(f.cableName(), f.arcLength(), lives, "-");
    }
    statisticsFiles::makeFolder(folder);
    outputFile::writeText(folder + "/check.dat", check.table(m_checked));
    std::cout << "Printed the design check of all cables in folder " << folder << std::endl << check.console()
              << std::flush;
    m_status = check.exitStatus(m_strict);
}

}  // namespace kelva
