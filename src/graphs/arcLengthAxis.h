// The horizontal axis of every graph along a cable: arc length over the
// points with about eight round ticks, each with a grid line, a tick mark and
// a label, and the axis title under them.
#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "graphs/plotAxis.h"

namespace kelva {

class arcLengthAxis {
public:
    // Over [0, 1] when there are no points.
    explicit arcLengthAxis(const std::vector<double>& s);

    const plotAxis& ticks() const { return m_axis; }
    // Where arc length s lies across the plot area.
    double x(double s) const;
    // The grid lines and the tick marks are written into the caller's stroked group.
    void gridLines(std::ostream& out) const;
    void tickMarks(std::ostream& out) const;
    void labels(std::ostream& out, const std::string& style) const;
    static void title(std::ostream& out);

    // A graph of one value along the line: the grid of both axes, then the
    // frame, tick marks, labels and titles, the value's ticks drawn at y(tick).
    void valueGrid(std::ostream& out, const plotAxis& value, const std::function<double(double)>& y) const;
    void valueAxes(std::ostream& out, const plotAxis& value, const std::function<double(double)>& y,
                   const std::string& valueTitle) const;

private:
    plotAxis m_axis;
};

}  // namespace kelva
