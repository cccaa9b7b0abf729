// The options of the -fatigue command: the T-N curve (-tn), the nominal area
// (-diameter or -area) and the frequency of the damage-equivalent load
// (-eqFrequency). Each of -tn, -diameter and -area may be given once for
// every cable and again, as <cable>=<value>, for single cables, which then
// take their own value: -tn wire-spiral -tn cable2=(1e12,5) -diameter 0.1
// -area cable2=0.005. Every value is checked when the options are read, so
// a bad one stops the run before any command writes a file.
#pragma once

#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "statistics/fatigueStatistics.h"

namespace kelva {

class argumentList;

class fatigueOptions {
public:
    // Reads and checks the options; a bad value, an option repeated for the
    // same cable, or both -diameter and -area for the same cable end the run
    // with a message naming the option (exit code 1).
    static fatigueOptions read(const argumentList& args);
    // For a command that counts fatigue: ends the run when no area is given at all.
    void requireArea() const;
    // Says in one line which curve the cables without their own -tn take.
    void announce() const;

    // Ends the run, naming the option, when an option names a cable that is
    // not among these output names.
    void checkCables(const std::vector<std::string>& names) const;
    // For a case of a campaign, which need not hold every cable: the options
    // without those for cables not among these names, each left out said in
    // one line ("The flag -tn names cable cable2, which this case does not
    // have; ...").
    fatigueOptions forCables(const std::vector<std::string>& names, std::ostream& say) const;
    // Curve and area of the cable with this output name; ends the run when it has no area.
    fatigueDesign designOf(const std::string& cableName) const;
    double eqFrequency() const { return m_eqFrequency; }
    // The values as given, by cable name ("" for every cable).
    const std::map<std::string, tnCurve>& curves() const { return m_curves; }
    const std::map<std::string, double>& diameters() const { return m_diameters; }
    const std::map<std::string, double>& areas() const { return m_areas; }
    // "-diameter" or "-area": the option that gave a design its area, for messages.
    static std::string sizeFlag(const fatigueDesign& design);

private:
    // The curve and area a cable with this output name takes; nothing without an area.
    std::optional<fatigueDesign> lookUp(const std::string& cableName) const;
    // Ends the run, naming the options, when some cable would take an area or
    // a curve whose damage divisor is not a finite number above 0.
    void checkDesigns() const;

    // Values by cable name; the empty name holds the value for every cable.
    std::map<std::string, tnCurve> m_curves;
    std::map<std::string, double> m_diameters;
    std::map<std::string, double> m_areas;
    double m_eqFrequency = 1.0;
};

}  // namespace kelva
