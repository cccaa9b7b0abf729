/*
 * Builds a runOptions from argv. parse joins the command spellings with the shaping options, lets
 * argumentList walk the command line once, and then hands the arguments to the reader of each
 * option group in turn. A help request returns before any value is checked; otherwise every bad
 * value ends the run. The commands found and their values are kept for asks and valueOf.
 */
#include "options/runOptions.h"

#include <algorithm>
#include <climits>

#include "input/printer.h"
#include "options/argumentList.h"
#include "options/numberText.h"

namespace kelva {

namespace {

// 16 and 1024 pass; 17 is odd, 8 is too short and 4294967296 is above int's range, so each of
// these is refused.
int segmentLength(const std::string& text) {
    const std::optional<long long> n = numberText::whole(text);
    if (!n || *n < 16 || *n % 2 != 0 || *n > INT_MAX)
        numberText::refuse("-segment", "an even whole number of at least 16", text);
    return static_cast<int>(*n);
}

}  // namespace

const std::vector<optionSpelling>& runOptions::shaping() {
    // A function-local static is built once, on the first call, so the returned reference stays
    // valid and is shared by every call; entries without a fifth value have repeats false, so
    // argumentList records a repeat of them for requireValues.
    static const std::vector<optionSpelling> options = {
        // The layout's own options keep their first value when repeated, as they always have.
        {"-times", "", "LIST", "output at exactly these times, e.g. '(0,0.1,0.2)'", true},
        {"-timeList", "", "FILE", "output at the times listed in FILE", true},
        {"-dt", "", "STEP", "output every STEP seconds from the first stored time", true},
        {"-var", "", "LIST", "variables printed by -print, e.g. '(1,4,7)'", true},
        {"-tn", "", "CURVE", "T-N curve of -fatigue: a name, '(aD,m)' or 'meanload(aD,m,b,MBS)'; '<cable>=CURVE' for one cable", true},
        {"-diameter", "", "D", "nominal chain diameter in m for -fatigue; '<cable>=D' for one cable", true},
        {"-area", "", "A", "nominal area in m^2 for -fatigue; '<cable>=A' for one cable", true},
        {"-eqFrequency", "", "F", "frequency in Hz of the damage-equivalent load's cycles (default 1)"},
        {"-duration", "", "SECONDS", "target duration in s of the -stats and -check extreme estimates (default 10800)"},
        {"-fit", "", "MODEL", "extremes of -stats and -check: weibull (default), weibull3 or gpd"},
        {"-threshold", "", "F", "-fit gpd: threshold at the maxima's mean + F standard deviations (default 1.4)"},
        {"-confidence", "", "C", "-stats: C-level bootstrap interval of the MPM (0 < C < 1) at each line's ends and governing point"},
        {"-bootstrap", "", "B", "resamples of -confidence's bootstrap, at least 100 (default 1000)"},
        {"-strict", "", "", "-check: end with exit code 3 when a line fails the design check"},
        {"-segment", "", "SAMPLES", "Welch segment length of -spectral: even, at least 16 (default: a power of two near a quarter of the output times)"},
        {"-split", "", "HZ", "-spectral: frequency in Hz between the low- and wave-frequency standard deviations"},
        {"-j", "", "N", "-campaign: run N cases at once (default: the number of cores)"},
        {"-case", "", "K", "-campaign: compute only case K (0-based line order), e.g. in a Slurm array task"},
        {"-merge", "", "", "-campaign: only merge the cases' partial results"},
        {"-force", "", "", "-campaign: run every case again, even with up-to-date partial results"},
        {"--version", "", "", "print the version and do nothing else"},
        {"--help", "-h", "", "print this help and do nothing else"},
    };
    return options;
}

runOptions runOptions::parse(int argc, char** argv, const std::vector<optionSpelling>& commands) {
    std::vector<optionSpelling> known = commands;
    // shaping() returns the same vector both times, so the begin and end iterators form one range;
    // commands come first, so spelledAs matches a command before a shaping option spelled the same
    // way.
    known.insert(known.end(), shaping().begin(), shaping().end());
    const argumentList args(argc, argv, known);
    runOptions o;
    o.target = args.target();
    o.unknown = args.unknown();
    o.arguments = args.arguments();
    o.help = args.helpAsked();
    // The help is what was asked for, whatever else the line holds.
    if (o.help) return o;
    // Called only after the help test, so an option missing its value still lets --help print.
    args.requireValues();
    // Walks the commands list, so o.commands follows that list's order, not the order on the
    // command line.
    for (const optionSpelling& c : commands) {
        if (!args.has(c.name)) continue;
        o.commands.emplace_back(c.name);
        // A flag command has no value and is stored with "".
        const std::string value = args.value(c.name).value_or("");
        // An empty argument (a shell variable left unset) names no file at all.
        if (*c.value != '\0' && value.empty())
            numberText::refuse(c.name, std::string("a ") + c.value + " after it", "an empty argument ('')");
        o.m_commandValues.emplace_back(c.name, value);
    }
    // Each reader takes the same argument list and ends the run on a bad value among its own
    // options.
    o.times = timeSelection::read(args);
    o.variables = args.value("-var");
    o.fatigue = fatigueOptions::read(args);
    if (const auto d = args.value("-duration")) o.duration = numberText::positive("-duration", *d, "s");
    o.extremes = fitOptions::read(args);
    if (const auto s = args.value("-segment")) o.segment = segmentLength(*s);
    if (const auto f = args.value("-split")) o.split = numberText::positive("-split", *f, "Hz");
    if (const auto j = args.value("-j")) o.jobs = numberText::wholeFrom("-j", *j, 1);
    if (const auto k = args.value("-case")) o.caseIndex = numberText::wholeFrom("-case", *k, 0);
    o.strict = args.has("-strict");
    o.merge = args.has("-merge");
    // An interval asked for where no MPM is worked out would silently be missing.
    if (o.extremes.confidence && !o.asks("-stats") && !o.asks("-check") && !o.asks("-campaign") && !o.merge &&
        !o.caseIndex)
        printer::fatalMessage("FATAL ERROR: -confidence gives intervals of the MPM of -stats, -check or a campaign; "
                              "add one of them. Exiting kelvaPost.x");
    o.force = args.has("-force");
    return o;
}

// A linear search over the commands that were found.
bool runOptions::asks(const std::string& command) const {
    return std::find(commands.begin(), commands.end(), command) != commands.end();
}

// A command that was not asked for and a flag command both give "".
std::string runOptions::valueOf(const std::string& command) const {
    for (const auto& [name, value] : m_commandValues)
        if (name == command) return value;
    return "";
}

}  // namespace kelva
