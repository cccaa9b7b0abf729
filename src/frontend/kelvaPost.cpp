#include "frontend/kelvaPost.h"

#include <filesystem>
#include <iostream>

#include "cable/cable.h"
#include "frontend/commandLine.h"
#include "frontend/fatigueOptions.h"
#include "frontend/postProcessingFunctions.h"
#include "frontend/rangeGraph.h"
#include "frontend/rangeStatistics.h"
#include "frontend/timeKeeper.h"
#include "graphs/fatigueGraph.h"
#include "input/printer.h"
#include "input/reader.h"
#include "statistics/fatigueStatistics.h"
#include "system/mooringSystem.h"

namespace kelva {

namespace {

constexpr int printedVariableCount = 7;  // variables with a -var number
const int tableCount = static_cast<int>(printVariableNames.size());  // tables per cable

// One level; an existing folder is fine, and a folder that could not be made
// shows when the first file in it is created.
void makeFolder(const std::string& path) {
    std::error_code ignored;
    std::filesystem::create_directory(path, ignored);
}

// A table that cannot be created would lose every row while the command still
// reports its outputs as printed.
std::ofstream createTable(const std::string& path) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) printer::fatalMessage("FATAL ERROR: Could not write " + path);
    return out;
}

std::vector<bool> chooseVariables(int argc, char** argv) {
    std::string list;
    if (findFlagValue("-var", argc, argv, list)) {
        const std::vector<bool> switches = getPrintSwitches(list);
        std::cout << "Printing variables: \n";
        for (int i = 0; i < tableCount; ++i)
            if (switches[i]) std::cout << "\t" << printVariableNames[i] << "\n";
        return switches;
    }
    std::cout << "No -var flag specified. Assuming all output to be printed." << std::endl;
    printNodalHelp();
    return std::vector<bool>(tableCount, true);
}

// tableCount entries per cable in the system's order; tables of switches that
// are off stay closed.
std::vector<std::ofstream> createTables(const std::string& folder, const mooringSystem& system,
                                        const std::vector<bool>& switches) {
    std::vector<std::ofstream> tables(system.cables().size() * tableCount);
    for (std::size_t k = 0; k < system.cables().size(); ++k) {
        const std::string prefix = folder + "/" + system.cables()[k]->outputName() + "_";
        for (int i = 0; i < tableCount; ++i) {
            if (switches[i]) tables[k * tableCount + i] = createTable(prefix + printVariableNames[i] + ".dat");
        }
    }
    return tables;
}

// The first NaN is worth a warning; the table headers count all of them.
void reportNaN(const std::string& cableName, double time, const std::string& what) {
    std::cout << "WARNING: NaN values in the state of cable " << cableName << " at t=" << time
              << " are left out of the " << what << "; the table headers count them." << std::endl;
}

// Walks the output times, adding every cable's state to its statistics (one
// per cable, in the system's order); returns the number of output times.
template <class statistics>
int collect(const timeKeeper& keeper, mooringSystem& system, std::vector<statistics>& perCable,
            const std::string& what) {
    bool nanReported = false;
    return keeper.walk(system, [&](double time, int) {
        for (std::size_t k = 0; k < perCable.size(); ++k) {
            if (perCable[k].add(time, *system.cables()[k]) == 0 || nanReported) continue;
            reportNaN(perCable[k].cableName(), time, what);
            nanReported = true;
        }
    });
}

// The end table, then per cable its table and graph: <cable><suffix>.dat and .svg.
template <class graph, class statistics>
void writeTables(const std::string& folder, const std::string& endTable, const std::string& suffix,
                 const std::vector<statistics>& perCable) {
    std::ofstream ends = createTable(folder + "/" + endTable);
    statistics::writeEndHeader(ends, perCable);
    for (const statistics& s : perCable) {
        std::ofstream table = createTable(folder + "/" + s.cableName() + suffix + ".dat");
        s.writeTable(table);
        graph(s).write(folder + "/" + s.cableName() + suffix + ".svg");
        s.writeEndRows(ends);
    }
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

void kelva2VTK(int argc, char** argv, reader& caseReader) {
    const std::string folder = caseReader.outputname();
    makeFolder(folder + "/VTK");
    timeKeeper keeper;
    keeper.select(argc, argv, caseReader);
    mooringSystem system(caseReader, keeper.startTime);
    std::ofstream timeIndex = createTable(folder + "/VTK/timeOfIndex.txt");
    timeIndex << "time" << "\t" << "index" << "\n";
    std::vector<double> times;  // time of every output index, for the series files
    const int count = keeper.walk(system, [&](double time, int index) {
        printVTKtimeIndex(timeIndex, time, index);
        printCables2VTK(folder, system, index);
        times.push_back(time);
    });
    for (cable* c : system.cables()) postProcessingFunctions::printVTKseries(folder, c->outputName(), times);
    std::cout << "Printed " << count << " VTK files of all cables in folder " << folder << "/VTK" << std::endl;
}

void printVTKtimeIndex(std::ostream& out, double time, int index) { out << time << "\t" << index << "\n"; }

void printCables2VTK(const std::string& outputName, const mooringSystem& system, int index) {
    for (cable* c : system.cables()) postProcessingFunctions::printVTK(outputName, c, index);
}

void printNodal(int argc, char** argv, reader& caseReader) {
    timeKeeper keeper;
    keeper.select(argc, argv, caseReader);
    mooringSystem system(caseReader, keeper.startTime);
    const std::vector<bool> switches = chooseVariables(argc, argv);
    const std::string folder = caseReader.outputname() + "/processed";
    makeFolder(folder);
    std::vector<std::ofstream> tables = createTables(folder, system, switches);
    std::ofstream outputTimes = createTable(folder + "/outputTime.dat");
    const int count = keeper.walk(system, [&](double time, int) {
        outputTimes << time << "\n";
        printNodalCableValues(system, system.lib(), time, tableCount, tables.data());
    });
    std::cout << "Printed " << count << " outputfiles of all cables" << std::endl;
}

void printNodalCableValues(const mooringSystem& system, const numLib& basisSet, double time, int stride,
                           std::ofstream* files) {
    for (std::size_t k = 0; k < system.cables().size(); ++k)
        system.cables()[k]->printNodal(time, files + k * stride, basisSet);
}

bool cleanOutput(int argc, char** argv, reader& caseReader) {
    // The times are not used, but a time flag without readable times still stops the run.
    timeKeeper keeper;
    keeper.select(argc, argv, caseReader);
    mooringSystem system(caseReader, keeper.startTime);
    return system.printCloseAndClean(caseReader.outputname());
}

void printRange(int argc, char** argv, reader& caseReader) {
    timeKeeper keeper;
    keeper.select(argc, argv, caseReader);
    mooringSystem system(caseReader, keeper.startTime);
    std::vector<rangeStatistics> ranges;
    for (const cable* c : system.cables()) ranges.emplace_back(*c);
    const int count = collect(keeper, system, ranges, "range statistics");
    // Statistics of no values would be NaN throughout; old tables are better left alone.
    if (count == 0) {
        std::cout << "WARNING: No output times selected, so no range statistics were written." << std::endl;
        return;
    }
    const std::string folder = caseReader.outputname() + "/processed";
    makeFolder(folder);
    writeTables<rangeGraph>(folder, "ends.dat", "_range", ranges);
    std::cout << "Printed range statistics over " << count << " output times of all cables in folder " << folder
              << std::endl;
}

void printFatigue(int argc, char** argv, reader& caseReader, const fatigueOptions& options) {
    timeKeeper keeper;
    keeper.select(argc, argv, caseReader);
    mooringSystem system(caseReader, keeper.startTime);
    std::vector<std::string> names;
    for (const cable* c : system.cables()) names.push_back(c->outputName());
    options.checkCables(names);
    std::vector<fatigueStatistics> cables;
    for (const cable* c : system.cables())
        cables.emplace_back(*c, options.designOf(c->outputName()), options.eqFrequency());
    const int count = collect(keeper, system, cables, "fatigue count");
    if (count == 0) {
        std::cout << "WARNING: No output times selected, so no fatigue statistics were written." << std::endl;
        return;
    }
    if (count == 1)
        std::cout << "WARNING: A single output time holds no load cycle; damage 0 and life inf everywhere."
                  << std::endl;
    const std::string folder = caseReader.outputname() + "/processed";
    makeFolder(folder);
    writeTables<fatigueGraph>(folder, "fatigue_ends.dat", "_fatigue", cables);
    std::cout << "Printed fatigue statistics over " << count << " output times of all cables in folder " << folder
              << std::endl;
}

}  // namespace kelva
