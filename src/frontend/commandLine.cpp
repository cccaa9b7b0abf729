/*
 * Lists the options kelvaPost.x knows and reads flags and their values from argv. optionNamed
 * matches an argument against each option's name or alias. eachOptionArgument walks the arguments
 * with it and steps over the argument after any value-taking option, so a value such as a list is
 * never mistaken for an option. unknownOptions and helpAsked both use that walk, from different
 * start positions. findFlagValue and findFlagValues search for one flag directly and report a flag
 * left without a value through missingValue.
 */
#include "frontend/commandLine.h"

#include <string_view>

#include "input/printer.h"
#include "input/reader.h"

namespace kelva {

namespace {

const commandOption* optionNamed(std::string_view argument) {
    for (const commandOption& o : knownOptions())
        if (argument == o.name || (*o.alias != '\0' && argument == o.alias)) return &o;
    return nullptr;
}

// Walks the arguments from `first` on, skipping the value of every value flag,
// and hands each option-position argument to `visit`.
template <class Visit>
void eachOptionArgument(int argc, char** argv, int first, Visit visit) {
    for (int i = first; i < argc; ++i) {
        const commandOption* o = optionNamed(argv[i]);
        visit(argv[i], o);
        // For example "-dt 0.5 -vtk" visits -dt, skips 0.5 and visits -vtk; a value flag given
        // last just ends the loop.
        if (o != nullptr && *o->value != '\0') ++i;
    }
}

void missingValue(const std::string& flag) {
    printer::fatalMessage("FATAL ERROR: The flag " + flag + " expects a value after it.");
}

}  // namespace

const std::vector<commandOption>& knownOptions() {
    // Built on the first call and kept for the rest of the run, so optionNamed can return pointers
    // into it.
    static const std::vector<commandOption> options = {
        {"-vtk", "", "", "write a VTK polyline file per cable and output time into <resultFolder>/VTK", true},
        {"-xdmf", "", "", "write every cable and field at every output time into <resultFolder>/VTK/cables.xmf and .h5",
         true},
        {"-print", "-p", "", "write tables of nodal values per cable into <resultFolder>/processed", true},
        {"-clean", "-c", "", "repair a results folder after a crashed and restarted run", true},
        {"-range", "-r", "",
         "write tension and strain envelopes (tables and SVG graphs) into <resultFolder>/processed", true},
        {"-fatigue", "-f", "",
         "write rainflow-counted fatigue damage, life and damage-equivalent loads into <resultFolder>/processed",
         true},
        {"-campaign", "", "",
         "the first argument is a campaign file: run -range and/or -fatigue on every case and merge them", true},
        {"-times", "", "LIST", "output at exactly these times, e.g. '(0,0.1,0.2)'", false},
        {"-timeList", "", "FILE", "output at the times listed in FILE", false},
        {"-dt", "", "STEP", "output every STEP seconds from the first stored time", false},
        {"-var", "", "LIST", "variables printed by -print, e.g. '(1,4,7)'", false},
        {"-tn", "", "CURVE", "T-N curve of -fatigue: a name or '(aD,m)'; '<cable>=CURVE' for one cable", false},
        {"-diameter", "", "D", "nominal chain diameter in m for -fatigue; '<cable>=D' for one cable", false},
        {"-area", "", "A", "nominal area in m^2 for -fatigue; '<cable>=A' for one cable", false},
        {"-eqFrequency", "", "F", "frequency in Hz of the damage-equivalent load's cycles (default 1)", false},
        {"-j", "", "N", "-campaign: run N cases at once (default: the number of cores)", false},
        {"-case", "", "K", "-campaign: compute only case K (0-based line order), e.g. in a Slurm array task", false},
        {"-merge", "", "", "-campaign: only merge the cases' partial results", false},
        {"-force", "", "", "-campaign: run every case again, even with up-to-date partial results", false},
        {"--version", "", "", "print the version and do nothing else", false},
        {"--help", "-h", "", "print this help and do nothing else", false},
    };
    return options;
}

std::vector<std::string> unknownOptions(int argc, char** argv) {
    std::vector<std::string> unknown;
    // Starting at 2 skips the program name and the folder argument; for example "out -dt 0.5 -foo"
    // reports only -foo.
    eachOptionArgument(argc, argv, 2, [&](const char* argument, const commandOption* o) {
        if (o == nullptr) unknown.emplace_back(argument);
    });
    return unknown;
}

bool helpAsked(int argc, char** argv) {
    bool asked = false;
    eachOptionArgument(argc, argv, 1, [&](const char*, const commandOption* o) {
        // -h resolves to the same entry as --help, so matching the name catches both; starting at
        // 1 lets --help stand where the folder would.
        if (o != nullptr && std::string_view(o->name) == "--help") asked = true;
    });
    return asked;
}

bool findFlagValue(const std::string& flag, int argc, char** argv, std::string& value) {
    int index = argc;
    if (!reader::findFlag(flag, argc, argv, index)) return false;
    // index + 1 >= argc means the flag was the last argument, with nothing after it to read.
    if (index + 1 >= argc) missingValue(flag);
    // Reading argv[index + 1] relies on missingValue not returning when the value is absent.
    value = argv[index + 1];
    return true;
}

std::vector<std::string> findFlagValues(const std::string& flag, int argc, char** argv) {
    std::vector<std::string> values;
    // Only the exact spelling matches, not an alias. The value is consumed with ++i, so "-tn A -tn
    // B" gives {A, B} and "-tn -tn X" gives {-tn}.
    for (int i = 0; i < argc; ++i) {
        if (flag != argv[i]) continue;
        if (i + 1 >= argc) missingValue(flag);
        values.emplace_back(argv[++i]);
    }
    return values;
}

}  // namespace kelva
