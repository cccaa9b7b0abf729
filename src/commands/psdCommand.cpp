/*
 * Drives the spectral statistics of every cable over the statistics walk. The constructor checks
 * the fatigue options against the cable names and keeps one design per cable. expect() then builds
 * one densityStatistics per cable with a segment taken from -segment or chosen from the expected
 * output count, and see() lets each borrow the rainflow count of a fatigueCommand in the same
 * walk. add() feeds every sample, check() ends the run on a split outside the bins or an infinite
 * damage, and write() emits the tables, densities and graphs.
 */
#include "commands/psdCommand.h"

#include <cmath>
#include <iostream>
#include <sstream>

#include "cable/cable.h"
#include "campaign/casePartial.h"
#include "commands/fatigueCommand.h"
#include "commands/statisticsFiles.h"
#include "commands/timeKeeper.h"
#include "graphs/psdGraph.h"
#include "input/printer.h"
#include "options/fatigueOptions.h"
#include "options/runOptions.h"
#include "system/mooringSystem.h"

namespace kelva {

psdCommand::psdCommand(const mooringSystem& system, const fatigueOptions& options,
                       std::optional<int> segmentLength, std::optional<double> split)
    : m_system(system), m_segmentLength(segmentLength), m_split(split) {
    std::vector<std::string> names;
    for (const cable* c : system.cables()) names.push_back(c->outputName());
    options.checkCables(names);
    // m_designs follows the system's cable order, so index k of a sample, of a design and of a
    // statistics object all name the same cable.
    for (const cable* c : system.cables()) m_designs.push_back(options.designOf(c->outputName()));
}

std::unique_ptr<walkConsumer> psdCommand::make(mooringSystem& system, const runOptions& options) {
    return std::make_unique<psdCommand>(system, options.fatigue, options.segment, options.split);
}

void psdCommand::build(int outputs) {
    // With -segment the length is fixed; otherwise densityStatistics::chosen picks it from the
    // output count. m_cables is cleared, so calling expect again rebuilds every cable.
    const densityStatistics::settings how = m_segmentLength ? densityStatistics::settings{*m_segmentLength, m_split}
                                                            : densityStatistics::chosen(outputs, m_split);
    m_cables.clear();
    for (std::size_t k = 0; k < m_designs.size(); ++k)
        m_cables.emplace_back(*m_system.cables()[k], m_designs[k], how);
}

void psdCommand::see(const std::vector<const walkConsumer*>& consumers) {
    for (const walkConsumer* w : consumers) {
        const auto* f = dynamic_cast<const fatigueCommand*>(w);
        // A fatigueCommand with a different cable count is skipped; with the same count, only
        // cables whose names match at the same index take its rainflow count.
        if (!f || f->cables().size() != m_cables.size()) continue;
        for (std::size_t k = 0; k < m_cables.size(); ++k)
            if (f->cables()[k].cableName() == m_cables[k].cableName()) m_cables[k].takeRainflowFrom(f->cables()[k]);
    }
}

namespace {

// Times this close are the same stored time.
double toleranceOf(const timeKeeper& times) {
    // The smallest stored step scaled by timeTolerance::stepFraction.
    return times.tolerance.smallestStep() * timeTolerance::stepFraction;
}

bool wholeMultiple(double step, double stored, double tolerance) {
    // Example: a step of 0.5 over a stored 0.1 gives n = 5 and no difference, a whole multiple; a
    // step of 0.04 rounds to n = 0 and fails.
    const double n = std::round(step / stored);
    return n >= 1.0 && std::abs(step - n * stored) <= tolerance;
}

// Only an option that would help: a step of whole stored steps, where the
// times asked for were the uneven ones; uneven stored times no option mends.
std::string adviceFor(const timeKeeper& times) {
    const double stored = times.smallestStoredStep();
    // No advice without a positive smallest step or at least two stored times, since the mean step
    // below divides by their count less one.
    if (!(stored > 0.0) || times.storedTimes() < 2) return "";
    // Stored times whose mean step is not their smallest are uneven themselves: no -dt mends them.
    const double meanStep = (times.endTime - times.startTime) / (times.storedTimes() - 1);
    if (std::abs(meanStep - stored) > toleranceOf(times)) return "";
    std::ostringstream advice;
    // Mode 1 is a list of times and mode 2 a fixed -dt step, as timeKeeper::chooseOutputMode sets
    // them; a -dt that is already a whole multiple gets no advice.
    if (times.outputMode == 1)
        advice << " (-dt with a whole multiple of the stored step, " << stored << " s, gives them)";
    else if (times.outputMode == 2 && !wholeMultiple(times.dt, stored, toleranceOf(times)))
        advice << " (give -dt a whole multiple of the stored step, " << stored << " s)";
    return advice.str();
}

}  // namespace

void psdCommand::expect(const timeKeeper& times) {
    // The segment must be chosen before the buffers are sized, so build runs first; the advice is
    // kept for write, which runs after the walk.
    build(times.expectedOutputs());
    for (densityStatistics& s : m_cables) s.expect(times.expectedOutputs(), toleranceOf(times));
    m_advice = adviceFor(times);
}

int psdCommand::add(const walkSample& sample) {
    // Returns the index of the first cable whose add reported NaN values, or -1; every cable is
    // still fed the sample.
    int withNaN = -1;
    for (std::size_t k = 0; k < m_cables.size(); ++k)
        if (m_cables[k].add(sample.time, sample.tensions[k].data()) > 0 && withNaN < 0) withNaN = static_cast<int>(k);
    return withNaN;
}

namespace {

// A split outside the bins would leave one of the two bands empty: no
// division of the spectrum at all.
void requireSplitInBins(const densityStatistics& s) {
    if (!s.how().split || !s.spectraDefined()) return;
    // The allowed band runs from the first bin df up to the Nyquist frequency 0.5 / dt; with dt =
    // 0.1 s that is 5 Hz.
    const double split = *s.how().split, first = s.df(), nyquist = 0.5 / s.dt();
    if (split >= first && split <= nyquist) return;
    std::ostringstream text;
    text << "FATAL ERROR: The flag -split expects a frequency from the first frequency bin, " << first
         << " Hz, to the Nyquist frequency, " << nyquist << " Hz, of these spectra; found: " << split;
    printer::fatalMessage(text.str());
}

}  // namespace

void psdCommand::check() const {
    // The split is checked on the first cable only; without -split or without defined spectra
    // requireSplitInBins returns at once.
    if (!m_cables.empty()) requireSplitInBins(m_cables.front());
    for (const densityStatistics& s : m_cables) {
        // The rainflow count is checked by the same rule as -fatigue, whether counted here or
        // taken from a fatigueCommand.
        fatigueCommand::requireFinite(s.rainflow());
        for (int j = 0; j < s.points(); ++j) {
            const densityStatistics::result r = s.at(j);
            // A point passes when none of its three spectral damages is infinite; the first that
            // fails ends the run.
            if (!std::isinf(r.damageNB) && !std::isinf(r.damageDirlik) && !std::isinf(r.damageTB)) continue;
            std::ostringstream text;
            text << "FATAL ERROR: The flags -tn and " << fatigueOptions::sizeFlag(s.design()) << " give cable "
                 << s.cableName() << " at s = " << s.arcLength()[j] << " m a narrow-band damage of " << r.damageNB
                 << ", a Dirlik damage of " << r.damageDirlik << " and a Tovo-Benasciutti damage of " << r.damageTB
                 << ", which are not all finite numbers; give a curve and size that fit its tensions.";
            printer::fatalMessage(text.str());
        }
    }
}

void psdCommand::write(const std::string& folder, int count) const {
    // With no output times nothing is written, so the tables of an earlier run stay in place.
    if (count == 0) {
        std::cout << "WARNING: No output times selected, so no spectral statistics were written." << std::endl;
        return;
    }
    if (!m_cables.empty()) {
        const densityStatistics& first = m_cables.front();
        // Too few times or uneven spacing only warns, judged on the first cable; the tables are
        // still written with NaN spectral columns.
        if (count < densityStatistics::fewestTimes)
            std::cout << "WARNING: Spectra need at least " << densityStatistics::fewestTimes << " output times, not "
                      << count << "; the spectral columns are NaN." << std::endl;
        else if (!first.evenlySpaced())
            std::cout << "WARNING: spectral statistics need evenly spaced output times" << m_advice
                      << "; the spectral columns are NaN, the rest is written."
                      << std::endl;
    }
    warnOfShortSegments();
    // Besides the end table and each cable's _spectral table, every cable gets its density table
    // _psd.dat and its graph _psd.svg.
    statisticsFiles::writeTables(folder, "spectral_ends.dat", "_spectral", m_cables,
                                 [&](const densityStatistics& s) {
                                     outputFile::write(folder + "/" + s.cableName() + "_psd.dat",
                                                       [&](std::ostream& out) { s.writeDensities(out); });
                                     psdGraph(s).write(folder + "/" + s.cableName() + "_psd.svg");
                                 });
    std::cout << "Printed spectral statistics over " << count << " output times of all cables in folder " << folder
              << std::endl;
}

void psdCommand::warnOfShortSegments() const {
    for (const densityStatistics& s : m_cables) {
        const int j = s.farthestShare();
        // Skipped when farthestShare gives no point or the spectrum holds the variance within 2 %;
        // a share of 0.97 is 3 % off and warns.
        if (j < 0 || std::abs(s.varianceShare(j) - 1.0) <= varianceTolerance) continue;
        std::cout << "WARNING: The spectrum of cable " << s.cableName() << " holds " << 100.0 * s.varianceShare(j)
                  << " % of the variance of its tension at s = " << s.arcLength()[j] << " m, more than "
                  << 100.0 * varianceTolerance << " % away; a longer segment than its " << s.segmentLength()
                  << " samples (-segment) resolves the slow part of the spectrum." << std::endl;
    }
}

void psdCommand::addTo(casePartial& partial) const {
    std::vector<fatigueStatistics> rainflow;
    // The rainflow sums of every cable, whether its own count or one taken from -fatigue, go in
    // before the spectral figures.
    for (const densityStatistics& s : m_cables) rainflow.push_back(s.rainflow());
    partial.addFatigue(rainflow);
    partial.addSpectral(m_cables);
}

}  // namespace kelva
