#include "frontend/kelvaPost.h"

#include <iostream>

#include "frontend/commandLine.h"
#include "input/printer.h"

namespace kelva {

namespace {

constexpr int printedVariableCount = 7;  // variables with a -var number

// The commands arrive with the mooring system; until then a request for one
// must fail loudly rather than pass for a run that wrote nothing.
[[noreturn]] void reportUnavailable(const std::string& command) {
    printer::fatalMessage("FATAL ERROR: The command " + command + " is not available in this build.");
}

}  // namespace

std::vector<bool> getPrintSwitches(const std::string& text) {
    std::vector<bool> switches(printVariableNames.size(), false);
    bool anySelected = false;
    for (const int n : parseList<int>(text)) {
        if (n < 1 || n > printedVariableCount) continue;
        switches[n - 1] = true;
        anySelected = true;
    }
    switches.back() = anySelected;
    return switches;
}

void printNodalHelp() {
    std::cout << "Ex for selective printing: \n\t kelvaPost.x <resultsFolder> -p -var '1,4,7' " << std::endl;
    std::cout << "\t -var flag expects a following list of integers in [0,7] : \n";
    for (int i = 1; i <= printedVariableCount; ++i)
        std::cout << "\t" << i << " for " << printVariableNames[i - 1] << std::endl;
}

void printUsage() {
    std::cout << "No keyword flag specified. Expected -vtk, -print, or -clean . Nothing to be done.\n"
              << "Usage: kelvaPost.x <resultFolder> -keywordFlag [moreOptions] \n"
              << "Example of VTK output in present directory: \n\t kelvaPost.x . -vtk -times "
                 "'(0,0.1,0.2,0.3,0.4,0.5)'\n\n"
              << std::endl
              << "Example of print nodal output in 'results' directory for a given time list: \n\t kelvaPost.x "
                 "results -p -var (1,2,3,4,5,6,7) -timeList aTimeListFile.txt\n\n"
              << std::endl
              << "Example of cleaning <results> directory (after crash) to make work with loadRun.m: \n\t "
                 "kelvaPost.x results -c \n\n"
              << std::endl;
}

void kelva2VTK(int /*argc*/, char** /*argv*/, reader& /*caseReader*/) { reportUnavailable("-vtk"); }

void printNodal(int /*argc*/, char** /*argv*/, reader& /*caseReader*/) { reportUnavailable("-print"); }

void cleanOutput(int /*argc*/, char** /*argv*/, reader& /*caseReader*/) { reportUnavailable("-clean"); }

}  // namespace kelva
