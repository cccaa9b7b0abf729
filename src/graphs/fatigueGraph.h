// The damage graph of one cable as a self-contained SVG picture for reports:
// Miner damage at every point on a logarithmic axis against arc length, the
// point of highest damage marked, and its fatigue life in the title. Points
// without damage have no place on a logarithmic axis and break the line.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "graphs/plotAxis.h"

namespace kelva {

class fatigueStatistics;

class fatigueGraph {
public:
    // The limits of a logarithmic axis, each 1, 2 or 5 times a power of ten.
    struct logScale {
        double low = 0.1;
        double high = 1.0;
    };
    // The closest such limits around the positive values [smallest, largest],
    // reaching at most maxDecades below the top; from 0.1 to 1 when there is
    // nothing to show.
    static logScale logAxis(double smallest, double largest, int maxDecades);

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
    double x(double s) const;
    double y(double damage) const;

    const fatigueStatistics& m_fatigue;
    std::vector<double> m_damage;  // per point; NaN without values
    int m_highest = -1;            // point of highest damage; -1 when no point has damage
    plotAxis m_s;
    logScale m_scale;
    std::vector<double> m_labelled;  // values with a tick and a label, upwards
};

}  // namespace kelva
