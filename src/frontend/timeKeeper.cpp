#include "frontend/timeKeeper.h"

#include <fstream>
#include <sstream>

#include "frontend/commandLine.h"
#include "input/printer.h"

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

}  // namespace

void timeKeeper::readTimeRange(const std::string& folder) {
    std::ifstream in(folder + "/time.dat");
    // Read into a scratch value: a failed read would otherwise overwrite the
    // range with 0 (an empty file, or text after the last time).
    double time = 0.0;
    if (!(in >> time)) return;
    startTime = time;
    in >> std::ws;
    while (in.good() && in >> time) {
        endTime = time;
        in >> std::ws;
    }
}

std::vector<double> timeKeeper::getOutputTimes(int argc, char** argv, reader& /*caseReader*/) {
    std::string value;
    if (findFlagValue("-times", argc, argv, value)) {
        outputTimes = parseList<double>(value);
        if (outputTimes.empty()) reportNoTimes("-times", value);
    } else if (findFlagValue("-timeList", argc, argv, value)) {
        outputTimes = readTimeList(value);
        if (outputTimes.empty()) reportNoTimes("-timeList", value);
    } else if (findFlagValue("-dt", argc, argv, value)) {
        outputTimes.clear();
        std::istringstream(value) >> dt;
    } else {
        outputTimes.clear();
    }
    return outputTimes;
}

void timeKeeper::chooseOutputMode() {
    if (!outputTimes.empty() && outputTimes.front() >= 0.0)
        outputMode = 1;
    else if (dt > 0.0)
        outputMode = 2;
    else
        outputMode = 0;
}

}  // namespace kelva
