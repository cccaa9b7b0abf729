// The spectrum graph of one cable as a self-contained SVG picture for
// reports: the Welch density of the tension at the start and at the far end
// of the cable against frequency, both axes logarithmic, with the split
// frequency marked when one is given. Bins without density (a constant
// series) have no place on a logarithmic axis and break the line; a cable
// without spectra says why in the picture.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "graphs/logAxis.h"

namespace kelva {

class densityStatistics;

class psdGraph {
public:
    explicit psdGraph(const densityStatistics& spectra);

    std::string svg() const;
    // Writes svg() to path; a file that cannot be written ends the run with a message naming it.
    void write(const std::string& path) const;

private:
    void header(std::ostream& out) const;
    void grid(std::ostream& out) const;
    void axes(std::ostream& out) const;
    // dashes: the line's stroke-dasharray, or null for a solid line.
    void densityLine(std::ostream& out, const char* id, const std::vector<double>& g, const char* colour,
                     double width, const char* dashes) const;
    void splitMarker(std::ostream& out) const;
    void legend(std::ostream& out) const;
    double x(double f) const;
    double y(double g) const;

    const densityStatistics& m_spectra;
    std::vector<double> m_start;  // G_j at the start, j = 1 ... L/2; empty without a spectrum
    std::vector<double> m_end;
    logAxis m_f;
    logAxis m_g;
};

}  // namespace kelva
