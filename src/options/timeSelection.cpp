#include "options/timeSelection.h"

#include <fstream>
#include <iostream>
#include <sstream>

#include "input/printer.h"
#include "options/argumentList.h"
#include "options/listText.h"

namespace kelva {

namespace {

// Numbers of a text file, one after the other; a missing file gives none.
std::vector<double> readTimeList(const std::string& fileName) {
    std::vector<double> times;
    std::ifstream in(fileName);
    double time = 0.0;
    while (in >> time) {
        times.push_back(time);
        in >> std::ws;
    }
    return times;
}

[[noreturn]] void reportNoTimes(const std::string& flag, const std::string& argument) {
    printer::fatalMessage("FATAL ERROR: Death is imminent, or there is something missing after " + flag +
                          " flag. The following argunment was: " + argument +
                          "\nCould not find any outputTimes. \n Exiting kelvaPost.x");
}

// The stream reading of old: the number at the start of the text, 0 when
// there is none; whole tells whether that was all of the text.
double readStep(const std::string& text, bool& whole) {
    double dt = 0.0;
    std::istringstream in(text);
    const bool read = static_cast<bool>(in >> dt);
    if (!read) dt = 0.0;
    in >> std::ws;
    whole = read && in.peek() == std::char_traits<char>::eof();
    return dt;
}

}  // namespace

timeSelection timeSelection::read(const argumentList& args) {
    timeSelection s;
    if (const auto value = args.value("-times")) {
        s.listFlag = "-times";
        s.times = parseList<double>(*value);
        if (s.times.empty()) reportNoTimes("-times", *value);
    } else if (const auto file = args.value("-timeList")) {
        s.listFlag = "-timeList";
        s.times = readTimeList(*file);
        if (s.times.empty()) reportNoTimes("-timeList", *file);
    } else if (const auto step = args.value("-dt")) {
        bool whole = false;
        s.dt = readStep(*step, whole);
        if (!whole) s.dtText = *step;
    }
    return s;
}

void timeSelection::warnStep() const {
    if (dtText.empty()) return;
    // Part of a number, or none, is easily a typo: say what was taken.
    std::ostringstream warning;
    warning << "WARNING: The value \"" << dtText << "\" given with -dt is not a number; it is read as " << dt
            << (dt > 0.0 ? "." : ", so every stored time is output.");
    std::cout << warning.str() << std::endl;
}

}  // namespace kelva
