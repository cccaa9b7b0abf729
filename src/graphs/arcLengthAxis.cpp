/*
 * Places arc length across the plot area and writes the SVG of that horizontal axis. The
 * constructor fixes a rounded axis once, from the smallest and largest arc length. Each writer
 * then puts every tick where x() maps it. valueGrid and valueAxes pair this axis with a caller's
 * value axis, whose ticks the caller's y function turns into heights.
 */
#include "graphs/arcLengthAxis.h"

#include <algorithm>

#include "graphs/graphPalette.h"
#include "graphs/svgWriter.h"

namespace kelva {

namespace {

constexpr int tickCount = 8;

}  // namespace

// min_element and max_element return the end iterator on an empty range, so empty input takes [0,
// 1] instead of dereferencing it.
arcLengthAxis::arcLengthAxis(const std::vector<double>& s)
    : m_axis(s.empty() ? plotAxis::niceAxis(0.0, 1.0, tickCount, false)
                       : plotAxis::niceAxis(*std::min_element(s.begin(), s.end()),
                                            *std::max_element(s.begin(), s.end()), tickCount, false)) {}

double arcLengthAxis::x(double s) const {
    using svg = svgWriter;
    // A linear map: with low 0, high 100 and s = 25, the result lies a quarter of the way from
    // plotLeft to plotRight.
    return svg::plotLeft + (s - m_axis.low) / (m_axis.high - m_axis.low) * (svg::plotRight - svg::plotLeft);
}

void arcLengthAxis::gridLines(std::ostream& out) const {
    for (const double s : m_axis.ticks)
        out << "<line x1=\"" << x(s) << "\" y1=\"" << svgWriter::plotTop << "\" x2=\"" << x(s) << "\" y2=\""
            << svgWriter::plotBottom << "\"/>\n";
}

// Each mark runs 6 units down from the bottom edge, outside the plot, and the labels sit 22 units
// down, below it.
void arcLengthAxis::tickMarks(std::ostream& out) const {
    for (const double s : m_axis.ticks)
        out << "<line x1=\"" << x(s) << "\" y1=\"" << svgWriter::plotBottom << "\" x2=\"" << x(s) << "\" y2=\""
            << svgWriter::plotBottom + 6 << "\"/>\n";
}

void arcLengthAxis::labels(std::ostream& out, const std::string& style) const {
    for (const double s : m_axis.ticks)
        svgWriter::text(out, x(s), svgWriter::plotBottom + 22, "middle", style, svgWriter::fixed(s, m_axis.decimals));
}

void arcLengthAxis::title(std::ostream& out) {
    svgWriter::text(out, 0.5 * (svgWriter::plotLeft + svgWriter::plotRight), svgWriter::plotBottom + 52, "middle",
                    svgWriter::axisTitleStyle(), "Arc length s (m)");
}

void arcLengthAxis::valueGrid(std::ostream& out, const plotAxis& value, const std::function<double(double)>& y) const {
    svgWriter::openGroup(out, graphPalette::grid);
    gridLines(out);
    for (const double t : value.ticks) svgWriter::valueGridLine(out, y(t));
    svgWriter::closeGroup(out);
}

void arcLengthAxis::valueAxes(std::ostream& out, const plotAxis& value, const std::function<double(double)>& y,
                              const std::string& valueTitle) const {
    svgWriter::frame(out);
    svgWriter::openGroup(out, graphPalette::axis);
    tickMarks(out);
    for (const double t : value.ticks) svgWriter::valueTickMark(out, y(t));
    svgWriter::closeGroup(out);
    const std::string label = svgWriter::labelStyle();
    labels(out, label);
    for (const double t : value.ticks) svgWriter::valueLabel(out, y(t), label, svgWriter::fixed(t, value.decimals));
    title(out);
    svgWriter::valueTitle(out, svgWriter::valueTitleX, valueTitle);
}

}  // namespace kelva
