#include "options/runOptions.h"

#include <algorithm>
#include <climits>

#include "options/argumentList.h"
#include "options/numberText.h"

namespace kelva {

namespace {

int segmentLength(const std::string& text) {
    const std::optional<long long> n = numberText::whole(text);
    if (!n || *n < 16 || *n % 2 != 0 || *n > INT_MAX)
        numberText::refuse("-segment", "an even whole number of at least 16", text);
    return static_cast<int>(*n);
}

}  // namespace

const std::vector<optionSpelling>& runOptions::shaping() {
    static const std::vector<optionSpelling> options = {
        {"-times", "", "LIST", "output at exactly these times, e.g. '(0,0.1,0.2)'"},
        {"-timeList", "", "FILE", "output at the times listed in FILE"},
        {"-dt", "", "STEP", "output every STEP seconds from the first stored time"},
        {"-var", "", "LIST", "variables printed by -print, e.g. '(1,4,7)'"},
        {"-tn", "", "CURVE", "T-N curve of -fatigue: a name, '(aD,m)' or 'meanload(aD,m,b,MBS)'; '<cable>=CURVE' for one cable"},
        {"-diameter", "", "D", "nominal chain diameter in m for -fatigue; '<cable>=D' for one cable"},
        {"-area", "", "A", "nominal area in m^2 for -fatigue; '<cable>=A' for one cable"},
        {"-eqFrequency", "", "F", "frequency in Hz of the damage-equivalent load's cycles (default 1)"},
        {"-duration", "", "SECONDS", "target duration in s of the -stats and -check extreme estimates (default 10800)"},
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
    known.insert(known.end(), shaping().begin(), shaping().end());
    const argumentList args(argc, argv, known);
    runOptions o;
    o.target = args.target();
    o.unknown = args.unknown();
    o.arguments = args.arguments();
    o.help = args.helpAsked();
    // The help is what was asked for, whatever else the line holds.
    if (o.help) return o;
    args.requireValues();
    for (const optionSpelling& c : commands) {
        if (!args.has(c.name)) continue;
        o.commands.emplace_back(c.name);
        o.m_commandValues.emplace_back(c.name, args.value(c.name).value_or(""));
    }
    o.times = timeSelection::read(args);
    o.variables = args.value("-var");
    o.fatigue = fatigueOptions::read(args);
    if (const auto d = args.value("-duration")) o.duration = numberText::positive("-duration", *d, "s");
    if (const auto s = args.value("-segment")) o.segment = segmentLength(*s);
    if (const auto f = args.value("-split")) o.split = numberText::positive("-split", *f, "Hz");
    if (const auto j = args.value("-j")) o.jobs = numberText::wholeFrom("-j", *j, 1);
    if (const auto k = args.value("-case")) o.caseIndex = numberText::wholeFrom("-case", *k, 0);
    o.strict = args.has("-strict");
    o.merge = args.has("-merge");
    o.force = args.has("-force");
    return o;
}

bool runOptions::asks(const std::string& command) const {
    return std::find(commands.begin(), commands.end(), command) != commands.end();
}

std::string runOptions::valueOf(const std::string& command) const {
    for (const auto& [name, value] : m_commandValues)
        if (name == command) return value;
    return "";
}

}  // namespace kelva
