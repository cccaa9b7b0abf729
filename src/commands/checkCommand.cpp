/*
 * Makes -check a consumer of the statistics walk. designOf reads the design file and designFor
 * also matches it to the system's cables. prepare runs before the walk and refuses a folder whose
 * time options leave fewer than two stored times. see must come before write: it finds the
 * statsCommand, which is required, and the fatigueCommand, which is optional, in the same walk.
 * write then turns their per-cable figures into a designCheck, writes check.dat, records the rows
 * and keeps the exit status that status() returns.
 */
#include "commands/checkCommand.h"

#include <filesystem>
#include <iostream>
#include <system_error>

#include "cable/cable.h"
#include "commands/fatigueCommand.h"
#include "commands/folderContext.h"
#include "commands/statisticsFiles.h"
#include "commands/statsCommand.h"
#include "design/designCheck.h"
#include "input/printer.h"
#include "options/runOptions.h"
#include "output/outputFile.h"
#include "record/runRecord.h"
#include "statistics/peakModel.h"
#include "system/mooringSystem.h"

namespace kelva {

namespace {

// Ties the check's few-peaks threshold to the one -stats warns at, so the build fails if the two
// ever differ.
static_assert(designCheck::fewPeaks == shortTermStatistics::fewPeaks, "weak where -stats warns");

// A folder is one record: it is checked in every limit state the file gives.
std::vector<designCheck::candidate> candidatesOf(const shortTermStatistics& s) {
    // The method is the fit of -fit that gave the characteristic maxima.
    designCheck::candidate c{"-", peakModel::name(s.fit().kind), {}};
    // Builds one candidate per folder with group "-". Each point takes the arc length, the mean,
    // the most probable maximum, the record's maximum and tail, the values left out at that point
    // and the peak count.
    for (int j = 0; j < s.points(); ++j) {
        const shortTermStatistics::result& r = s.at(j);
        c.points.push_back({s.arcLength()[j], r.mean, r.mpm, r.max, r.max, r.recordTail, s.nanCount(j), r.peaks});
    }
    return {c};
}

// Gives the values left out at each point of the cable, in point order, for the fatigue row of the
// same series.
std::vector<long> leftOutOf(const shortTermStatistics& s) {
    std::vector<long> counts;
    for (int j = 0; j < s.points(); ++j) counts.push_back(s.nanCount(j));
    return counts;
}

}  // namespace

designFile checkCommand::designOf(const runOptions& options) {
    designFile design = designFile::read(options.valueOf("-check"));
    // Passes whether -fatigue was asked, so the file's statements can be checked against the
    // commands of the run.
    design.requireStatements(options.asks("-fatigue"));
    return design;
}

namespace {

designFile designFor(const mooringSystem& system, const runOptions& options) {
    designFile design = checkCommand::designOf(options);
    std::vector<std::string> names;
    for (const cable* c : system.cables()) names.push_back(c->outputName());
    // A design line for a cable the system lacks, or a cable with no line, ends the run here,
    // before any output is written.
    design.requireCables(names);
    return design;
}

// A record of fewer than two output times has no statistics to judge; a
// check.dat of an earlier run must not pass for this run's verdict.
[[noreturn]] void refuseTooFewTimes(const std::string& folder, const std::string& why) {
    const std::string path = folder + "/check.dat";
    std::error_code error;
    // When check.dat does not exist, remove returns false and sets no error, so nothing is added
    // to the message.
    const bool removed = std::filesystem::remove(path, error);
    printer::fatalMessage("FATAL ERROR: -check needs at least two output times to judge a record, and " + why +
                          (removed ? "; the check.dat of an earlier run was removed" : "") +
                          (error ? "; the check.dat of an earlier run could not be removed (" + error.message() + ")"
                                 : "") +
                          ". Exiting kelvaPost.x");
}

}  // namespace

void checkCommand::prepare(folderContext& context) {
    // Builds the design only for its checks and warning; the consumer itself reads the file again
    // in its constructor.
    designFor(context.system(), context.options()).warnStatesIgnored();
    const timeKeeper& times = context.times();
    // Counts only the stored outputs the time options select. For example, a single selected time
    // of 100 stored ones is refused before the walk starts.
    if (times.expectedOutputs(timeLabel::stored) < 2)
        refuseTooFewTimes(context.folder() + "/processed",
                          "the time options leave " + std::to_string(times.expectedOutputs(timeLabel::stored)) + " of the " +
                              std::to_string(times.storedTimes()) + " stored times");
}

checkCommand::checkCommand(const mooringSystem& system, const runOptions& options)
    : m_design(designFor(system, options)), m_checked("the results in " + options.target),
      m_duration(options.duration), m_strict(options.strict) {}

std::unique_ptr<walkConsumer> checkCommand::make(mooringSystem& system, const runOptions& options) {
    return std::make_unique<checkCommand>(system, options);
}

void checkCommand::see(const std::vector<const walkConsumer*>& consumers) {
    for (const walkConsumer* w : consumers) {
        // When several consumers match, the last one seen is kept.
        if (const auto* s = dynamic_cast<const statsCommand*>(w)) m_stats = s;
        if (const auto* f = dynamic_cast<const fatigueCommand*>(w)) m_fatigue = f;
    }
    if (!m_stats) printer::fatalMessage("FATAL ERROR: -check needs the figures of -stats in the same walk. Exiting kelvaPost.x");
}

// Reads no samples. It returns -1, the value that fatigueCommand::add returns when no cable met a
// value to leave out.
int checkCommand::add(const walkSample&) { return -1; }

// count is the number of output times the walk actually gave, which can be fewer than prepare
// expected.
void checkCommand::write(const std::string& folder, int count) const {
    // The walk may end before the times it expected, at a record the run did not finish.
    if (count < 2) refuseTooFewTimes(folder, "the walk over the records gave " + std::to_string(count));
    designCheck check(m_design, m_duration);
    if (!m_fatigue) check.withoutFatigue();
    const std::vector<shortTermStatistics>& stats = m_stats->cables();
    // Reads stats[k] and m_fatigue->cables()[k] as the same cable. This relies on both consumers
    // listing the cables in the system's order.
    for (std::size_t k = 0; k < stats.size(); ++k) {
        for (const char* state : {"uls", "als"})
            if (std::string(state) == "uls" ? m_design.uls().has_value() : m_design.als().has_value())
                check.addState(stats[k].cableName(), state, candidatesOf(stats[k]));
        if (!m_fatigue) continue;
        const fatigueStatistics& f = m_fatigue->cables()[k];
        std::vector<double> lives;
        for (int j = 0; j < f.points(); ++j) lives.push_back(f.at(j).life);
        // The fatigue count took the same series, with the same values left out.
        check.addFatigue(f.cableName(), f.arcLength(), lives, "-", leftOutOf(stats[k]));
    }
    statisticsFiles::makeFolder(folder);
    outputFile::writeText(folder + "/check.dat", check.table(m_checked));
    runRecord::noteCheck(check.rows());
    std::cout << "Printed the design check of all cables in folder " << folder << std::endl << check.console()
              << std::flush;
    // m_status is mutable because write is const; status() reports this value after the walk.
    m_status = check.exitStatus(m_strict);
}

}  // namespace kelva
