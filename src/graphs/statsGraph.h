// The short-term statistics graph of one cable as a self-contained SVG
// picture: along the line the band of the mean plus and minus one standard
// deviation, the maximum over the output times and the most probable maximum
// of the target duration, with the graphs' shared axes, colours and legend.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "graphs/arcLengthAxis.h"
#include "graphs/plotAxis.h"
#include "statistics/shortTermStatistics.h"

namespace kelva {

class statsGraph {
public:
    explicit statsGraph(const shortTermStatistics& stats);

    std::string svg() const;
    // Writes svg() to path; a file that cannot be written ends the run with a message naming it.
    void write(const std::string& path) const;

private:
    using figure = double (*)(const shortTermStatistics::result&);

    void header(std::ostream& out) const;
    void grid(std::ostream& out) const;
    void axes(std::ostream& out) const;
    void band(std::ostream& out) const;
    // A line through the finite values of one figure, broken where it is NaN.
    void line(std::ostream& out, const std::string& id, const char* colour, const char* dash, figure value) const;
    void legend(std::ostream& out) const;
    double y(double tension) const;

    const shortTermStatistics& m_stats;
    std::vector<shortTermStatistics::result> m_results;  // each at() goes through the reversals again
    const char* m_unitName = "N";
    double m_perNewton = 1.0;
    arcLengthAxis m_s;
    plotAxis m_tension;
};

}  // namespace kelva
