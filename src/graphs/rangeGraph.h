// The range graph of one cable as a self-contained SVG picture for reports:
// the band between the minimum and the maximum tension over the output times
// and the mean tension, against arc length, with ticked and gridded axes in
// physical units, a legend, and the cable name, the time span and the largest
// tension with its place and time in the title. Written as text, so no
// plotting library is needed to make it.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "graphs/arcLengthAxis.h"
#include "graphs/plotAxis.h"

namespace kelva {

class rangeStatistics;

class rangeGraph {
public:
    explicit rangeGraph(const rangeStatistics& range);

    std::string svg() const;
    // Writes svg() to path; a file that cannot be written ends the run with a message naming it.
    void write(const std::string& path) const;

private:
    struct unit {
        const char* name;
        double perNewton;
    };
    struct run {  // consecutive points with values
        int first;
        int last;
    };

    void header(std::ostream& out) const;
    void grid(std::ostream& out) const;
    void axes(std::ostream& out) const;
    void band(std::ostream& out) const;
    void meanLine(std::ostream& out) const;
    void maximumMarker(std::ostream& out) const;
    void legend(std::ostream& out) const;
    std::vector<run> runs() const;
    int maximumPoint() const;
    double y(double tension) const;

    const rangeStatistics& m_range;
    unit m_unit;
    arcLengthAxis m_s;
    plotAxis m_tension;
};

}  // namespace kelva
