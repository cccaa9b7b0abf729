/*
 * Turns the -tn, -diameter, -area and -eqFrequency arguments into three maps keyed by cable name,
 * where the empty key stands for every cable. read fills the maps and refuses a duplicate key or a
 * cable given both sizes. It then calls checkDesigns, which runs lookUp for each name in the maps,
 * so a curve and size that give no finite damage divisor stop the run at once. Later, checkCables
 * or forCables matches the keys against a case's cable names, and designOf resolves one cable
 * through lookUp.
 */
#include "options/fatigueOptions.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <numbers>
#include <set>
#include <sstream>

#include "input/printer.h"
#include "options/argumentList.h"
#include "options/numberText.h"

namespace kelva {

namespace {

struct target {
    std::string cable;  // empty for every cable
    std::string value;
};

// "cable2=0.005" names cable2; a value without "=" is for every cable.
target split(const std::string& flag, const std::string& text) {
    // Only the first '=' splits: "a=b=c" gives cable "a" and value "b=c", while "=0.005" has an
    // empty cable name and ends the run.
    const std::size_t at = text.find('=');
    if (at == std::string::npos) return {"", text};
    if (at == 0) printer::fatalMessage("FATAL ERROR: The flag " + flag + " has no cable name before '=' in " + text);
    return {text.substr(0, at), text.substr(at + 1)};
}

// Formats with the stream's default precision of six significant digits, which is enough for a
// message.
std::string number(double x) {
    std::ostringstream out;
    out << x;
    return out.str();
}

std::string whom(const std::string& cable) { return cable.empty() ? "every cable" : "cable " + cable; }

template <class T>
void store(std::map<std::string, T>& values, const std::string& flag, const target& t, const T& value) {
    // emplace leaves the map unchanged when the key already exists, so a second value for the same
    // cable, or a second value for every cable, ends the run.
    if (!values.emplace(t.cable, value).second)
        printer::fatalMessage("FATAL ERROR: The flag " + flag + " is given twice for " + whom(t.cable) + ".");
}

std::string curveNames() {
    std::string names;
    for (const tnCurve& c : tnCurve::named()) names += (names.empty() ? "" : ", ") + c.name();
    return names;
}

void readSizes(const argumentList& args, const std::string& flag, std::map<std::string, double>& values) {
    for (const std::string& text : args.values(flag)) {
        const target t = split(flag, text);
        // Only -area is read in m^2; any other flag passed through here is labelled in m.
        store(values, flag, t, numberText::positive(flag, t.value, flag == "-area" ? "m^2" : "m"));
    }
}

}  // namespace

fatigueOptions fatigueOptions::read(const argumentList& args) {
    fatigueOptions o;
    for (const std::string& text : args.values("-tn")) {
        const target t = split("-tn", text);
        const std::optional<tnCurve> curve = tnCurve::parse(t.value);
        if (!curve)
            printer::fatalMessage("FATAL ERROR: The flag -tn expects a curve name (" + curveNames() +
                                  "), a pair (aD,m) of positive numbers or meanload(aD,m,b,MBS) with b a number; found: " + t.value);
        store(o.m_curves, "-tn", t, *curve);
    }
    readSizes(args, "-diameter", o.m_diameters);
    readSizes(args, "-area", o.m_areas);
    // Only the same key conflicts: -diameter 0.1 together with -area cable2=0.005 is allowed, and
    // lookUp settles which size each cable takes.
    for (const auto& entry : o.m_diameters)
        if (o.m_areas.count(entry.first))
            printer::fatalMessage("FATAL ERROR: The flags -diameter and -area are both given for " +
                                  whom(entry.first) + "; give one of them.");
    if (const auto frequency = args.value("-eqFrequency"))
        o.m_eqFrequency = numberText::positive("-eqFrequency", *frequency, "Hz");
    // Runs only after every map is filled, since lookUp combines all of them.
    o.checkDesigns();
    return o;
}

void fatigueOptions::requireArea() const {
    if (m_diameters.empty() && m_areas.empty())
        printer::fatalMessage("FATAL ERROR: -fatigue needs the nominal area: give -diameter <m> (chain) or -area "
                              "<m^2>.");
}

void fatigueOptions::announce() const {
    // When a curve is given for every cable, no cable falls back to the standard curve, so there
    // is nothing to announce.
    if (m_curves.count("")) return;
    std::cout << (m_curves.empty() ? "No -tn flag specified. Assuming the T-N curve "
                                   : "No -tn flag for every cable. Assuming the T-N curve ")
              << tnCurve::standard().describe()
              << (m_curves.empty() ? " for every cable." : " for the cables without their own -tn.") << std::endl;
}

fatigueOptions fatigueOptions::forCables(const std::vector<std::string>& names, std::ostream& say) const {
    // Works on a copy, so this object stays unchanged.
    fatigueOptions kept = *this;
    auto prune = [&](const std::string& flag, auto& values) {
        for (auto entry = values.begin(); entry != values.end();) {
            if (entry->first.empty() || std::find(names.begin(), names.end(), entry->first) != names.end()) {
                ++entry;
                continue;
            }
            say << "The flag " << flag << " names cable " << entry->first
                << ", which this case does not have; the case goes without it." << std::endl;
            // erase returns the next entry, which keeps the loop valid while it removes entries.
            entry = values.erase(entry);
        }
    };
    prune("-tn", kept.m_curves);
    prune("-diameter", kept.m_diameters);
    prune("-area", kept.m_areas);
    return kept;
}

// Unlike forCables, this ends the run on a cable name that is not in the list instead of dropping
// it.
void fatigueOptions::checkCables(const std::vector<std::string>& names) const {
    auto check = [&](const std::string& flag, const auto& values) {
        for (const auto& entry : values) {
            if (entry.first.empty()) continue;
            bool known = false;
            for (const std::string& n : names) known = known || n == entry.first;
            if (!known)
                printer::fatalMessage("FATAL ERROR: The flag " + flag + " names cable " + entry.first +
                                      ", which the case does not have.");
        }
    };
    check("-tn", m_curves);
    check("-diameter", m_diameters);
    check("-area", m_areas);
}

std::optional<fatigueDesign> fatigueOptions::lookUp(const std::string& cableName) const {
    fatigueDesign d;
    auto curve = m_curves.find(cableName);
    // A cable without its own curve falls back to the common one; with neither, d.curve keeps
    // fatigueDesign's default.
    if (curve == m_curves.end()) curve = m_curves.find("");
    if (curve != m_curves.end()) d.curve = curve->second;
    const auto diameter = m_diameters.find(cableName);
    const auto area = m_areas.find(cableName);
    // The cable's own size wins over the size for every cable, whichever of the two it is.
    if (area != m_areas.end()) {
        d.area = area->second;
    } else if (diameter != m_diameters.end()) {
        d.diameter = diameter->second;
    } else if (const auto a = m_areas.find(""); a != m_areas.end()) {
        d.area = a->second;
    } else if (const auto dd = m_diameters.find(""); dd != m_diameters.end()) {
        d.diameter = dd->second;
    } else {
        return std::nullopt;
    }
    // A chain link has two legs of the nominal diameter.
    if (d.diameter > 0.0) d.area = 2.0 * std::numbers::pi * d.diameter * d.diameter / 4.0;
    return d;
}

std::string fatigueOptions::sizeFlag(const fatigueDesign& design) {
    return design.diameter > 0.0 ? "-diameter" : "-area";
}

void fatigueOptions::checkDesigns() const {
    // Every cable takes the design of one of these names: its own where an option names it, else the common one.
    std::set<std::string> names = {""};
    for (const auto& entry : m_curves) names.insert(entry.first);
    for (const auto& entry : m_diameters) names.insert(entry.first);
    for (const auto& entry : m_areas) names.insert(entry.first);
    // A name that has only a curve still picks up the common size, so each curve is checked
    // against the size its cable would take; a name with no size anywhere is skipped here and left
    // to designOf.
    for (const std::string& name : names) {
        const std::optional<fatigueDesign> d = lookUp(name);
        if (!d) continue;
        // A diameter whose square overflows or vanishes as a double gives no area at all.
        if (!std::isfinite(d->area) || d->area <= 0.0)
            printer::fatalMessage("FATAL ERROR: The flag " + sizeFlag(*d) + " gives " + whom(name) + " an area of " +
                                  number(d->area) + " m^2; give a size whose area is a finite number above 0.");
        const double divisor = fatigueStatistics::damageDivisor(*d);
        if (!std::isfinite(divisor) || divisor <= 0.0)
            printer::fatalMessage("FATAL ERROR: The flags -tn and " + sizeFlag(*d) + " give " + whom(name) +
                                  " aD (area in mm^2)^m = " + number(divisor) +
                                  ", so no damage would be a finite number; give a curve and size that fit.");
    }
}

fatigueDesign fatigueOptions::designOf(const std::string& cableName) const {
    const std::optional<fatigueDesign> d = lookUp(cableName);
    // Unlike lookUp, a missing area is fatal here, so a caller always receives a design that has
    // an area.
    if (!d)
        printer::fatalMessage("FATAL ERROR: -fatigue needs the nominal area of cable " + cableName +
                              ": give -diameter or -area for every cable, or -diameter " + cableName +
                              "=<m> or -area " + cableName + "=<m^2>.");
    return *d;
}

}  // namespace kelva
