// The probability plot of a cable's fit at its governing point (its largest
// MPM), as a self-contained SVG picture: the values the model was fitted to
// (peaks, maxima or excesses, drawn as the maxima in N they stand for) at
// their plotting positions, exceedance 1 - i/(n + 1) on a log axis, and the
// fitted distribution's exceedance 1 - F through them, so an engineer sees
// at a glance whether the fit follows the tail.
#pragma once

#include <string>
#include <vector>

#include "graphs/logAxis.h"
#include "graphs/plotAxis.h"
#include "statistics/shortTermStatistics.h"

namespace kelva {

class fitGraph {
public:
    explicit fitGraph(const shortTermStatistics& stats);

    std::string svg() const;
    // Writes svg() to path; a file that cannot be written ends the run with a message naming it.
    void write(const std::string& path) const;

private:
    void header(std::ostream& out) const;
    void grid(std::ostream& out) const;
    void axes(std::ostream& out) const;
    void points(std::ostream& out) const;
    void fittedLine(std::ostream& out) const;
    void legend(std::ostream& out) const;
    double x(double tension) const;
    double y(double exceedance) const;

    const shortTermStatistics& m_stats;
    int m_point = -1;  // the governing point; -1 without a fit anywhere
    extremeEstimate m_fit;
    std::vector<double> m_values;  // ascending, in N as the maxima they stand for
    plotAxis m_tension;
    logAxis m_exceedance;
};

}  // namespace kelva
