/*
 * Implements the help texts and the three folder commands that kelvaPost.h declares. Each command
 * gets its times from the folder context and a mooring system from context.newSystem(). The time
 * keeper's walk then calls back once per output time, and the callback writes that time's output.
 * Output goes into outputFile objects that are committed only after the walk returns. The VTK
 * export gathers the walked times to write each cable's series file, then warns about numbered
 * files beyond the walk's count; the nodal tables share one flat array of stream pointers,
 * tableCount per cable, with each cable's printNodal.
 */
#include "frontend/kelvaPost.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <exception>
#include <iostream>
#include <new>
#include <utility>

#include "cable/cable.h"
#include "commands/folderContext.h"
#include "commands/statisticsFiles.h"
#include "commands/timeKeeper.h"
#include "frontend/commandTable.h"
#include "frontend/postProcessingFunctions.h"
#include "input/fatalFailure.h"
#include "input/printer.h"
#include "options/listText.h"
#include "options/runOptions.h"
#include "output/outputFile.h"
#include "system/mooringSystem.h"

namespace kelva {

namespace {

constexpr int printedVariableCount = 7;  // variables with a -var number
// Also the stride of the flat stream array: the tables of cable k start at entry k * tableCount.
constexpr int tableCount = nodalTableCount;  // tables per cable

// With -var, prints the chosen names and returns getPrintSwitches' result; without it, all
// tableCount tables are switched on and the -var help is shown.
std::vector<bool> chooseVariables(const runOptions& options) {
    if (options.variables) {
        const std::vector<bool> switches = getPrintSwitches(*options.variables);
        std::cout << "Printing variables: \n";
        for (int i = 0; i < tableCount; ++i)
            if (switches[i]) std::cout << "\t" << printVariableNames[i] << "\n";
        return switches;
    }
    std::cout << "No -var flag specified. Assuming all output to be printed." << std::endl;
    printNodalHelp();
    return std::vector<bool>(tableCount, true);
}

// The tables of the selected switches, and tableCount streams per cable in the
// system's order pointing at them (null where a switch is off). The tables
// stay temporaries until the walk is done.
struct nodalTables {
    // Owns the open files; streams hold addresses inside these elements, so the vector must never
    // reallocate.
    std::vector<outputFile> files;
    // Cable-major: table i of cable k sits at k * tableCount + i, e.g. table 2 of the second cable
    // (k = 1) at tableCount + 2.
    std::vector<std::ostream*> streams;

    nodalTables(const std::string& folder, const mooringSystem& system, const std::vector<bool>& switches)
        : streams(system.cables().size() * tableCount, nullptr) {
        // At most one file is added per slot, so reserving streams.size() keeps emplace_back from
        // reallocating and the addresses taken below stay valid.
        files.reserve(streams.size());
        for (std::size_t k = 0; k < system.cables().size(); ++k) {
            const std::string prefix = folder + "/" + system.cables()[k]->outputName() + "_";
            for (int i = 0; i < tableCount; ++i) {
                if (!switches[i]) continue;
                // Named <folder>/<cable output name>_<variable>.dat.
                files.emplace_back(prefix + printVariableNames[i] + ".dat");
                streams[k * tableCount + i] = &files.back().stream();
            }
        }
    }
    // Commits in creation order; a walk that throws never reaches this, so no table is committed.
    void commit() {
        for (outputFile& f : files) f.commit();
    }
};

// Numbered VTK files of a cable beyond this run's outputs.
int earlierFiles(const std::string& vtkFolder, const std::string& cableName, int count) {
    // Matches <cable>.vtk.<digits> and counts the names whose number is count or more; e.g. with
    // count 5 and files .vtk.0 to .vtk.7 it finds 3 (5, 6 and 7).
    const std::string prefix = cableName + ".vtk.";
    int found = 0;
    std::error_code error;
    // The error_code overload gives no entries for a missing or unreadable folder, so the result
    // is 0 instead of an exception.
    for (const auto& entry : std::filesystem::directory_iterator(vtkFolder, error)) {
        const std::string name = entry.path().filename().string();
        // The name must be longer than the prefix, so a bare "<cable>.vtk." is skipped.
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
        const char* first = name.data() + prefix.size();
        const char* last = name.data() + name.size();
        unsigned long long index = 0;
        const auto [end, result] = std::from_chars(first, last, index);
        if (end != last) continue;  // not a numbered file, e.g. the .series file
        // An index too large for unsigned long long is still a numbered file, and it is certainly
        // at or above count.
        if (result == std::errc::result_out_of_range || index >= static_cast<unsigned long long>(count)) ++found;
    }
    return found;
}

// An earlier, longer run leaves numbered files that a reader of the folder
// would take for part of this series; they are named, not removed.
void reportEarlierFiles(const std::string& folder, const mooringSystem& system, int count) {
    // One warning per cable that has extra files; cables without any print nothing.
    for (const cable* c : system.cables()) {
        const int extra = earlierFiles(folder + "/VTK", c->outputName(), count);
        if (extra == 0) continue;
        std::cout << "WARNING: " << folder << "/VTK holds " << extra << " numbered files of cable " << c->outputName()
                  << " that are not from this run (index " << count << " or higher, left by an earlier run); "
                  << c->outputName() << ".vtk.series lists the " << count << " files of this run only." << std::endl;
    }
}

void printOptions(const std::vector<optionSpelling>& options) {
    for (const optionSpelling& o : options) {
        std::string names = o.name;
        // alias and value are C strings; an empty one adds nothing.
        if (*o.alias != '\0') names += std::string(", ") + o.alias;
        if (*o.value != '\0') names += std::string(" ") + o.value;
        // Pads to an 18-character column but always leaves at least two spaces, e.g. "-vtk" (4
        // characters) becomes 18 wide and a 20-character entry 22.
        names.resize(std::max<std::size_t>(names.size() + 2, 18), ' ');
        std::cout << "  " << names << o.meaning << "\n";
    }
}

}  // namespace

std::vector<bool> getPrintSwitches(const std::string& text) {
    std::vector<bool> switches(printVariableNames.size(), false);
    bool anySelected = false;
    // Each listed n from 1 to printedVariableCount sets slot n - 1, and other numbers are dropped;
    // e.g. (1,4,7) sets slots 0, 3 and 6, while (0,9) sets nothing.
    for (const int n : parseList<int>(text)) {
        if (n < 1 || n > printedVariableCount) continue;
        switches[n - 1] = true;
        anySelected = true;
    }
    // The last slot, the s-plot, is on exactly when some variable was chosen; (0,9) leaves it off
    // too.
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
    // The lines above are the layout's own; the commands it does not name follow in one line.
    std::string others;
    // Lists every table command except the three that the text above shows, joined by commas, each
    // with its value spelling when it has one.
    for (const optionSpelling& c : commandTable::spellings()) {
        const std::string name = c.name;
        if (name == "-vtk" || name == "-print" || name == "-clean") continue;
        others += (others.empty() ? "" : ", ") + name + (*c.value != '\0' ? std::string(" ") + c.value : "");
    }
    std::cout << "Other commands: " << others << " (kelvaPost.x --help describes them all)." << std::endl;
}

void printHelp() {
    std::cout << "kelvaPost " << KELVA_VERSION << ": the post-processor of a mooring-cable dynamics model.\n\n"
              << "Usage: kelvaPost.x <resultFolder> COMMAND... [OPTION...]\n\n"
              << "<resultFolder> is the folder a simulation run wrote; it must hold setup.txt (the stored case)\n"
              << "and time.dat (the stored times). Outputs go into folders inside it.\n\n"
              << "Commands (several may be given; they always run in this order):\n";
    // Taken from the command table, whose order is the order in which the commands run.
    printOptions(commandTable::spellings());
    std::cout << "\nOptions:\n";
    printOptions(runOptions::shaping());
    std::cout << "\nOutput times: without -times, -timeList or -dt every stored time is output. A time that is\n"
              << "not stored is taken from the nearest stored time, with a warning. A list whose first time is\n"
              << "negative is ignored, with a warning. -times wins over -timeList, and -timeList over -dt.\n\n"
              << "Variables for -var (any choice also writes the sPlot table of arc lengths):\n";
    for (int i = 1; i <= printedVariableCount; ++i) std::cout << "  " << i << "  " << printVariableNames[i - 1] << "\n";
    std::cout << "\nExamples:\n"
              << "  kelvaPost.x results -vtk\n"
              << "  kelvaPost.x . -vtk -times '(0,0.1,0.2,0.3,0.4,0.5)'\n"
              << "  kelvaPost.x results -p -var '(1,2,3,4,5,6,7)' -timeList aTimeListFile.txt\n"
              << "  kelvaPost.x results -vtk -print -dt 0.5\n"
              << "  kelvaPost.x results -range\n"
              << "  kelvaPost.x results -c\n"
              << "  kelvaPost.x results -check design.txt -fatigue -diameter 0.084 -strict\n\n"
              << "Exit codes: 0 done (warnings may have been printed), 1 a fatal error (the message names the\n"
              << "file, record or key), 2 nothing done because of an unknown option, 3 (with -check -strict)\n"
              << "everything written and a line failed the design check.\n";
    // Flushed here because the text ends in plain newlines rather than std::endl.
    std::cout.flush();
}

void kelva2VTK(folderContext& context) {
    const std::string& folder = context.folder();
    const timeKeeper& keeper = context.times();
    mooringSystem& system = context.newSystem();
    // Made before the time index file is opened, since that file lives in this folder.
    statisticsFiles::makeFolder(folder + "/VTK");
    outputFile timeIndexFile(folder + "/VTK/timeOfIndex.txt");
    std::ostream& timeIndex = timeIndexFile.stream();
    timeIndex << "time" << "\t" << "index" << "\n";
    // Pushed in walk order, so times[i] belongs to the i-th call; the series file names entry i as
    // file index i.
    std::vector<double> times;  // time of every output index, for the series files
    // walk calls the lambda once per output time and returns how many times it output; that count
    // also bounds the check for earlier files.
    const int count = keeper.walk(system, [&](double time, int index) {
        printVTKtimeIndex(timeIndex, time, index);
        printCables2VTK(folder, system, index);
        times.push_back(time);
    });
    // Committed only after the walk, so a walk that throws leaves no finished time index.
    timeIndexFile.commit();
    // Written after the walk because each series needs every time.
    for (cable* c : system.cables()) postProcessingFunctions::printVTKseries(folder, c->outputName(), times);
    reportEarlierFiles(folder, system, count);
    std::cout << "Printed " << count << " VTK files of all cables in folder " << folder << "/VTK" << std::endl;
}

void printVTKtimeIndex(std::ostream& out, double time, int index) { out << time << "\t" << index << "\n"; }

void printCables2VTK(const std::string& outputName, const mooringSystem& system, int index) {
    for (cable* c : system.cables()) postProcessingFunctions::printVTK(outputName, c, index);
}

void printNodal(folderContext& context) {
    const timeKeeper& keeper = context.times();
    mooringSystem& system = context.newSystem();
    // The variables are chosen before any file is opened, so the -var listing or help prints
    // first.
    const std::vector<bool> switches = chooseVariables(context.options());
    const std::string folder = context.folder() + "/processed";
    statisticsFiles::makeFolder(folder);
    // Opens only the switched-on tables; the slots of switches that are off stay null (not
    // written).
    nodalTables tables(folder, system, switches);
    outputFile outputTimes(folder + "/outputTime.dat");
    // The index is unused: each row carries its time, and outputTime.dat lists the times in order.
    const int count = keeper.walk(system, [&](double time, int) {
        outputTimes.stream() << time << "\n";
        // tableCount is the stride, so cable k receives the slice that starts at streams[k *
        // tableCount].
        printNodalCableValues(system, system.lib(), time, tableCount, tables.streams.data());
    });
    tables.commit();
    outputTimes.commit();
    std::cout << "Printed " << count << " outputfiles of all cables" << std::endl;
}

void printNodalCableValues(const mooringSystem& system, const numLib& basisSet, double time, int stride,
                           std::ostream* const* files) {
    // Cable k gets files + k * stride; e.g. with stride 8, the second cable's tables start at
    // files[8].
    for (std::size_t k = 0; k < system.cables().size(); ++k)
        system.cables()[k]->printNodal(time, files + k * stride, basisSet);
}

bool cleanOutput(folderContext& context) {
    // The output times are not used; a time flag without readable times has
    // stopped the run when the options were read.
    return context.newSystem().printCloseAndClean(context.folder());
}

// Must run inside a catch handler: the bare throw rethrows the exception being handled so that
// each catch below can sort it by type.
void reportEscapedError(const std::string& doing) {
    std::string what;
    try {
        throw;
    } catch (const fatalFailure& failure) {
        // A fatalFailure's text is passed on as it stands.
        printer::fatalMessage(failure.what());
    } catch (const std::bad_alloc&) {
        what = "it ran out of memory";
    } catch (const std::exception& e) {
        what = std::string("an unexpected error: ") + e.what();
    } catch (...) {
        what = "an unexpected error";
    }
    // Other exceptions are reported with the action that was under way, e.g. "kelvaPost stopped
    // while writing the record of the run: it ran out of memory."
    printer::fatalMessage("FATAL ERROR: kelvaPost stopped while " + doing + ": " + what + ".");
}

}  // namespace kelva
