/*
 * Builds the SVG damage graph of one cable from fatigueStatistics. The constructor copies each
 * point's damage, finds the point of highest positive damage, and fixes the logarithmic scale from
 * the smallest and largest positive damage. svg() then writes the parts in a fixed order, each
 * reading the stored damage, m_highest and the two axes. y() maps a damage through the log scale
 * into the plot area.
 */
#include "graphs/fatigueGraph.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <sstream>

#include "graphs/graphPalette.h"
#include "graphs/svgWriter.h"
#include "statistics/fatigueStatistics.h"

namespace kelva {

namespace {

using svg = svgWriter;
using palette = graphPalette;

constexpr int shownDecades = 10;  // a damage smaller than a ten-billionth of the highest matters to no one

// Four significant digits, as in the text of the range graph.
std::string short4(double x) {
    std::ostringstream out;
    // Without std::fixed, setprecision counts significant digits: 0.000123456 prints as 0.0001235.
    out << std::setprecision(4) << x;
    return out.str();
}

// Only values above zero and finite can lie on the log axis; NaN fails both tests.
bool positive(double x) { return x > 0.0 && std::isfinite(x); }

}  // namespace

fatigueGraph::fatigueGraph(const fatigueStatistics& fatigue) : m_fatigue(fatigue), m_s(fatigue.arcLength()) {
    // Zero stands for "none found yet", so the first positive damage sets it.
    double smallest = 0.0;
    for (int j = 0; j < fatigue.points(); ++j) {
        m_damage.push_back(fatigue.at(j).damage);
        if (!positive(m_damage[j])) continue;
        if (m_highest < 0 || m_damage[j] > m_damage[m_highest]) m_highest = j;
        smallest = smallest > 0.0 ? std::min(smallest, m_damage[j]) : m_damage[j];
    }
    // With no damage, both bounds passed here are zero.
    m_scale = logAxis::around(smallest, m_highest >= 0 ? m_damage[m_highest] : 0.0, shownDecades, logAxis::kept::top);
}

std::string fatigueGraph::svg() const {
    std::ostringstream out;
    // Coordinates go out with two decimals.
    out << std::fixed << std::setprecision(2);
    svg::open(out);
    // Later elements paint over earlier ones: the line lies over the grid, the marker over the
    // line, and the frame, labels and legend over all of them.
    header(out);
    grid(out);
    damageLine(out);
    highestMarker(out);
    axes(out);
    legend(out);
    svg::close(out);
    return out.str();
}

void fatigueGraph::write(const std::string& path) const { svg::write(path, svg()); }

void fatigueGraph::header(std::ostream& out) const {
    const fatigueStatistics& f = m_fatigue;
    std::string title = f.cableName() + ": fatigue damage over t = " + svg::plain(f.firstTime()) + " to " +
                        svg::plain(f.lastTime()) + " s";
    std::string detail = std::to_string(f.times()) + " output times, T-N curve " + f.design().curve.describe();
    if (m_highest >= 0) {
        title += ", life " + short4(f.at(m_highest).life) + " years";
        detail += ", highest damage " + short4(m_damage[m_highest]) + " at s = " +
                  svg::plain(f.arcLength()[m_highest]) + " m";
    } else {
        title += ": no damage";
    }
    svg::title(out, title, detail);
}

void fatigueGraph::grid(std::ostream& out) const {
    svg::openGroup(out, palette::grid);
    m_s.gridLines(out);
    // Unlabelled whole multiples of the powers of ten show the scale between labels.
    for (const double v : m_scale.gridValues()) svg::valueGridLine(out, y(v), !m_scale.isLabelled(v));
    svg::closeGroup(out);
}

void fatigueGraph::axes(std::ostream& out) const {
    svg::frame(out);
    svg::openGroup(out, palette::axis);
    m_s.tickMarks(out);
    for (const double v : m_scale.labelled) svg::valueTickMark(out, y(v));
    svg::closeGroup(out);
    const std::string label = svg::style(logAxis::labelFontSize, palette::label);
    m_s.labels(out, label);
    for (const double v : m_scale.labelled) svg::valueLabel(out, y(v), label, logAxis::label(v));
    arcLengthAxis::title(out);
    svg::valueTitle(out, logAxis::titleX, "Miner damage (-)");
}

// Consecutive points with damage form one stretch of line; a lone point is a short dash.
void fatigueGraph::damageLine(std::ostream& out) const {
    const std::vector<double>& s = m_fatigue.arcLength();
    out << "<path id=\"damage\" clip-path=\"url(#plotArea)\" fill=\"none\" stroke=\"" << palette::line
        << "\" stroke-width=\"2.2\" stroke-linejoin=\"round\" stroke-linecap=\"round\" d=\"";
    const int n = static_cast<int>(m_damage.size());
    for (int j = 0; j < n; ++j) {
        if (!positive(m_damage[j])) continue;
        // Damage {0, 3e-5, 0} makes point 1 both start and stand alone, so it is drawn as a dash
        // from x - 4 to x + 4 at its height.
        const bool starts = j == 0 || !positive(m_damage[j - 1]);
        const bool alone = starts && (j + 1 == n || !positive(m_damage[j + 1]));
        const double x = m_s.x(s[j]);
        if (alone)
            out << "M" << x - 4 << " " << y(m_damage[j]) << "L" << x + 4 << " " << y(m_damage[j]);
        else
            out << (starts ? "M" : "L") << x << " " << y(m_damage[j]);
    }
    out << "\"/>\n";
    // With no damage the path's data is empty, so a centred notice says so instead.
    if (m_highest < 0)
        svg::text(out, 0.5 * (svg::plotLeft + svg::plotRight), 0.5 * (svg::plotTop + svg::plotBottom), "middle",
                  svg::style(16, palette::detail), "No load cycle counted: damage 0 at every point");
}

void fatigueGraph::highestMarker(std::ostream& out) const {
    if (m_highest < 0) return;
    svg::marker(out, "highest", m_s.x(m_fatigue.arcLength()[m_highest]), y(m_damage[m_highest]));
}

// Inside the plot's top right corner, on white, so that a long title keeps its room.
void fatigueGraph::legend(std::ostream& out) const {
    const double left = svg::plotRight - 160;
    // The box starts 10 left of left and is 162 wide, so its right edge sits 8 inside plotRight,
    // and its top sits 8 below plotTop.
    const double top = svg::plotTop + 8;
    const std::string label = svg::labelStyle();
    out << "<g id=\"legend\">\n";
    out << "<rect x=\"" << left - 10 << "\" y=\"" << top << "\" width=\"162\" height=\"52\" fill=\""
        << palette::background << "\" fill-opacity=\"0.9\" stroke=\"" << palette::legendEdge
        << "\" stroke-width=\"1\"/>\n";
    svg::legendLine(out, left, top + 17, palette::line);
    svg::text(out, left + 38, top + 21.5, "start", label, "damage");
    svg::marker(out, "", left + 14, top + 38);
    svg::text(out, left + 38, top + 42.5, "start", label, "highest damage");
    out << "</g>\n";
}

double fatigueGraph::y(double damage) const {
    // A fraction of 0 lands on plotBottom and 1 on plotTop.
    return svg::plotBottom - m_scale.fraction(damage) * (svg::plotBottom - svg::plotTop);
}

}  // namespace kelva
