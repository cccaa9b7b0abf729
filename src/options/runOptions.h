// Every option of one call, read once into checked values before anything is
// read or written: which commands were asked for, the output times, the
// variables of -print, the fatigue design, and the campaign's own options.
// Later code reads these fields, never the argument list.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "options/fatigueOptions.h"
#include "options/fitOptions.h"
#include "options/optionSpelling.h"
#include "options/timeSelection.h"

namespace kelva {

class runOptions {
public:
    // The options that shape what the commands do, in the order the help lists them.
    static const std::vector<optionSpelling>& shaping();

    // Reads the arguments after the target. `commands` are the spellings of
    // the commands (a command may take a value, such as a file it reads).
    // Unknown arguments are kept, not reported; a bad value ends the run
    // with a message naming its option (exit code 1). When the help is asked
    // for, nothing else is read.
    static runOptions parse(int argc, char** argv, const std::vector<optionSpelling>& commands);

    std::string target;                 // the results folder or campaign file
    std::vector<std::string> commands;  // the names of the commands asked for, each once, in the order of `commands`
    std::vector<std::string> unknown;   // arguments that are no known option
    std::vector<std::string> arguments; // every argument after the target, as given
    bool help = false;                  // --help or -h

    timeSelection times;
    std::optional<std::string> variables;  // the list given with -var
    fatigueOptions fatigue;
    double duration = 10800.0;  // -duration: the target duration of the -stats extremes, s
    fitOptions extremes;        // -fit, -threshold, -confidence, -bootstrap
    bool strict = false;        // -strict: a failing design check ends the run with exit code 3
    std::optional<int> segment;    // -segment: the Welch segment length of -spectral, samples; else chosen from the output times
    std::optional<double> split;   // -split: the frequency between low- and wave-frequency parts of -spectral, Hz

    // The campaign's own options.
    std::optional<int> jobs;       // -j
    std::optional<int> caseIndex;  // -case
    bool merge = false;            // -merge
    bool force = false;            // -force

    bool asks(const std::string& command) const;
    // The value given after a command that takes one ("" when it takes none).
    std::string valueOf(const std::string& command) const;

private:
    std::vector<std::pair<std::string, std::string>> m_commandValues;
};

}  // namespace kelva
