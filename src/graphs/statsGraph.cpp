/*
 * Draws one cable's short-term statistics as SVG text. Tensions stay in newtons in m_results and
 * are scaled by m_perNewton only when a point is written. The constructor fixes everything that
 * depends on the data, namely the display unit and the tension axis, so svg() can be called any
 * number of times. svg() writes its parts in a fixed order, and later parts are painted over
 * earlier ones: grid, band, the two lines, then axes and legend on top.
 */
#include "graphs/statsGraph.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <sstream>

#include "graphs/graphPalette.h"
#include "graphs/svgWriter.h"

namespace kelva {

namespace {

using palette = graphPalette;
using result = shortTermStatistics::result;

constexpr int tensionTicks = 6;
constexpr double headroom = 0.05;  // of the tension range, above and below the drawn values

double lower(const result& r) { return r.mean - r.std; }
double upper(const result& r) { return r.mean + r.std; }
double maximum(const result& r) { return r.max; }
double mpm(const result& r) { return r.mpm; }

}  // namespace

statsGraph::statsGraph(const shortTermStatistics& stats)
    : m_stats(stats), m_results(stats.results()), m_s(stats.arcLength()) {
    // The range covers the bottom of the band, the maximum and the most probable maximum. any
    // stays false until the first finite value, which then seeds both low and high. With no finite
    // value at all, both stay at zero.
    double low = 0.0;
    double high = 0.0;
    bool any = false;
    for (const result& r : m_results)
        for (const double v : {lower(r), r.max, r.mpm}) {
            if (!std::isfinite(v)) continue;
            low = any ? std::min(low, v) : v;
            high = any ? std::max(high, v) : v;
            any = true;
        }
    // The unit follows the largest magnitude: 2.5e6 N is drawn in MN (factor 1e-6), 4500 N in kN,
    // and anything under 1000 N stays in N.
    const double largest = std::max(std::abs(low), std::abs(high));
    if (largest >= 1e6) {
        m_unitName = "MN";
        m_perNewton = 1e-6;
    } else if (largest >= 1e3) {
        m_unitName = "kN";
        m_perNewton = 1e-3;
    }
    const double room = headroom * (high - low);
    // A low end that is positive and under half of high is taken down to zero; otherwise both ends
    // get 5 % of the range. For low 200 and high 1000 the axis asks for 0 to 1040; for low 600 and
    // high 1000 it asks for 580 to 1020.
    low = low > 0.0 && low < 0.5 * high ? 0.0 : low - room;
    m_tension = plotAxis::niceAxis(low * m_perNewton, (high + room) * m_perNewton, tensionTicks, false);
}

std::string statsGraph::svg() const {
    std::ostringstream out;
    out << std::fixed << std::setprecision(2);
    svgWriter::open(out);
    header(out);
    grid(out);
    band(out);
    // Both lines are drawn after the band, so they stay visible over its fill; the mpm dash
    // pattern is the one its legend sample repeats.
    line(out, "maximum", palette::line, "", &maximum);
    line(out, "mpm", palette::mark, "8 5", &mpm);
    axes(out);
    legend(out);
    svgWriter::close(out);
    return out.str();
}

void statsGraph::write(const std::string& path) const { svgWriter::write(path, svg()); }

void statsGraph::header(std::ostream& out) const {
    const std::string plain = svgWriter::plain(m_stats.targetDuration());
    svgWriter::title(out,
                     m_stats.cableName() + ": short-term statistics over t = " + svgWriter::plain(m_stats.firstTime()) +
                         " to " + svgWriter::plain(m_stats.lastTime()) + " s",
                     std::to_string(m_stats.times()) + " output times, most probable maximum of " + plain + " s");
}

void statsGraph::grid(std::ostream& out) const {
    m_s.valueGrid(out, m_tension, [this](double t) { return y(t); });
}

void statsGraph::axes(std::ostream& out) const {
    m_s.valueAxes(out, m_tension, [this](double t) { return y(t); }, std::string("Tension (") + m_unitName + ")");
}

// Mean + std along the top and mean - std back along the bottom of every run
// of points whose band is defined.
void statsGraph::band(std::ostream& out) const {
    // s is indexed with the same j as m_results, so both need one entry per output point.
    const auto& s = m_stats.arcLength();
    out << "<path id=\"band\" clip-path=\"url(#plotArea)\" fill=\"" << palette::bandFill
        << "\" fill-opacity=\"0.75\" stroke=\"" << palette::bandEdge
        << "\" stroke-width=\"1\" stroke-linejoin=\"round\" d=\"";
    const int n = static_cast<int>(m_results.size());
    // Each run of consecutive points with a finite lower edge becomes one closed subpath, with the
    // top edge drawn forward and the bottom edge drawn back. With NaN at point 2 of five, the
    // subpaths cover points 0 to 1 and 3 to 4.
    for (int first = 0; first < n;) {
        if (!std::isfinite(lower(m_results[first]))) {
            ++first;
            continue;
        }
        int last = first;
        while (last + 1 < n && std::isfinite(lower(m_results[last + 1]))) ++last;
        for (int j = first; j <= last; ++j)
            out << (j == first ? "M" : "L") << m_s.x(s[j]) << " " << y(upper(m_results[j]) * m_perNewton);
        for (int j = last; j >= first; --j)
            out << "L" << m_s.x(s[j]) << " " << y(lower(m_results[j]) * m_perNewton);
        out << "Z";
        first = last + 1;
    }
    out << "\"/>\n";
}

void statsGraph::line(std::ostream& out, const std::string& id, const char* colour, const char* dash,
                      figure value) const {
    const auto& s = m_stats.arcLength();
    out << "<path id=\"" << id << "\" clip-path=\"url(#plotArea)\" fill=\"none\" stroke=\"" << colour
        << "\" stroke-width=\"2.2\" stroke-linejoin=\"round\" stroke-linecap=\"round\"";
    if (*dash) out << " stroke-dasharray=\"" << dash << "\"";
    out << " d=\"";
    bool drawing = false;
    for (std::size_t j = 0; j < m_results.size(); ++j) {
        const double v = value(m_results[j]);
        // A NaN value ends the current piece, so the next finite value starts a new piece with M
        // instead of joining across the gap.
        if (!std::isfinite(v)) {
            drawing = false;
            continue;
        }
        out << (drawing ? "L" : "M") << m_s.x(s[j]) << " " << y(v * m_perNewton);
        drawing = true;
    }
    out << "\"/>\n";
}

// Wide enough for "most probable maximum" to end inside the picture.
void statsGraph::legend(std::ostream& out) const {
    const double left = svgWriter::plotRight - 210;
    const std::string label = svgWriter::labelStyle();
    out << "<g id=\"legend\">\n";
    out << "<rect x=\"" << left << "\" y=\"12\" width=\"28\" height=\"13\" fill=\"" << palette::bandFill
        << "\" fill-opacity=\"0.75\" stroke=\"" << palette::bandEdge << "\" stroke-width=\"1\"/>\n";
    svgWriter::text(out, left + 38, 23, "start", label, "mean ± std");
    svgWriter::legendLine(out, left, 44, palette::line);
    svgWriter::text(out, left + 38, 48.5, "start", label, "maximum");
    // Dashed as the line it stands for.
    out << "<line id=\"legendMpm\" x1=\"" << left << "\" y1=\"69\" x2=\"" << left + 28 << "\" y2=\"69\" stroke=\""
        << palette::mark << "\" stroke-width=\"2.2\" stroke-dasharray=\"8 5\"/>\n";
    svgWriter::text(out, left + 38, 73.5, "start", label, "most probable maximum");
    out << "</g>\n";
}

// Linear map from the tension axis to pixels, with low at the bottom because SVG y grows
// downwards. For an axis from 0 to 100, a tension of 25 lands at 528 - 0.25 * 432 = 420.
double statsGraph::y(double tension) const {
    return svgWriter::plotBottom -
           (tension - m_tension.low) / (m_tension.high - m_tension.low) * (svgWriter::plotBottom - svgWriter::plotTop);
}

}  // namespace kelva
