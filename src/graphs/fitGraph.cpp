/*
 * Builds the SVG probability plot for a cable's governing point. The constructor takes the fit and
 * the sample at that point, shifts the values by the sample's offset and sorts them. It then fixes
 * a linear tension axis and a log exceedance axis from those values. svg() writes the header,
 * grid, fitted curve, points, axes and legend in that order, so the dots lie over the curve and
 * the frame lies over both. With no values, the points, fitted line and legend write nothing and
 * svg() adds a centred notice.
 */
#include "graphs/fitGraph.h"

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

constexpr int tensionTicks = 7;
constexpr int exceedanceDecades = 8;
constexpr int curveSteps = 240;

}  // namespace

fitGraph::fitGraph(const shortTermStatistics& stats) : m_stats(stats), m_point(stats.governingPoint()) {
    // Without a governing point nothing is filled in: the axes keep their defaults and the values
    // stay empty.
    if (m_point < 0) return;
    m_fit = stats.at(m_point).fit;
    const extremeEstimate::sample s = stats.sampleAt(m_point);
    // Adding the sample's offset turns each fitted value back into the tension it stands for.
    for (const double v : s.values) m_values.push_back(v + s.offset);
    std::sort(m_values.begin(), m_values.end());
    if (m_values.empty()) return;
    // 5% of the spread goes on each side: values 100 to 300 ask for an axis over 90 to 310.
    const double room = 0.05 * (m_values.back() - m_values.front());
    m_tension = plotAxis::niceAxis(m_values.front() - room, m_values.back() + room, tensionTicks, true);
    const double n = static_cast<double>(m_values.size());
    // The smallest plotting exceedance is 1/(n + 1), and halving it keeps the lowest dot inside.
    // With n = 99 the lowest dot is at 0.01 and the axis is asked to reach down to 0.005.
    m_exceedance = logAxis::around(0.5 / (n + 1.0), 1.0, exceedanceDecades, logAxis::kept::top);
}

std::string fitGraph::svg() const {
    std::ostringstream out;
    out << std::fixed << std::setprecision(2);
    svg::open(out);
    header(out);
    grid(out);
    fittedLine(out);
    points(out);
    axes(out);
    legend(out);
    // The notice is written after the frame and legend, so nothing covers it.
    if (m_values.empty())
        svg::text(out, 0.5 * (svg::plotLeft + svg::plotRight), 0.5 * (svg::plotTop + svg::plotBottom), "middle",
                  svg::style(16, palette::detail), "No fit at any point of this cable");
    svg::close(out);
    return out.str();
}

void fitGraph::write(const std::string& path) const { svg::write(path, svg()); }

void fitGraph::header(std::ostream& out) const {
    const fitSettings& f = m_stats.fit();
    std::string title = m_stats.cableName() + ": " + peakModel::name(f.kind) + " fit";
    std::string detail = "no fit";
    if (m_point >= 0) {
        title += " at s = " + svg::plain(m_stats.arcLength()[m_point]) + " m, its largest MPM";
        detail = std::to_string(m_values.size()) + (f.kind == fitKind::gpd ? " excesses" : " peaks") +
                 " at positions i/(n+1); MPM " + svg::plain(m_fit.mpm()) + " N of " +
                 svg::plain(m_stats.targetDuration()) + " s";
    }
    // Both strings are escaped because they carry the cable and model names into SVG text.
    svg::title(out, svg::escaped(title), svg::escaped(detail));
}

void fitGraph::grid(std::ostream& out) const {
    svg::openGroup(out, palette::grid);
    for (const double t : m_tension.ticks)
        out << "<line x1=\"" << x(t) << "\" y1=\"" << svg::plotTop << "\" x2=\"" << x(t) << "\" y2=\""
            << svg::plotBottom << "\"/>\n";
    for (const double e : m_exceedance.gridValues()) svg::valueGridLine(out, y(e), !m_exceedance.isLabelled(e));
    svg::closeGroup(out);
}

void fitGraph::axes(std::ostream& out) const {
    svg::frame(out);
    svg::openGroup(out, palette::axis);
    for (const double t : m_tension.ticks)
        out << "<line x1=\"" << x(t) << "\" y1=\"" << svg::plotBottom << "\" x2=\"" << x(t) << "\" y2=\""
            << svg::plotBottom + 6 << "\"/>\n";
    for (const double e : m_exceedance.labelled) svg::valueTickMark(out, y(e));
    svg::closeGroup(out);
    const std::string label = svg::style(logAxis::labelFontSize, palette::label);
    // Tension labels use the plain label style; only the exceedance labels take the log axis's
    // font size.
    for (const double t : m_tension.ticks)
        svg::text(out, x(t), svg::plotBottom + 24, "middle", svg::labelStyle(), svg::fixed(t, m_tension.decimals));
    for (const double e : m_exceedance.labelled) svg::valueLabel(out, y(e), label, logAxis::label(e));
    svg::text(out, 0.5 * (svg::plotLeft + svg::plotRight), svg::plotBottom + 54, "middle", svg::axisTitleStyle(),
              "Largest tension between mean up-crossings (N)");
    svg::valueTitle(out, logAxis::titleX, "Exceedance 1 - F");
}

// Each value is a dot: a path of zero length with round caps.
void fitGraph::points(std::ostream& out) const {
    if (m_values.empty()) return;
    out << "<path id=\"values\" clip-path=\"url(#plotArea)\" fill=\"none\" stroke=\"" << palette::line
        << "\" stroke-width=\"6\" stroke-linecap=\"round\" d=\"";
    const double n = static_cast<double>(m_values.size());
    for (std::size_t i = 0; i < m_values.size(); ++i) {
        const double px = x(m_values[i]);
        // The i-th ascending value sits at 1 - (i + 1)/(n + 1). For n = 3 that is 0.75, 0.5 and
        // 0.25, so the largest tension plots lowest.
        const double py = y(1.0 - static_cast<double>(i + 1) / (n + 1.0));
        out << "M" << px << " " << py << "L" << px << " " << py;
    }
    out << "\"/>\n";
}

// 1 - F(x - offset) across the plot, as far down as the exceedance axis goes.
void fitGraph::fittedLine(std::ostream& out) const {
    if (m_values.empty() || !m_fit.valid()) return;
    out << "<path id=\"fitted\" clip-path=\"url(#plotArea)\" fill=\"none\" stroke=\"" << palette::mark
        << "\" stroke-width=\"2\" d=\"";
    bool drawing = false;
    for (int k = 0; k <= curveSteps; ++k) {
        // curveSteps + 1 = 241 tensions are spread evenly from the axis's low end to its high end.
        const double t = m_tension.low + (m_tension.high - m_tension.low) * k / curveSteps;
        const double e = 1.0 - m_fit.model().cdf(t - m_fit.offset());
        // The comparisons are negated so that a NaN exceedance is skipped too, along with anything
        // below the axis's low end or above 1.
        if (!(e >= m_exceedance.low) || !(e <= 1.0)) continue;
        out << (drawing ? "L" : "M") << x(t) << " " << y(e);
        drawing = true;
    }
    out << "\"/>\n";
}

void fitGraph::legend(std::ostream& out) const {
    if (m_values.empty()) return;
    // The box is 232 wide from left - 10, so its right edge sits 8 inside plotRight.
    const double left = svg::plotRight - 230;
    const double top = svg::plotTop + 8;
    const std::string label = svg::labelStyle();
    out << "<g id=\"legend\">\n";
    out << "<rect x=\"" << left - 10 << "\" y=\"" << top << "\" width=\"232\" height=\"52\" fill=\""
        << palette::background << "\" fill-opacity=\"0.9\" stroke=\"" << palette::legendEdge
        << "\" stroke-width=\"1\"/>\n";
    out << "<circle cx=\"" << left + 14 << "\" cy=\"" << top + 17 << "\" r=\"3\" fill=\"" << palette::line << "\"/>\n";
    svg::text(out, left + 38, top + 21.5, "start", label, "values fitted");
    svg::legendLine(out, left, top + 38, palette::mark);
    svg::text(out, left + 38, top + 42.5, "start", label, svg::escaped(std::string("fitted ") + peakModel::name(m_stats.fit().kind)));
    out << "</g>\n";
}

double fitGraph::x(double tension) const {
    // A linear map over the tension axis: a tension at the axis's midpoint lands halfway between
    // plotLeft and plotRight.
    return svg::plotLeft + (tension - m_tension.low) / (m_tension.high - m_tension.low) * (svg::plotRight - svg::plotLeft);
}

double fitGraph::y(double exceedance) const {
    // A fraction of 0 lands on plotBottom and 1 on plotTop, so a higher exceedance plots higher.
    return svg::plotBottom - m_exceedance.fraction(exceedance) * (svg::plotBottom - svg::plotTop);
}

}  // namespace kelva
