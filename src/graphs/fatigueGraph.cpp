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

// 10 with the exponent raised.
std::string powerOfTen(int exponent) {
    return "10<tspan dy=\"-7\" font-size=\"10\">" + std::to_string(exponent) + "</tspan>";
}

bool positive(double x) { return x > 0.0 && std::isfinite(x); }

}  // namespace

fatigueGraph::decades fatigueGraph::logAxis(double smallest, double largest, int maxDecades) {
    if (!positive(largest)) return {};
    decades d;
    d.high = static_cast<int>(std::ceil(std::log10(largest) - 1e-9));
    d.low = positive(smallest) ? static_cast<int>(std::floor(std::log10(smallest) + 1e-9)) : d.high - 1;
    d.low = std::clamp(d.low, d.high - maxDecades, d.high - 1);
    return d;
}

fatigueGraph::fatigueGraph(const fatigueStatistics& fatigue) : m_fatigue(fatigue) {
    const std::vector<double>& s = fatigue.arcLength();
    if (!s.empty())
        m_s = rangeGraph::niceAxis(*std::min_element(s.begin(), s.end()), *std::max_element(s.begin(), s.end()),
                                   sTicks, false);
    double smallest = 0.0;
    for (int j = 0; j < fatigue.points(); ++j) {
        m_damage.push_back(fatigue.at(j).damage);
        if (!positive(m_damage[j])) continue;
        if (m_highest < 0 || m_damage[j] > m_damage[m_highest]) m_highest = j;
        smallest = smallest > 0.0 ? std::min(smallest, m_damage[j]) : m_damage[j];
    }
    m_decades = logAxis(smallest, m_highest >= 0 ? m_damage[m_highest] : 0.0, shownDecades);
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
    for (int e = m_decades.low; e <= m_decades.high; ++e)
        for (int k = 1; k <= (e < m_decades.high ? 9 : 1); ++k) {
            const double yk = y(k * std::pow(10.0, e));
            out << "<line x1=\"" << svg::plotLeft << "\" y1=\"" << yk << "\" x2=\"" << svg::plotRight << "\" y2=\""
                << yk << "\"" << (k == 1 ? "" : " stroke-opacity=\"0.45\"") << "/>\n";
        }
    out << "</g>\n";
}

void fatigueGraph::axes(std::ostream& out) const {
    svg::frame(out);
    out << "<g stroke=\"#404040\" stroke-width=\"1\">\n";
    for (const double s : m_s.ticks)
        out << "<line x1=\"" << x(s) << "\" y1=\"" << svg::plotBottom << "\" x2=\"" << x(s) << "\" y2=\""
            << svg::plotBottom + 6 << "\"/>\n";
    for (int e = m_decades.low; e <= m_decades.high; ++e)
        out << "<line x1=\"" << svg::plotLeft - 6 << "\" y1=\"" << y(std::pow(10.0, e)) << "\" x2=\""
            << svg::plotLeft << "\" y2=\"" << y(std::pow(10.0, e)) << "\"/>\n";
    out << "</g>\n";
    const std::string label = "font-size=\"13\" fill=\"#303030\"";
    for (const double s : m_s.ticks)
        svg::text(out, x(s), svg::plotBottom + 22, "middle", label, svg::fixed(s, m_s.decimals));
    for (int e = m_decades.low; e <= m_decades.high; ++e)
        svg::text(out, svg::plotLeft - 10, y(std::pow(10.0, e)) + 4.5, "end", label, powerOfTen(e));
    const std::string title = "font-size=\"15\" fill=\"#202020\"";
    svg::text(out, 0.5 * (svg::plotLeft + svg::plotRight), svg::plotBottom + 52, "middle", title,
              "Arc length s (m)");
    const double middle = 0.5 * (svg::plotTop + svg::plotBottom);
    out << "<text x=\"24\" y=\"" << middle << "\" text-anchor=\"middle\" transform=\"rotate(-90 24 " << middle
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

void fatigueGraph::legend(std::ostream& out) const {
    const double left = svg::plotRight - 168;
    const std::string label = "font-size=\"13\" fill=\"#303030\"";
    out << "<g id=\"legend\">\n";
    out << "<line x1=\"" << left << "\" y1=\"19\" x2=\"" << left + 28 << "\" y2=\"19\" stroke=\"" << lineColour
        << "\" stroke-width=\"2.2\" stroke-linecap=\"round\"/>\n";
    svg::text(out, left + 38, 23.5, "start", label, "damage");
    out << "<circle cx=\"" << left + 14 << "\" cy=\"44\" r=\"4.5\" fill=\"" << highestColour
        << "\" stroke=\"#ffffff\" stroke-width=\"1.2\"/>\n";
    svg::text(out, left + 38, 48.5, "start", label, "highest damage");
    out << "</g>\n";
}

double fatigueGraph::x(double s) const {
    return svg::plotLeft + (s - m_s.low) / (m_s.high - m_s.low) * (svg::plotRight - svg::plotLeft);
}

double fatigueGraph::y(double damage) const {
    const double position = (std::log10(damage) - m_decades.low) / (m_decades.high - m_decades.low);
    return svg::plotBottom - position * (svg::plotBottom - svg::plotTop);
}

}  // namespace kelva
