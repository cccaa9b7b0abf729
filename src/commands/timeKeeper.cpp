#include "commands/timeKeeper.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <fstream>
#include <iostream>
#include <sstream>

#include "input/printer.h"
#include "input/reader.h"
#include "options/argumentList.h"
#include "options/runOptions.h"
#include "options/timeSelection.h"
#include "results/storedFile.h"
#include "results/timeLines.h"
#include "system/mooringSystem.h"

namespace kelva {

namespace {

// What the mooring system's reloadNext gives once time.dat holds no further time.
constexpr double noFurtherTime = -1.0;

// A step too small to change the time would repeat the same output forever.
[[noreturn]] void reportStalledStep(double dt, double time) {
    std::ostringstream text;
    text << "FATAL ERROR: The step given with -dt (" << dt << ") does not advance the output time beyond " << time
         << ". Exiting kelvaPost.x";
    printer::fatalMessage(text.str());
}

// Shorter walks end before anyone would look at a progress line.
constexpr int progressThreshold = 300;
// Redrawing for every output would slow fast walks down to the terminal's pace.
constexpr auto progressInterval = std::chrono::milliseconds(100);

// One line on standard error, redrawn in place: output number, its index (as
// in the file names), its time and the share of the walk done.
void drawProgress(int index, double time, int expected) {
    const int percent = std::min(100, static_cast<int>(100.0 * (index + 1) / expected));
    std::ostringstream line;
    line << "\routput " << index + 1 << "/" << expected << " (index " << index << ")  t = " << time << "  "
         << percent << "%\033[K";
    std::cerr << line.str() << std::flush;
}

// The whole list goes, not just its first time, so say so: outputting every
// stored time instead is rarely what was meant.
void reportIgnoredList(const std::string& flag, double first, int mode) {
    std::cout << "WARNING: The first time given" << (flag.empty() ? "" : " with " + flag) << " (" << first
              << ") is negative, so the whole list is ignored and "
              << (mode == 2 ? "the step given with -dt is used." : "every stored time is output.") << std::endl;
}


}  // namespace

void timeKeeper::keepRecords(const std::vector<bool>& keptRecords) {
    kept.clear();
    keptCount = static_cast<int>(std::count(keptRecords.begin(), keptRecords.end(), true));
    if (keptCount < static_cast<int>(keptRecords.size())) kept = keptRecords;
}

void timeKeeper::readTimeRange(const std::string& folder) {
    const std::string path = folder + "/time.dat";
    storedFile::requireRegularOrMissing(path);
    readTimeRange(timeLines::read(path));
}

void timeKeeper::readTimeRange(const timeLines& lines) {
    // Number by number, as the walk over the stored times reads on.
    timeLines::cursor at;
    // Read into a scratch value: a failed read would otherwise overwrite the
    // range with 0 (an empty file, or text after the last time).
    double time = 0.0;
    if (!lines.nextNumber(at, time)) return;
    startTime = time;
    storedCount = 1;
    double previous = time;
    while (lines.nextNumber(at, time)) {
        endTime = time;
        ++storedCount;
        const double step = time - previous;
        if (step > 0.0 && (smallestStep == 0.0 || step < smallestStep)) smallestStep = step;
        tolerance.addStep(previous, time);
        previous = time;
    }
}

std::vector<double> timeKeeper::getOutputTimes(int argc, char** argv, reader& /*caseReader*/) {
    const argumentList args(argc, argv, runOptions::shaping());
    args.requireValues();
    take(timeSelection::read(args));
    return outputTimes;
}

void timeKeeper::take(const timeSelection& asked) {
    listFlag = asked.listFlag;
    outputTimes = asked.times;
    // Without -dt the step keeps its value.
    if (asked.dt != -1.0) dt = asked.dt;
}

void timeKeeper::chooseOutputMode() {
    if (!outputTimes.empty() && outputTimes.front() >= 0.0)
        outputMode = 1;
    else if (dt > 0.0)
        outputMode = 2;
    else
        outputMode = 0;
    if (!outputTimes.empty() && outputMode != 1) reportIgnoredList(listFlag, outputTimes.front(), outputMode);
}

void timeKeeper::checkStep() const {
    if (outputMode != 2) return;
    if (smallestStep > 0.0 && dt < smallestStep) {
        std::ostringstream text;
        text << "WARNING: The step given with -dt (" << dt << ") is below the smallest stored step ("
             << smallestStep << "); neighbouring outputs repeat the same stored record.";
        std::cout << text.str() << std::endl;
    }
    const int expected = expectedOutputs();
    if (static_cast<double>(expected) > static_cast<double>(maxOutputsPerStoredTime) * std::max(storedCount, 1)) {
        std::ostringstream text;
        text << "FATAL ERROR: The step given with -dt (" << dt << ") would give " << expected
             << (expected == INT_MAX ? " or more" : "") << " outputs from the " << storedCount
             << " stored times in time.dat, more than " << maxOutputsPerStoredTime
             << " per stored time. Nothing was written; choose a larger step. Exiting kelvaPost.x";
        printer::fatalMessage(text.str());
    }
}

void timeKeeper::select(const timeSelection& asked, const timeLines& stored) {
    readTimeRange(stored);
    choose(asked);
}

void timeKeeper::choose(const timeSelection& asked) {
    asked.warnStep();
    take(asked);
    chooseOutputMode();
    checkStep();
}

// Said once per walk: the tables are right, but the folder stays as it is.
void timeKeeper::warnOfRestart() const {
    std::cout << "WARNING: The results folder holds the records of a restarted run that was not cleaned ("
              << storedCount << " records for " << keptCount << " stored times); "
              << (outputMode == 0 ? "each stored time is taken once, from the record -clean keeps"
: "each time asked for is read from the record -clean keeps")
              << ". -clean repairs the folder for good." << std::endl;
}

int timeKeeper::walk(mooringSystem& system, const outputAction& action, timeLabel label) const {
    if (label == timeLabel::asked) return walkProgress(system, action, label);
    if (skipsSuperseded(label)) warnOfRestart();
    // The times not stored are summed up below, not warned of one by one;
    // a repeated time is read from the record the cleaning keeps.
    const timeIndex::quiet quiet;
    const timeIndex::keptRecords keptOnly;
    int moved = 0;
    double firstAsked = 0.0;
    double firstStored = 0.0;
    const int count = walkProgress(system, [&](double time, int index) {
        const double stored = system.storedTime();
        if (!tolerance.same(time, stored)) {
            if (moved++ == 0) {
                firstAsked = time;
                firstStored = stored;
            }
        }
        action(stored, index);
    }, label);
    if (moved > 0) {
        std::cout << "WARNING: " << moved << " of the " << count
                  << " output times asked for are not stored; they are labelled with the stored time of the "
                     "record used (t="
                  << firstAsked << " with t=" << firstStored << ")." << std::endl;
    }
    return count;
}

int timeKeeper::walkProgress(mooringSystem& system, const outputAction& action, timeLabel label) const {
    const int expected = expectedOutputs(label);
    if (expected <= progressThreshold || !::isatty(STDERR_FILENO)) return walkMode(system, action, label);
    using clock = std::chrono::steady_clock;
    clock::time_point lastDrawn{};
    bool drawn = false;
    const int count = walkMode(system, [&](double time, int index) {
        action(time, index);
        const clock::time_point now = clock::now();
        if (drawn && now - lastDrawn < progressInterval && index + 1 < expected) return;
        drawProgress(index, time, expected);
        lastDrawn = now;
        drawn = true;
    }, label);
    // Leave the terminal as it was, so the closing message starts on a clean line.
    if (drawn) std::cerr << "\r\033[K" << std::flush;
    return count;
}

int timeKeeper::expectedOutputs(timeLabel label) const {
    switch (outputMode) {
        case 1:
            return static_cast<int>(outputTimes.size());
        case 2: {
            if (!(startTime < endTime)) return 0;
            // Rounding of the repeated sum may add one step; the line copes.
            const double steps = std::ceil((endTime - startTime) / dt);
            return steps < static_cast<double>(INT_MAX) ? static_cast<int>(steps) : INT_MAX;
        }
        default:
            return skipsSuperseded(label) ? keptCount : storedCount;
    }
}

int timeKeeper::walkMode(mooringSystem& system, const outputAction& action, timeLabel label) const {
    switch (outputMode) {
        case 1:
            return walkListed(system, action);
        case 2:
            return walkFixedStep(system, action);
        default:
            return skipsSuperseded(label) ? walkKept(system, action) : walkStored(system, action);
    }
}

// In the order given; a time that is not stored is reloaded from the nearest
// stored one and output under the time asked for.
int timeKeeper::walkListed(mooringSystem& system, const outputAction& action) const {
    int count = 0;
    for (const double time : outputTimes) {
        system.reload(time);
        action(time, count++);
    }
    return count;
}

// From the first stored time while below the last one; the last time itself
// is output only when rounding lands a step just below it.
int timeKeeper::walkFixedStep(mooringSystem& system, const outputAction& action) const {
    int count = 0;
    double time = startTime;
    while (time < endTime) {
        system.reload(time);
        action(time, count++);
        const double next = time + dt;
        if (!(next > time)) reportStalledStep(dt, time);
        time = next;
    }
    return count;
}

// Every record of a restarted folder in file order, each kept one output:
// every stored time once, from the record a cleaning keeps.
int timeKeeper::walkKept(mooringSystem& system, const outputAction& action) const {
    double time = startTime;
    system.reload(time);
    int count = 0;
    for (std::size_t k = 0; k < kept.size(); ++k) {
        if (k > 0 && (time = system.reloadNext()) == noFurtherTime) break;
        if (kept[k]) action(time, count++);
    }
    return count;
}

// Every stored record from the first one on, in file order, until the last
// stored time has been output.
int timeKeeper::walkStored(mooringSystem& system, const outputAction& action) const {
    double time = startTime;
    system.reload(time);
    action(time, 0);
    int count = 1;
    while (endTime > time) {
        time = system.reloadNext();
        // time.dat ran out before the last time of the range came round: stop
        // instead of asking forever.
        if (time == noFurtherTime) break;
        action(time, count++);
    }
    return count;
}

}  // namespace kelva
