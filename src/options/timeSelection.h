// The output times asked for on the command line: a list (-times, or the
// file of -timeList), else a fixed step (-dt), else none (every stored time).
// -times wins over -timeList, and -timeList over -dt.
#pragma once

#include <string>
#include <vector>

namespace kelva {

class argumentList;

struct timeSelection {
    std::string listFlag;     // "-times" or "-timeList" when a list was given, else ""
    std::vector<double> times;  // the list, in the order given
    double dt = -1.0;         // the step of -dt; -1 when not given
    std::string dtText;       // the value of -dt as given, when it was not read whole

    // A -times or -timeList that yields no time ends the run (exit code 1).
    // -dt keeps its old reading: a value that is not a number gives 0, so
    // every stored time is output, and "1x" gives 1.
    static timeSelection read(const argumentList& args);
    // When the value of -dt was not read whole, a warning says what was
    // read; given by whoever uses the times.
    void warnStep() const;
};

}  // namespace kelva
