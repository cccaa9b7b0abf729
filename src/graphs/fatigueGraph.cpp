#include "graphs/fatigueGraph.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <sstream>

#include "graphs/svgWriter.h"
#include "statistics/fatigueStatistics.h"

namespace kelva {

namespace {

using svg = svgWriter;

constexpr int sTicks = 8;
constexpr int shownDecades = 10;  // a damage smaller than a ten-billionth of the highest matters to no one
const char* const lineColour = "#08306b";
const char* const highestColour = "#cb181d";

// Four significant digits, as in the text of the range graph.
std::string short4(double x) {
    std::ostringstream out;
    out << std::setprecision(4) << x;
    return out.str();
}

bool positive(double x) { return x > 0.0 && std::isfinite(x); }

constexpr double roundOff = 1e-9;
int exponentOf(double x) { return static_cast<int>(std::floor(std::log10(x) + roundOff)); }

// The largest value 1, 2 or 5 times a power of ten not above x, and the smallest not below it.
double stepDown(double x) {
    const double unit = std::pow(10.0, exponentOf(x));
    const double m = x / unit * (1.0 + roundOff);
    return (m >= 5.0 ? 5.0 : m >= 2.0 ? 2.0 : 1.0) * unit;
}
double stepUp(double x) {
    const double unit = std::pow(10.0, exponentOf(x));
    const double m = x / unit * (1.0 - roundOff);
    return (m <= 1.0 ? 1.0 : m <= 2.0 ? 2.0 : m <= 5.0 ? 5.0 : 10.0) * unit;
}

// "10" with the exponent raised, after the mantissa and "×" where the value is not a power of ten.
std::string powerLabel(double value) {
    const int e = exponentOf(value);
    const double mantissa = std::round(value / std::pow(10.0, e) * 10.0) / 10.0;
    std::ostringstream factor;
    factor << mantissa;
    return (mantissa == 1.0 ? "" : factor.str() + "×") + "10<tspan dy=\"-7\" font-size=\"10\">" +
           std::to_string(e) + "</tspan>";
}

// Every mantissa times a power of ten in [low, high].
std::vector<double> valuesBetween(double low, double high, const std::vector<double>& mantissas) {
    std::vector<double> values;
    for (int e = exponentOf(low); e <= exponentOf(high); ++e)
        for (double k : mantissas) {
            const double v = k * std::pow(10.0, e);
            if (v >= low * (1.0 - roundOff) && v <= high * (1.0 + roundOff)) values.push_back(v);
        }
    return values;
}

std::vector<double> mantissasBy(double step) {
    std::vector<double> m;
    for (int i = 0; 1.0 + i * step < 10.0 - roundOff; ++i) m.push_back(1.0 + i * step);
    return m;
}

// The finest labels, at most maxLabels of them, that let values be read off:
// steps of a tenth, a fifth or a half of the power of ten, whole multiples,
// then 1, 2 and 5, then the powers of ten alone.
std::vector<double> labelsBetween(double low, double high) {
    constexpr std::size_t maxLabels = 12;
    for (const std::vector<double>& mantissas :
         {mantissasBy(0.1), mantissasBy(0.2), mantissasBy(0.5), mantissasBy(1.0), std::vector<double>{1.0, 2.0, 5.0}}) {
        std::vector<double> values = valuesBetween(low, high, mantissas);
        if (values.size() <= maxLabels) return values;
    }
    return valuesBetween(low, high, {1.0});
}

}  // namespace

fatigueGraph::logScale fatigueGraph::logAxis(double smallest, double largest, int maxDecades) {
    if (!positive(largest)) return {};
    const double floor = largest * std::pow(10.0, -maxDecades);
    logScale a;
    a.low = stepDown(positive(smallest) ? std::max(smallest, floor) : largest);
    a.high = stepUp(largest);
    if (a.high <= a.low * (1.0 + roundOff)) a.high = stepUp(a.low * (1.0 + 1e-6));
    return a;
}

fatigueGraph::fatigueGraph(const fatigueStatistics& fatigue) : m_fatigue(fatigue) {
    const std::vector<double>& s = fatigue.arcLength();
    if (!s.empty())
        m_s = plotAxis::niceAxis(*std::min_element(s.begin(), s.end()), *std::max_element(s.begin(), s.end()),
                                   sTicks, false);
    double smallest = 0.0;
    for (int j = 0; j < fatigue.points(); ++j) {
        m_damage.push_back(fatigue.at(j).damage);
        if (!positive(m_damage[j])) continue;
        if (m_highest < 0 || m_damage[j] > m_damage[m_highest]) m_highest = j;
        smallest = smallest > 0.0 ? std::min(smallest, m_damage[j]) : m_damage[j];
    }
    m_scale = logAxis(smallest, m_highest >= 0 ? m_damage[m_highest] : 0.0, shownDecades);
    m_labelled = labelsBetween(m_scale.low, m_scale.high);
}

std::string fatigueGraph::svg() const {
    std::ostringstream out;
    out << std::fixed << std::setprecision(2);
    svg::open(out);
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
    out << "<g stroke=\"#e3e3e3\" stroke-width=\"1\">\n";
    for (const double s : m_s.ticks)
        out << "<line x1=\"" << x(s) << "\" y1=\"" << svg::plotTop << "\" x2=\"" << x(s) << "\" y2=\""
            << svg::plotBottom << "\"/>\n";
    // Unlabelled whole multiples of the powers of ten show the scale between labels.
    std::vector<double> lines = valuesBetween(m_scale.low, m_scale.high, mantissasBy(1.0));
    lines.insert(lines.end(), m_labelled.begin(), m_labelled.end());
    for (const double v : lines) {
        const bool labelled = std::find(m_labelled.begin(), m_labelled.end(), v) != m_labelled.end();
        out << "<line x1=\"" << svg::plotLeft << "\" y1=\"" << y(v) << "\" x2=\"" << svg::plotRight << "\" y2=\""
            << y(v) << "\"" << (labelled ? "" : " stroke-opacity=\"0.45\"") << "/>\n";
    }
    out << "</g>\n";
}

void fatigueGraph::axes(std::ostream& out) const {
    svg::frame(out);
    out << "<g stroke=\"#404040\" stroke-width=\"1\">\n";
    for (const double s : m_s.ticks)
        out << "<line x1=\"" << x(s) << "\" y1=\"" << svg::plotBottom << "\" x2=\"" << x(s) << "\" y2=\""
            << svg::plotBottom + 6 << "\"/>\n";
    for (const double v : m_labelled)
        out << "<line x1=\"" << svg::plotLeft - 6 << "\" y1=\"" << y(v) << "\" x2=\"" << svg::plotLeft << "\" y2=\""
            << y(v) << "\"/>\n";
    out << "</g>\n";
    const std::string label = "font-size=\"12\" fill=\"#303030\"";
    for (const double s : m_s.ticks)
        svg::text(out, x(s), svg::plotBottom + 22, "middle", label, svg::fixed(s, m_s.decimals));
    for (const double v : m_labelled) svg::text(out, svg::plotLeft - 10, y(v) + 4.5, "end", label, powerLabel(v));
    const std::string title = "font-size=\"15\" fill=\"#202020\"";
    svg::text(out, 0.5 * (svg::plotLeft + svg::plotRight), svg::plotBottom + 52, "middle", title,
              "Arc length s (m)");
    const double middle = 0.5 * (svg::plotTop + svg::plotBottom);
    out << "<text x=\"14\" y=\"" << middle << "\" text-anchor=\"middle\" transform=\"rotate(-90 14 " << middle
        << ")\" " << title << ">Miner damage (-)</text>\n";
}

// Consecutive points with damage form one stretch of line; a lone point is a short dash.
void fatigueGraph::damageLine(std::ostream& out) const {
    const std::vector<double>& s = m_fatigue.arcLength();
    out << "<path id=\"damage\" clip-path=\"url(#plotArea)\" fill=\"none\" stroke=\"" << lineColour
        << "\" stroke-width=\"2.2\" stroke-linejoin=\"round\" stroke-linecap=\"round\" d=\"";
    const int n = static_cast<int>(m_damage.size());
    for (int j = 0; j < n; ++j) {
        if (!positive(m_damage[j])) continue;
        const bool starts = j == 0 || !positive(m_damage[j - 1]);
        const bool alone = starts && (j + 1 == n || !positive(m_damage[j + 1]));
        if (alone)
            out << "M" << x(s[j]) - 4 << " " << y(m_damage[j]) << "L" << x(s[j]) + 4 << " " << y(m_damage[j]);
        else
            out << (starts ? "M" : "L") << x(s[j]) << " " << y(m_damage[j]);
    }
    out << "\"/>\n";
    if (m_highest < 0)
        svg::text(out, 0.5 * (svg::plotLeft + svg::plotRight), 0.5 * (svg::plotTop + svg::plotBottom), "middle",
                  "font-size=\"16\" fill=\"#505050\"", "No load cycle counted: damage 0 at every point");
}

void fatigueGraph::highestMarker(std::ostream& out) const {
    if (m_highest < 0) return;
    out << "<circle id=\"highest\" cx=\"" << x(m_fatigue.arcLength()[m_highest]) << "\" cy=\""
        << y(m_damage[m_highest]) << "\" r=\"4.5\" fill=\"" << highestColour
        << "\" stroke=\"#ffffff\" stroke-width=\"1.2\"/>\n";
}

// Inside the plot's top right corner, on white, so that a long title keeps its room.
void fatigueGraph::legend(std::ostream& out) const {
    const double left = svg::plotRight - 160;
    const double top = svg::plotTop + 8;
    const std::string label = "font-size=\"13\" fill=\"#303030\"";
    out << "<g id=\"legend\">\n";
    out << "<rect x=\"" << left - 10 << "\" y=\"" << top << "\" width=\"162\" height=\"52\" fill=\"#ffffff\" "
        << "fill-opacity=\"0.9\" stroke=\"#c8c8c8\" stroke-width=\"1\"/>\n";
    out << "<line x1=\"" << left << "\" y1=\"" << top + 17 << "\" x2=\"" << left + 28 << "\" y2=\"" << top + 17
        << "\" stroke=\"" << lineColour << "\" stroke-width=\"2.2\" stroke-linecap=\"round\"/>\n";
    svg::text(out, left + 38, top + 21.5, "start", label, "damage");
    out << "<circle cx=\"" << left + 14 << "\" cy=\"" << top + 38 << "\" r=\"4.5\" fill=\"" << highestColour
        << "\" stroke=\"#ffffff\" stroke-width=\"1.2\"/>\n";
    svg::text(out, left + 38, top + 42.5, "start", label, "highest damage");
    out << "</g>\n";
}

double fatigueGraph::x(double s) const {
    return svg::plotLeft + (s - m_s.low) / (m_s.high - m_s.low) * (svg::plotRight - svg::plotLeft);
}

double fatigueGraph::y(double damage) const {
    const double position = std::log10(damage / m_scale.low) / std::log10(m_scale.high / m_scale.low);
    return svg::plotBottom - position * (svg::plotBottom - svg::plotTop);
}

}  // namespace kelva
