// The output-time selection shared by the post-processing commands: the stored
// time range of a results folder, the times asked for on the command line, and
// the choice among all stored times, listed times and a fixed step.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "results/timeTolerance.h"

namespace kelva {

class mooringSystem;
class reader;
struct timeLines;
struct timeSelection;

// What a command does at one output time: the time and its output index
// (0 for the first output, then 1, 2, ...).
using outputAction = std::function<void(double time, int index)>;

// The time an action is handed: the time asked for (as the VTK files and the
// tables carry it), or the stored time of the record actually used, for the
// statistics, whose results name the moment a state was in (the extremes of
// the range statistics). The statistics take each stored time of a restarted
// folder that was not cleaned once, from the record -clean keeps.
enum class timeLabel { asked, stored };

class timeKeeper {
public:
    // 0 = all stored times, 1 = listed times, 2 = fixed step.
    int outputMode = 0;
    std::vector<double> outputTimes;  // from -times or -timeList, in the order given
    double startTime = -1.0;          // first time of time.dat
    double endTime = -1.0;            // last time of time.dat; stays -1 for a single stored time
    double dt = -1.0;                 // step given with -dt
    // When a time asked for is a stored one: the tolerance the reloads use.
    timeTolerance tolerance;

    // The records a cleaning would keep, per record of time.dat, when some
    // are superseded by a restart; the statistics' walk over the stored
    // times skips the others.
    void keepRecords(const std::vector<bool>& kept);

    // Reads startTime and endTime from <folder>/time.dat; a missing file leaves both at -1.
    void readTimeRange(const std::string& folder);
    // The same from the lines of time.dat already read.
    void readTimeRange(const timeLines& lines);

    // Times from -times, else -timeList, else dt from -dt, read by the one
    // reader of the options. Stores the list in outputTimes and returns it. A
    // -times or -timeList that yields no time ends the run with exit code 1.
    // The reader is not used.
    std::vector<double> getOutputTimes(int argc, char** argv, reader& caseReader);
    // The times asked for, as the options hold them.
    void take(const timeSelection& asked);

    // Sets outputMode from outputTimes and dt; a list whose first time is
    // negative (or NaN) is ignored, with a warning.
    void chooseOutputMode();

    // A fixed step below the smallest stored step is warned about; one that
    // would give more than maxOutputsPerStoredTime outputs per stored time
    // (the same few records written over and over) ends the run before
    // anything is written.
    void checkStep() const;
    static constexpr int maxOutputsPerStoredTime = 100;

    // The steps above, as every command that outputs times starts: the stored
    // range, the requested times, the mode and the check of the step.
    void select(const timeSelection& asked, const timeLines& stored);
    // The same once the stored range is read.
    void choose(const timeSelection& asked);

    // Brings the system to every output time of the chosen mode in turn and
    // runs the action there; returns the number of outputs. A long walk shows
    // a progress line on standard error when that is a terminal. With
    // timeLabel::stored the action gets the stored time of the record used,
    // and a warning, once after the walk, says how many times asked for were
    // not stored.
    int walk(mooringSystem& system, const outputAction& action, timeLabel label = timeLabel::asked) const;

    // How many outputs the chosen mode is about to give: the listed times,
    // the steps below endTime, or the times stored in time.dat (for the
    // statistics of a restarted folder, the records a cleaning keeps).
    int expectedOutputs(timeLabel label = timeLabel::asked) const;

    int storedTimes() const { return storedCount; }
    // The smallest positive difference of consecutive stored times; 0 when
    // time.dat holds fewer than two distinct times.
    double smallestStoredStep() const { return smallestStep; }

private:
    int storedCount = 0;        // times read from time.dat
    double smallestStep = 0.0;  // see smallestStoredStep
    std::string listFlag;       // the flag that gave outputTimes, for messages
    std::vector<bool> kept;     // see keepRecords; empty when every record is kept
    int keptCount = 0;

    bool skipsSuperseded(timeLabel label) const { return label == timeLabel::stored && !kept.empty(); }
    void warnOfRestart() const;
    int walkProgress(mooringSystem& system, const outputAction& action, timeLabel label) const;

    int walkMode(mooringSystem& system, const outputAction& action, timeLabel label) const;
    int walkKept(mooringSystem& system, const outputAction& action) const;
    int walkListed(mooringSystem& system, const outputAction& action) const;
    int walkFixedStep(mooringSystem& system, const outputAction& action) const;
    int walkStored(mooringSystem& system, const outputAction& action) const;
};

}  // namespace kelva
