/*
 * Draws how a group's Gumbel MPM and its bootstrap interval change as seeds are added, as an SVG
 * string. The constructor fits a widened tension axis around every finite MPM and interval end,
 * and a seed axis from 2 to the last row's seed count. svg() then writes the title, grid, band,
 * MPM line and axes, with x and y mapping seeds and tension to plot coordinates. Rows are drawn in
 * their stored order.
 */
#include "graphs/seedsGraph.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <sstream>

#include "graphs/graphPalette.h"
#include "graphs/svgWriter.h"

namespace kelva {

namespace {

using svg = svgWriter;
using palette = graphPalette;

}  // namespace

seedsGraph::seedsGraph(const campaignFigures::cableFigures& c, const campaignFigures::groupFigures& g)
    : m_cable(c), m_group(g) {
    double low = 0.0, high = 0.0;
    bool any = false;
    for (const campaignFigures::seedRow& r : g.seedRows)
        for (const double v : {r.interval.mpm, r.interval.low, r.interval.high}) {
            // Non-finite values are skipped. With none left, low and high stay 0, and niceAxis
            // widens that empty range.
            if (!std::isfinite(v)) continue;
            low = any ? std::min(low, v) : v;
            high = any ? std::max(high, v) : v;
            any = true;
        }
    // There is 5% room on each side before widening to ticks. Example: data from 100 to 300 gives
    // 90 to 310; the step comes out as 50, which widens the limits to 50 and 350.
    const double room = 0.05 * (high - low);
    m_tension = plotAxis::niceAxis(low - room, high + room, 6, true);
    const double last = g.seedRows.empty() ? 3.0 : static_cast<double>(g.seedRows.back().seeds);
    // The seed axis starts at 2 and reaches at least 3, asking for about one tick per seed,
    // between 2 and 10. Example: a last row of 6 seeds asks for 5 ticks over 2 to 6, which gives
    // step 1 and ticks 2 to 6.
    m_seeds = plotAxis::niceAxis(2.0, std::max(last, 3.0), std::clamp(static_cast<int>(last) - 1, 2, 10), false);
}

std::string seedsGraph::svg() const {
    std::ostringstream out;
    out << std::fixed << std::setprecision(2);
    svg::open(out);
    // A seedPoint below zero names no point, and the arc-length phrase is dropped.
    const std::string where = m_group.seedPoint < 0 ? "" : " at s = " + svg::plain(m_cable.arcLength[m_group.seedPoint]) + " m";
    svg::title(out, svg::escaped(m_cable.name + ": Gumbel MPM of group " + m_group.group + " against its seeds"),
               svg::escaped("the first j seeds in campaign-file order" + where + "; band: the bootstrap interval"));
    svg::openGroup(out, palette::grid);
    for (const double t : m_tension.ticks) svg::valueGridLine(out, y(t));
    svg::closeGroup(out);
    // The band: along the upper ends, back along the lower ones.
    std::string band, line;
    for (const campaignFigures::seedRow& r : m_group.seedRows) {
        // Both passes take a row only if both of its ends are finite, so the upper and lower paths
        // hold the same rows and the outline meets itself.
        if (!std::isfinite(r.interval.high) || !std::isfinite(r.interval.low)) continue;
        std::ostringstream point;
        point << std::fixed << std::setprecision(2) << (band.empty() ? "M" : "L") << x(r.seeds) << " " << y(r.interval.high);
        band += point.str();
    }
    // The reverse pass continues with L from the last upper point, so the lower ends join the band
    // outline right to left.
    for (auto r = m_group.seedRows.rbegin(); r != m_group.seedRows.rend(); ++r) {
        if (!std::isfinite(r->interval.high) || !std::isfinite(r->interval.low)) continue;
        std::ostringstream point;
        point << std::fixed << std::setprecision(2) << "L" << x(r->seeds) << " " << y(r->interval.low);
        band += point.str();
    }
    for (const campaignFigures::seedRow& r : m_group.seedRows) {
        // The MPM line skips only its own non-finite values, so it can hold rows that the band
        // lacks.
        if (!std::isfinite(r.interval.mpm)) continue;
        std::ostringstream point;
        point << std::fixed << std::setprecision(2) << (line.empty() ? "M" : "L") << x(r.seeds) << " " << y(r.interval.mpm);
        line += point.str();
    }
    // An empty band or line writes no path; Z closes the band back to its first upper point.
    if (!band.empty())
        out << "<path id=\"band\" fill=\"" << palette::bandFill << "\" stroke=\"" << palette::bandEdge << "\" d=\""
            << band << "Z\"/>\n";
    if (!line.empty())
        out << "<path id=\"mpm\" fill=\"none\" stroke=\"" << palette::line << "\" stroke-width=\"2\" d=\"" << line
            << "\"/>\n";
    axes(out);
    svg::close(out);
    return out.str();
}

void seedsGraph::axes(std::ostream& out) const {
    svg::frame(out);
    svg::openGroup(out, palette::axis);
    for (const double t : m_tension.ticks) svg::valueTickMark(out, y(t));
    for (const double s : m_seeds.ticks)
        out << "<line x1=\"" << x(s) << "\" y1=\"" << svg::plotBottom << "\" x2=\"" << x(s) << "\" y2=\""
            << svg::plotBottom + 6 << "\"/>\n";
    svg::closeGroup(out);
    // Labels use the decimals niceAxis chose from each axis's step.
    for (const double t : m_tension.ticks) svg::valueLabel(out, y(t), svg::labelStyle(), svg::fixed(t, m_tension.decimals));
    for (const double s : m_seeds.ticks)
        svg::text(out, x(s), svg::plotBottom + 24, "middle", svg::labelStyle(), svg::fixed(s, m_seeds.decimals));
    svg::text(out, 0.5 * (svg::plotLeft + svg::plotRight), svg::plotBottom + 54, "middle", svg::axisTitleStyle(),
              "Seeds j");
    svg::valueTitle(out, svg::valueTitleX, "MPM (N)");
}

double seedsGraph::x(double seeds) const {
    // This maps seeds linearly: m_seeds.low maps to plotLeft and m_seeds.high to plotRight.
    return svg::plotLeft + (seeds - m_seeds.low) / (m_seeds.high - m_seeds.low) * (svg::plotRight - svg::plotLeft);
}

double seedsGraph::y(double tension) const {
    // SVG y grows downwards, so m_tension.high maps to plotTop.
    return svg::plotBottom - (tension - m_tension.low) / (m_tension.high - m_tension.low) * (svg::plotBottom - svg::plotTop);
}

}  // namespace kelva
