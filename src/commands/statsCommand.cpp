/*
 * Collects short-term statistics over the statistics walk, one shortTermStatistics per cable built
 * with the target duration and the fit kind. After the walk check() ends the run where duration /
 * Tz overflows, and write() emits the tables, statistics graphs and fit graphs and warns of cables
 * with few peaks. When a confidence level is given, the bootstrap intervals of the MPM follow in
 * confidence.dat.
 */
#include "commands/statsCommand.h"

#include <cmath>
#include <iostream>
#include <sstream>

#include "cable/cable.h"
#include "campaign/casePartial.h"
#include "commands/statisticsFiles.h"
#include "graphs/fitGraph.h"
#include "graphs/statsGraph.h"
#include "input/printer.h"
#include "options/runOptions.h"
#include "output/outputFile.h"
#include "statistics/mpmConfidence.h"
#include "system/mooringSystem.h"

namespace kelva {

namespace {

// The Weibull fit is named here; every other kind takes the name peakModel gives it.
const char* fitWord(fitKind kind) { return kind == fitKind::weibull ? "Weibull" : peakModel::name(kind); }

}  // namespace

statsCommand::statsCommand(const mooringSystem& system, double targetDuration, const fitOptions& extremes)
    : m_duration(targetDuration), m_extremes(extremes) {
    for (const cable* c : system.cables()) m_cables.emplace_back(*c, targetDuration, extremes.fit);
}

std::unique_ptr<walkConsumer> statsCommand::make(mooringSystem& system, const runOptions& options) {
    return std::make_unique<statsCommand>(system, options.duration, options.extremes);
}

int statsCommand::add(const walkSample& sample) {
    int withNaN = -1;
    for (std::size_t k = 0; k < m_cables.size(); ++k)
        if (m_cables[k].add(sample.time, sample.tensions[k].data()) > 0 && withNaN < 0) withNaN = static_cast<int>(k);
    return withNaN;
}

void statsCommand::check() const {
    for (const shortTermStatistics& s : m_cables)
        for (int j = 0; j < s.points(); ++j) {
            const double tz = s.at(j).tz;
            // Points without a positive Tz, NaN included, are skipped; the run ends only where the
            // peak count is infinite, as a duration of 1e308 s over a Tz of 1e-3 s gives.
            if (!(tz > 0.0) || std::isfinite(m_duration / tz)) continue;
            std::ostringstream text;
            text << "FATAL ERROR: The flag -duration gives " << m_duration << " s / Tz " << tz << " s peaks at s = "
                 << s.arcLength()[j] << " m of cable " << s.cableName()
                 << ", more than a number can hold; give a shorter duration.";
            printer::fatalMessage(text.str());
        }
}

void statsCommand::write(const std::string& folder, int count) const {
    // Statistics of no values would be NaN throughout; old tables are better left alone.
    if (count == 0) {
        std::cout << "WARNING: No output times selected, so no short-term statistics were written." << std::endl;
        return;
    }
    statisticsFiles::write<statsGraph>(folder, "stats_ends.dat", "_stats", m_cables);
    // Each cable also gets a fit graph _fit.svg beside its table and statistics graph.
    for (const shortTermStatistics& s : m_cables) fitGraph(s).write(folder + "/" + s.cableName() + "_fit.svg");
    // The warning uses the fewest peaks over all points of a cable, so one sparse point is enough
    // to raise it.
    for (const shortTermStatistics& s : m_cables)
        if (s.fewestPeaks() < shortTermStatistics::fewPeaks)
            std::cout << "WARNING: Cable " << s.cableName() << " has only " << s.fewestPeaks()
                      << " peaks at a point (fewer than " << shortTermStatistics::fewPeaks
                      << "); its " << fitWord(s.fit().kind) << " fit and extremes rest on too little to be trusted."
                      << std::endl;
    std::cout << "Printed short-term statistics over " << count << " output times of all cables in folder "
              << folder << std::endl;
    // The intervals are written only when a confidence level was given, after all other files.
    if (m_extremes.confidence) writeConfidence(folder);
}

void statsCommand::writeConfidence(const std::string& folder) const {
    // Built from the statistics of all cables with the level and the number of resamples that
    // fitOptions holds.
    const mpmConfidence confidence(m_cables, *m_extremes.confidence, m_extremes.resamples);
    outputFile::writeText(folder + "/confidence.dat", confidence.table());
    std::cout << "Printed the " << *m_extremes.confidence << "-level intervals of the MPM of "
              << m_extremes.resamples << " bootstrap resamples in " << folder << "/confidence.dat" << std::endl;
}

void statsCommand::addTo(casePartial& partial) const { partial.addStats(m_cables); }

}  // namespace kelva
