// The damage graph of one cable as a self-contained SVG picture for reports:
// Miner damage at every point on a logarithmic axis against arc length, the
// point of highest damage marked, and its fatigue life in the title. Points
// without damage have no place on a logarithmic axis and break the line.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "graphs/arcLengthAxis.h"
#include "graphs/logAxis.h"

namespace kelva {

class fatigueStatistics;

class fatigueGraph {
public:
    explicit fatigueGraph(const fatigueStatistics& fatigue);

    std::string svg() const;
    // Writes svg() to path; a file that cannot be written ends the run with a message naming it.
    void write(const std::string& path) const;

private:
    void header(std::ostream& out) const;
    void grid(std::ostream& out) const;
    void axes(std::ostream& out) const;
    void damageLine(std::ostream& out) const;
    void highestMarker(std::ostream& out) const;
    void legend(std::ostream& out) const;
    double y(double damage) const;

    const fatigueStatistics& m_fatigue;
    std::vector<double> m_damage;  // per point; NaN without values
    int m_highest = -1;            // point of highest damage; -1 when no point has damage
    arcLengthAxis m_s;
    logAxis m_scale;
};

}  // namespace kelva
