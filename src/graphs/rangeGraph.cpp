/*
 * Draws one cable's tension range along arc length as an SVG string. The constructor scans the
 * points that have values, picks N, kN or MN from the largest magnitude, and fits the tension axis
 * in that unit. Every tension is multiplied by m_unit.perNewton before y maps it. runs() groups
 * consecutive points that have values; band and meanLine draw one subpath per run, so points
 * without values leave gaps. svg() paints the grid, band, mean, maximum marker, axes and legend in
 * that order.
 */
#include "graphs/rangeGraph.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iomanip>
#include <sstream>

#include "graphs/graphPalette.h"
#include "graphs/svgWriter.h"
#include "statistics/rangeStatistics.h"

namespace kelva {

namespace {

using palette = graphPalette;

// The frame every graph shares.
constexpr double plotRight = svgWriter::plotRight;
constexpr double plotTop = svgWriter::plotTop;
constexpr double plotBottom = svgWriter::plotBottom;
// This is only a target count; niceAxis picks the round step, and with it the actual number of
// ticks.
constexpr int tensionTicks = 6;
constexpr double headroom = 0.05;             // of the tension range, above and below the band
constexpr double singlePointHalfWidth = 4.0;  // a point without neighbours is drawn this wide

// These are local pointers to svgWriter's formatting functions, which keep the calls below short.
std::string (*const plain)(double) = &svgWriter::plain;
std::string (*const fixed)(double, int) = &svgWriter::fixed;

// About four significant digits, without an exponent or trailing zeros.
std::string readable(double x) {
    // Infinities and NaN have no logarithm, so they go to plain as they are.
    if (!std::isfinite(x)) return plain(x);
    // Clamped as a double: the power of ten of a finite double always fits an int, but keep the cast obviously safe.
    const double digits = x == 0.0 ? 0.0 : std::floor(std::log10(std::abs(x)));
    // The number of decimals is 3 minus the power of ten, clamped to 0 to 6. Example: 1234.4 has
    // power 3 and gets 0 decimals ("1234"); 12.5 has power 1 and gets 2 ("12.50"); 0.0125 has
    // power -2 and gets 5 ("0.01250").
    std::string text = fixed(x, static_cast<int>(std::clamp(3.0 - digits, 0.0, 6.0)));
    // Without a decimal point there are no fractional zeros to drop, and trimming would eat the
    // zeros of the integer part, as in 1200.
    if (text.find('.') == std::string::npos) return text;
    text.erase(text.find_last_not_of('0') + 1);
    // Trailing zeros go first, as in "12.50" to "12.5"; a value whose decimals were all zero, like
    // "12.00", also loses the bare point.
    if (text.back() == '.') text.pop_back();
    return text;
}

void (*const text)(std::ostream&, double, double, const std::string&, const std::string&, const std::string&) =
    &svgWriter::text;

}  // namespace

rangeGraph::rangeGraph(const rangeStatistics& range) : m_range(range), m_unit{"N", 1.0}, m_s(range.arcLength()) {
    // low and high start from the first point that has values. Points with count zero lie outside
    // every run, so they never count.
    double low = 0.0;
    double high = 0.0;
    bool any = false;
    for (const run& r : runs()) {
        for (int j = r.first; j <= r.last; ++j) {
            const auto& t = range.at(rangeStatistics::tension, j);
            low = any ? std::min(low, t.minimum) : t.minimum;
            high = any ? std::max(high, t.maximum) : t.maximum;
            any = true;
        }
    }
    const double largest = std::max(std::abs(low), std::abs(high));
    // The unit follows the larger magnitude: a range from -2e3 to 5e5 N gives 5e5, so the graph
    // uses kN and the axis runs in thousands.
    if (largest >= 1e6)
        m_unit = {"MN", 1e-6};
    else if (largest >= 1e3)
        m_unit = {"kN", 1e-3};
    // A band whose bottom is below half its top is drawn from zero, so that
    // its size reads true; a little room elsewhere keeps it off the frame.
    const double room = headroom * (high - low);
    // Example: a band from 40 to 100 kN has 40 below 50, so it is drawn from zero. A band from 80
    // to 100 keeps its bottom, less 1 (5% of 20). A negative bottom is never moved to zero. With
    // no values, low and high stay 0, and niceAxis widens that empty range.
    low = low > 0.0 && low < 0.5 * high ? 0.0 : low - room;
    // With widen false, the limits stay at the padded data and the ticks fall inside them.
    m_tension = plotAxis::niceAxis(low * m_unit.perNewton, (high + room) * m_unit.perNewton, tensionTicks, false);
}

std::string rangeGraph::svg() const {
    std::ostringstream out;
    out << std::fixed << std::setprecision(2);
    svgWriter::open(out);
    header(out);
    grid(out);
    // The band goes first, so the mean line and the marker paint over it.
    band(out);
    meanLine(out);
    maximumMarker(out);
    axes(out);
    legend(out);
    svgWriter::close(out);
    return out.str();
}

void rangeGraph::write(const std::string& path) const { svgWriter::write(path, svg()); }

void rangeGraph::header(std::ostream& out) const {
    std::string detail = std::to_string(m_range.times()) + " output times";
    // maximumPoint returns -1 when no point has values, and the detail then gives only the number
    // of output times.
    const int j = maximumPoint();
    if (j >= 0) {
        const auto& t = m_range.at(rangeStatistics::tension, j);
        detail += ", maximum " + readable(t.maximum * m_unit.perNewton) + " " + m_unit.name + " at s = " +
                  plain(m_range.arcLength()[j]) + " m, t = " + plain(t.timeOfMaximum) + " s";
    }
    svgWriter::title(out,
                     m_range.cableName() + ": tension range over t = " + plain(m_range.firstTime()) + " to " +
                         plain(m_range.lastTime()) + " s",
                     detail);
}

void rangeGraph::grid(std::ostream& out) const {
    // The grid along arc length comes from m_s; y is passed in, so the horizontal lines follow
    // this graph's tension scale.
    m_s.valueGrid(out, m_tension, [this](double t) { return y(t); });
}

void rangeGraph::axes(std::ostream& out) const {
    m_s.valueAxes(out, m_tension, [this](double t) { return y(t); }, std::string("Tension (") + m_unit.name + ")");
}

// Maximum along the top and minimum back along the bottom of every run; a
// lone point becomes a narrow bar so it stays visible.
void rangeGraph::band(std::ostream& out) const {
    const auto& s = m_range.arcLength();
    out << "<path id=\"band\" clip-path=\"url(#plotArea)\" fill=\"" << palette::bandFill
        << "\" fill-opacity=\"0.75\" stroke=\"" << palette::bandEdge
        << "\" stroke-width=\"1\" stroke-linejoin=\"round\" d=\"";
    for (const run& r : runs()) {
        const auto& first = m_range.at(rangeStatistics::tension, r.first);
        // A one-point run has no width along s, so it becomes a rectangle 8 units wide, spanning
        // from its minimum to its maximum.
        if (r.first == r.last) {
            const double h = singlePointHalfWidth;
            const double xs = m_s.x(s[r.first]);
            const double top = y(first.maximum * m_unit.perNewton);
            const double bottom = y(first.minimum * m_unit.perNewton);
            out << "M" << xs - h << " " << top << "L" << xs + h << " " << top << "L" << xs + h << " " << bottom << "L"
                << xs - h << " " << bottom << "Z";
            continue;
        }
        // The outline runs forward over the maxima and back over the minima, so Z closes each run
        // into one filled area. A run over points 3 to 5 writes the maxima at 3, 4, 5, then the
        // minima at 5, 4, 3.
        for (int j = r.first; j <= r.last; ++j)
            out << (j == r.first ? "M" : "L") << m_s.x(s[j]) << " "
                << y(m_range.at(rangeStatistics::tension, j).maximum * m_unit.perNewton);
        for (int j = r.last; j >= r.first; --j)
            out << "L" << m_s.x(s[j]) << " " << y(m_range.at(rangeStatistics::tension, j).minimum * m_unit.perNewton);
        out << "Z";
    }
    out << "\"/>\n";
}

void rangeGraph::meanLine(std::ostream& out) const {
    const auto& s = m_range.arcLength();
    out << "<path id=\"mean\" clip-path=\"url(#plotArea)\" fill=\"none\" stroke=\"" << palette::line
        << "\" stroke-width=\"2.2\" stroke-linejoin=\"round\" stroke-linecap=\"round\" d=\"";
    for (const run& r : runs()) {
        // A lone point's mean is a dash as wide as its bar in the band.
        if (r.first == r.last) {
            const double xs = m_s.x(s[r.first]);
            const double ym = y(m_range.at(rangeStatistics::tension, r.first).mean * m_unit.perNewton);
            out << "M" << xs - singlePointHalfWidth << " " << ym << "L" << xs + singlePointHalfWidth << " " << ym;
            continue;
        }
        for (int j = r.first; j <= r.last; ++j)
            out << (j == r.first ? "M" : "L") << m_s.x(s[j]) << " "
                << y(m_range.at(rangeStatistics::tension, j).mean * m_unit.perNewton);
    }
    out << "\"/>\n";
}

void rangeGraph::maximumMarker(std::ostream& out) const {
    const int j = maximumPoint();
    if (j < 0) return;
    svgWriter::marker(out, "maximum", m_s.x(m_range.arcLength()[j]),
                      y(m_range.at(rangeStatistics::tension, j).maximum * m_unit.perNewton));
}

void rangeGraph::legend(std::ostream& out) const {
    // The legend rows sit at fixed heights, from 12 to about 73 units below the top of the
    // picture, starting 168 units left of the plot's right edge.
    const double left = plotRight - 168;
    const std::string label = svgWriter::labelStyle();
    out << "<g id=\"legend\">\n";
    out << "<rect x=\"" << left << "\" y=\"12\" width=\"28\" height=\"13\" fill=\"" << palette::bandFill
        << "\" fill-opacity=\"0.75\" stroke=\"" << palette::bandEdge << "\" stroke-width=\"1\"/>\n";
    text(out, left + 38, 23, "start", label, "min–max range");
    svgWriter::legendLine(out, left, 44, palette::line);
    text(out, left + 38, 48.5, "start", label, "mean");
    // The sample marker gets an empty id, where the plotted one is given "maximum".
    svgWriter::marker(out, "", left + 14, 69);
    text(out, left + 38, 73.5, "start", label, "largest tension");
    out << "</g>\n";
}

std::vector<rangeGraph::run> rangeGraph::runs() const {
    std::vector<run> found;
    // A point with count zero ends the current run, and a point right after the last run's end
    // extends it. Counts {2, 0, 3, 3, 0} give runs 0–0 and 2–3.
    for (int j = 0; j < m_range.points(); ++j) {
        if (m_range.at(rangeStatistics::tension, j).count == 0) continue;
        if (!found.empty() && found.back().last == j - 1)
            found.back().last = j;
        else
            found.push_back({j, j});
    }
    return found;
}

// The first point with the largest maximum; -1 when no point has a value.
int rangeGraph::maximumPoint() const {
    int best = -1;
    for (int j = 0; j < m_range.points(); ++j) {
        const auto& t = m_range.at(rangeStatistics::tension, j);
        // The strict comparison keeps the first of several equal maxima.
        if (t.count > 0 && (best < 0 || t.maximum > m_range.at(rangeStatistics::tension, best).maximum)) best = j;
    }
    return best;
}

double rangeGraph::y(double tension) const {
    // The tension is given in the display unit. m_tension.low maps to plotBottom and
    // m_tension.high to plotTop. niceAxis pads an empty range, so the span in the division is not
    // zero.
    return plotBottom - (tension - m_tension.low) / (m_tension.high - m_tension.low) * (plotBottom - plotTop);
}

}  // namespace kelva
