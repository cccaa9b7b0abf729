/*
 * Draws one cable's tension spectra, at its first and its last point, as an SVG string. The
 * constructor copies the two densities and fits a logarithmic density axis (m_g) and frequency
 * axis (m_f) around them. svg() then writes the header, grid, both lines, split marker, axes and
 * legend in that order, so later elements paint over earlier ones. Every drawing step places its
 * values through x and y, which map a frequency and a density through those two axes. When neither
 * end has a density, a centred message takes the place of the lines.
 */
#include "graphs/psdGraph.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <sstream>

#include "graphs/graphPalette.h"
#include "graphs/svgWriter.h"
#include "statistics/densityStatistics.h"

namespace kelva {

namespace {

using svg = svgWriter;
using palette = graphPalette;

// The density of a wave-frequency peak spans many decades down to the
// window's leakage; eight below the highest show the shape that matters.
constexpr int shownDecades = 8;
// Every bin from 1/(L dt) to the Nyquist frequency stays on the frequency axis.
constexpr int frequencyDecades = 12;
// The end's line takes the first group colour, which keeps it apart from palette::line used for
// the start.
const char* const endColour = palette::groups[0];
// Dashed, so that the end stays told apart from the start where the two overlap.
const char* const endDashes = "7 4";

// Only finite values above zero have a logarithm; zero, negative, infinite and NaN densities are
// skipped wherever this is used.
bool positive(double x) { return x > 0.0 && std::isfinite(x); }

}  // namespace

psdGraph::psdGraph(const densityStatistics& spectra) : m_spectra(spectra) {
    // Point 0 is the start and the last point is the end; without points or defined spectra both
    // vectors stay empty.
    if (spectra.points() > 0 && spectra.spectraDefined()) {
        m_start = spectra.density(0);
        m_end = spectra.density(spectra.points() - 1);
    }
    // Zero stands for nothing found yet: the first positive value replaces it, and later ones
    // narrow or widen the span. Example: densities {0, 3, 0.5, NaN} give smallest 0.5 and largest
    // 3.
    double smallest = 0.0;
    double largest = 0.0;
    for (const std::vector<double>* g : {&m_start, &m_end})
        for (const double v : *g) {
            if (!positive(v)) continue;
            smallest = smallest > 0.0 ? std::min(smallest, v) : v;
            largest = std::max(largest, v);
        }
    // Kept at the top, the axis reaches at most shownDecades below the largest density: with
    // largest 4e5, anything under 4e-3 leaves the plot. With no positive density, around leaves
    // the axis at its default of 0.1 to 1.
    m_g = logAxis::around(smallest, largest, shownDecades, logAxis::kept::top);
    // Index i is drawn at frequency (i + 1)·df, so the frequency axis runs from df to bins·df.
    // Without bins, m_f keeps its default limits.
    const std::size_t bins = std::max(m_start.size(), m_end.size());
    if (bins > 0)
        m_f = logAxis::around(spectra.df(), spectra.df() * static_cast<double>(bins), frequencyDecades,
                              logAxis::kept::top);
}

std::string psdGraph::svg() const {
    std::ostringstream out;
    // Every coordinate written to the stream gets two fixed decimals.
    out << std::fixed << std::setprecision(2);
    svg::open(out);
    header(out);
    grid(out);
    // The start's line wider and under the end's, the end's dashed: where the
    // two densities agree, as they often nearly do, both stay visible.
    densityLine(out, "start", m_start, palette::line, 3.4, nullptr);
    densityLine(out, "end", m_end, endColour, 1.4, endDashes);
    splitMarker(out);
    axes(out);
    legend(out);
    // The message is written after the frame and legend, so it shows over the empty plot; an empty
    // reason from the statistics falls back to the NaN text.
    if (m_start.empty() && m_end.empty()) {
        const std::string why = m_spectra.undefinedReason();
        svg::text(out, 0.5 * (svg::plotLeft + svg::plotRight), 0.5 * (svg::plotTop + svg::plotBottom), "middle",
                  svg::style(16, palette::detail),
                  svg::escaped("No spectrum: " + (why.empty() ? std::string("NaN values at both ends") : why)));
    }
    svg::close(out);
    return out.str();
}

void psdGraph::write(const std::string& path) const { svg::write(path, svg()); }

void psdGraph::header(std::ostream& out) const {
    const densityStatistics& s = m_spectra;
    const std::string title = s.cableName() + ": tension spectra at the start and the end over t = " +
                              svg::plain(s.firstTime()) + " to " + svg::plain(s.lastTime()) + " s";
    std::string detail = std::to_string(s.times()) + " output times, dt " + svg::plain(s.dt()) + " s, Welch L " +
                         std::to_string(s.segmentLength()) + " samples, " + std::to_string(s.segments()) +
                         (s.segments() == 1 ? " segment" : " segments");
    if (s.how().split) detail += ", split at " + svg::plain(*s.how().split) + " Hz";
    svg::title(out, title, detail);
}

void psdGraph::grid(std::ostream& out) const {
    svg::openGroup(out, palette::grid);
    // Vertical lines come from the frequency axis's grid values. Those that carry no label are
    // drawn at lower opacity, so the labelled frequencies stand out.
    for (const double f : m_f.gridValues())
        out << "<line x1=\"" << x(f) << "\" y1=\"" << svg::plotTop << "\" x2=\"" << x(f) << "\" y2=\""
            << svg::plotBottom << "\"" << (m_f.isLabelled(f) ? "" : " stroke-opacity=\"0.45\"") << "/>\n";
    for (const double g : m_g.gridValues()) svg::valueGridLine(out, y(g), !m_g.isLabelled(g));
    svg::closeGroup(out);
}

void psdGraph::axes(std::ostream& out) const {
    svg::frame(out);
    svg::openGroup(out, palette::axis);
    // Only labelled frequencies get a tick, 6 units long, below the frame.
    for (const double f : m_f.labelled)
        out << "<line x1=\"" << x(f) << "\" y1=\"" << svg::plotBottom << "\" x2=\"" << x(f) << "\" y2=\""
            << svg::plotBottom + 6 << "\"/>\n";
    for (const double g : m_g.labelled) svg::valueTickMark(out, y(g));
    svg::closeGroup(out);
    const std::string label = svg::style(logAxis::labelFontSize, palette::label);
    for (const double f : m_f.labelled) svg::text(out, x(f), svg::plotBottom + 24, "middle", label, logAxis::label(f));
    for (const double g : m_g.labelled) svg::valueLabel(out, y(g), label, logAxis::label(g));
    svg::text(out, 0.5 * (svg::plotLeft + svg::plotRight), svg::plotBottom + 54, "middle", svg::axisTitleStyle(),
              "Frequency f (Hz)");
    svg::valueTitle(out, logAxis::titleX, "Density G (N²/Hz)");
}

// Consecutive bins with density form one stretch of line; a lone bin is a short dash.
void psdGraph::densityLine(std::ostream& out, const char* id, const std::vector<double>& g, const char* colour,
                           double width, const char* dashes) const {
    // An empty density writes no path at all, so no element with this id appears.
    if (g.empty()) return;
    out << "<path id=\"" << id << "\" clip-path=\"url(#plotArea)\" fill=\"none\" stroke=\"" << colour
        << "\" stroke-width=\"" << width << "\" stroke-linejoin=\"round\" stroke-linecap=\"round\"";
    if (dashes) out << " stroke-dasharray=\"" << dashes << "\"";
    out << " d=\"";
    const std::size_t n = g.size();
    // Each positive bin after a positive one is joined with L, and after a gap M starts a new
    // stretch. Example: densities {1, 0, 2, 3, 0, 4} at df = 0.5 give a dash at 0.5 Hz, a line
    // from 1.5 to 2 Hz, and a dash at 3 Hz.
    for (std::size_t i = 0; i < n; ++i) {
        if (!positive(g[i])) continue;
        const bool starts = i == 0 || !positive(g[i - 1]);
        const bool alone = starts && (i + 1 == n || !positive(g[i + 1]));
        const double px = x(m_spectra.df() * static_cast<double>(i + 1));
        // A lone bin becomes a horizontal dash 6 units wide centred on its frequency, because a
        // subpath made of a single moveto draws nothing.
        if (alone)
            out << "M" << px - 3 << " " << y(g[i]) << "L" << px + 3 << " " << y(g[i]);
        else
            out << (starts ? "M" : "L") << px << " " << y(g[i]);
    }
    out << "\"/>\n";
}

void psdGraph::splitMarker(std::ostream& out) const {
    // There is no marker without a split or when both lines are missing. A split outside the
    // frequency axis's limits is left off rather than drawn beyond the plot.
    if (!m_spectra.how().split || (m_start.empty() && m_end.empty())) return;
    const double f = *m_spectra.how().split;
    if (f < m_f.low || f > m_f.high) return;
    out << "<line id=\"split\" x1=\"" << x(f) << "\" y1=\"" << svg::plotTop << "\" x2=\"" << x(f) << "\" y2=\""
        << svg::plotBottom << "\" stroke=\"" << palette::mark << "\" stroke-width=\"2\" stroke-dasharray=\"8 5\"/>\n";
    svg::text(out, x(f) + 6, svg::plotBottom - 10, "start", svg::style(13, palette::mark),
              "split " + svg::plain(f) + " Hz");
}

// Inside the plot's top right corner, on white, so that a long title keeps its room.
void psdGraph::legend(std::ostream& out) const {
    // Without points there is no legend; the rows below name the two ends by the first and last
    // arc lengths.
    if (m_spectra.points() == 0) return;
    const double left = svg::plotRight - 190;
    const double top = svg::plotTop + 8;
    const std::string label = svg::labelStyle();
    out << "<g id=\"legend\">\n";
    // The box, 192 by 52, backs both rows, so grid lines and density lines do not cross the text.
    out << "<rect x=\"" << left - 10 << "\" y=\"" << top << "\" width=\"192\" height=\"52\" fill=\""
        << palette::background << "\" fill-opacity=\"0.9\" stroke=\"" << palette::legendEdge
        << "\" stroke-width=\"1\"/>\n";
    const std::vector<double>& s = m_spectra.arcLength();
    svg::legendLine(out, left, top + 17, palette::line);
    svg::text(out, left + 38, top + 21.5, "start", label, svg::escaped("start, s = " + svg::plain(s.front()) + " m"));
    // The end's sample line is drawn inline, in the same colour and dash pattern as the plotted
    // end line.
    out << "<line x1=\"" << left << "\" y1=\"" << top + 38 << "\" x2=\"" << left + 28 << "\" y2=\"" << top + 38
        << "\" stroke=\"" << endColour << "\" stroke-width=\"2.2\" stroke-dasharray=\"" << endDashes << "\"/>\n";
    svg::text(out, left + 38, top + 42.5, "start", label, svg::escaped("end, s = " + svg::plain(s.back()) + " m"));
    out << "</g>\n";
}

double psdGraph::x(double f) const {
    // fraction is 0 at m_f.low and 1 at m_f.high on a log scale: on an axis from 0.1 to 10 Hz, 1
    // Hz lands halfway across.
    return svg::plotLeft + m_f.fraction(f) * (svg::plotRight - svg::plotLeft);
}

double psdGraph::y(double g) const {
    // SVG y grows downwards, so m_g.high maps to plotTop and m_g.low to plotBottom.
    return svg::plotBottom - m_g.fraction(g) * (svg::plotBottom - svg::plotTop);
}

}  // namespace kelva
