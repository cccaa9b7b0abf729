/*
 * Draws a campaign's per-cable SVG graphs from campaignMerge's figures, using svgWriter for the
 * page. Each graph builds a plot: an arc-length axis from arcAxis plus a y range, linear in kN for
 * the envelope and in decades of years for the life. The plot turns values into pixels with x and
 * y, and into SVG path data with path, which leaves gaps at missing values. axes draws the grid,
 * frame, tick labels and titles, and legend lays colour keys out in one row. Both graphs write
 * open, title, axes, their shapes, legend and close, in that order, into a string.
 */
#include "campaign/campaignGraph.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <limits>
#include <sstream>

#include "campaign/campaignTables.h"
#include "graphs/svgWriter.h"

namespace kelva {

namespace {

using sw = svgWriter;
constexpr int sTicks = 8;
constexpr int tensionTicks = 6;
constexpr double kiloNewton = 1e-3;
constexpr double shownDecades = 8.0;
const char* const bandFill = "#9ecae1";
const char* const bandEdge = "#4292c6";
const char* const lifeColour = "#08306b";
const char* const markColour = "#cb181d";
// Colours of the groups' MPM lines, repeated for more groups.
const char* const groupColours[] = {"#d94801", "#238b45", "#6a51a3", "#cb181d", "#525252", "#8c6d31"};

plotAxis arcAxis(const std::vector<double>& s) {
    // A cable with no points gets a 0 to 1 axis. Otherwise the axis spans the first to the last
    // arc length as stored.
    if (s.empty()) return plotAxis::niceAxis(0.0, 1.0, sTicks, false);
    return plotAxis::niceAxis(s.front(), s.back(), sTicks, false);
}

}  // namespace

double campaignGraph::plot::x(double arc) const {
    // With s from 0 to 100 m, an arc of 25 lands a quarter of the way from plotLeft to plotRight.
    return sw::plotLeft + (arc - s.low) / (s.high - s.low) * (sw::plotRight - sw::plotLeft);
}

double campaignGraph::plot::y(double value) const {
    // In log mode yLow and yHigh are decades. With 1 and 9, a value of 1000 gives v 3, a quarter
    // of the way up from plotBottom.
    const double v = logarithmic ? std::log10(value) : value;
    return sw::plotBottom - (v - yLow) / (yHigh - yLow) * (sw::plotBottom - sw::plotTop);
}

std::string campaignGraph::plot::path(const std::vector<double>& arc, const std::vector<double>& values) const {
    std::ostringstream out;
    out << std::fixed << std::setprecision(2);
    bool open = false;
    for (std::size_t j = 0; j < values.size(); ++j) {
        // NaN, infinite and, on a log axis, non-positive values are skipped. The next drawable
        // point starts a new subpath with M, so a NaN at j=2 of 5 gives "M L" then "M L".
        const bool drawable = std::isfinite(values[j]) && (!logarithmic || values[j] > 0.0);
        if (!drawable) {
            open = false;
            continue;
        }
        out << (open ? "L" : "M") << x(arc[j]) << " " << y(values[j]);
        open = true;
    }
    return out.str();
}

void campaignGraph::axes(std::ostream& out, const plot& p, const std::vector<double>& yTicks,
                         const std::vector<std::string>& yLabels, const std::string& yTitle) {
    // The grid is written before the frame and labels, so it lies underneath them.
    out << "<g stroke=\"#e3e3e3\" stroke-width=\"1\">\n";
    for (const double s : p.s.ticks)
        out << "<line x1=\"" << p.x(s) << "\" y1=\"" << sw::plotTop << "\" x2=\"" << p.x(s) << "\" y2=\""
            << sw::plotBottom << "\"/>\n";
    for (const double t : yTicks)
        out << "<line x1=\"" << sw::plotLeft << "\" y1=\"" << p.y(t) << "\" x2=\"" << sw::plotRight << "\" y2=\""
            << p.y(t) << "\"/>\n";
    out << "</g>\n";
    sw::frame(out);
    const std::string label = "font-size=\"13\" fill=\"#303030\"";
    for (const double s : p.s.ticks) sw::text(out, p.x(s), sw::plotBottom + 22, "middle", label, sw::fixed(s, p.s.decimals));
    for (std::size_t i = 0; i < yTicks.size(); ++i)
        sw::text(out, sw::plotLeft - 10, p.y(yTicks[i]) + 4.5, "end", label, yLabels[i]);
    const std::string title = "font-size=\"15\" fill=\"#202020\"";
    sw::text(out, 0.5 * (sw::plotLeft + sw::plotRight), sw::plotBottom + 52, "middle", title, "Arc length s (m)");
    const double middle = 0.5 * (sw::plotTop + sw::plotBottom);
    // Rotated about its own anchor (30, middle), so the title reads bottom to top beside the plot.
    out << "<text x=\"30\" y=\"" << middle << "\" text-anchor=\"middle\" transform=\"rotate(-90 30 " << middle << ")\" "
        << title << ">" << sw::escaped(yTitle) << "</text>\n";
}

void campaignGraph::legend(std::ostream& out, const std::vector<std::pair<std::string, std::string>>& entries) {
    double x = sw::plotLeft;
    for (const auto& [colour, name] : entries) {
        out << "<rect x=\"" << x << "\" y=\"76\" width=\"18\" height=\"10\" fill=\"" << colour << "\"/>\n";
        sw::text(out, x + 24, 86, "start", "font-size=\"13\" fill=\"#303030\"", sw::escaped(name));
        // The next entry's position is estimated at 7.5 px per byte of the name, without measuring
        // the text.
        x += 36 + 7.5 * static_cast<double>(name.size());
    }
}

std::string campaignGraph::envelope(const campaignMerge::cableFigures& c) const {
    // Values are held in kN. Points where no case had values become NaN, which leaves gaps in the
    // band.
    std::vector<double> top(c.points()), bottom(c.points());
    double low = std::numeric_limits<double>::infinity(), high = -low;
    int highest = -1;
    for (int j = 0; j < c.points(); ++j) {
        const bool has = c.maximum[j].caseIndex >= 0;
        top[j] = has ? c.maximum[j].value * kiloNewton : std::nan("");
        bottom[j] = has ? c.minimum[j].value * kiloNewton : std::nan("");
        if (!has) continue;
        low = std::min(low, bottom[j]);
        if (top[j] > high) {
            high = top[j];
            highest = j;
        }
    }
    // When no point had values, the tension axis falls back to 0 to 1.
    if (highest < 0) low = 0.0, high = 1.0;
    plot p{arcAxis(c.arcLength), 0.0, 1.0, false};
    // The axis always includes zero and adds 5% above the largest maximum: 200 kN asks niceAxis
    // for 0 to 210.
    const plotAxis t = plotAxis::niceAxis(std::min(0.0, low), high * 1.05, tensionTicks, true);
    p.yLow = t.low;
    p.yHigh = t.high;
    std::ostringstream out;
    sw::open(out);
    std::string detail = std::to_string(c.groups.size()) + " groups";
    // The detail quotes the largest tension in N as stored, with its place, case and time.
    if (highest >= 0)
        detail += "; largest " + sw::plain(c.maximum[highest].value) + " N at s = " + sw::plain(c.arcLength[highest]) +
                  " m in case " + m_merge.caseName(c.maximum[highest].caseIndex) + ", t = " +
                  sw::plain(c.maximum[highest].time) + " s";
    sw::title(out, c.name + ": tension envelope over every case", detail);
    std::vector<std::string> labels;
    for (const double v : t.ticks) labels.push_back(sw::fixed(v, t.decimals));
    axes(out, p, t.ticks, labels, "Tension (kN)");
    // The band: the maximum along the top, back along the minimum.
    std::string band = p.path(c.arcLength, top);
    // The bottom is reversed so the outline runs right along the maxima and back left along the
    // minima.
    std::vector<double> rs(c.arcLength.rbegin(), c.arcLength.rend()), rb(bottom.rbegin(), bottom.rend());
    std::string back = p.path(rs, rb);
    // The reversed path's opening M becomes L, joining both halves into one outline that Z closes.
    if (!back.empty()) back[0] = 'L';
    out << "<path id=\"envelope\" clip-path=\"url(#plotArea)\" fill=\"" << bandFill << "\" fill-opacity=\"0.75\" stroke=\""
        << bandEdge << "\" stroke-width=\"1\" d=\"" << band << back << "Z\"/>\n";
    std::vector<std::pair<std::string, std::string>> entries = {{bandFill, "min-max over all cases"}};
    int colour = 0;
    for (const campaignMerge::groupFigures& g : c.groups) {
        // fitGroups fits only groups of two or more cases. Groups without extremes get no line, no
        // legend entry and no colour.
        if (g.extremes.empty()) continue;
        std::vector<double> mpm;
        for (const gumbelFit& e : g.extremes) mpm.push_back(e.mpm * kiloNewton);
        // Colours repeat after six drawn groups.
        const char* stroke = groupColours[colour++ % std::size(groupColours)];
        out << "<path class=\"mpm\" clip-path=\"url(#plotArea)\" fill=\"none\" stroke=\"" << stroke
            << "\" stroke-width=\"2\" d=\"" << p.path(c.arcLength, mpm) << "\"/>\n";
        entries.push_back({stroke, "MPM " + g.group});
    }
    legend(out, entries);
    sw::close(out);
    return out.str();
}

std::string campaignGraph::life(const campaignMerge::cableFigures& c) const {
    std::vector<double> years(c.points());
    double shortest = std::numeric_limits<double>::infinity(), longest = 0.0;
    int weakest = -1;
    for (int j = 0; j < c.points(); ++j) {
        // Non-finite lives are left out of the extremes but still passed to path, where they leave
        // gaps.
        years[j] = campaignTables::lifeYears(c.annualDamage[j]);
        if (!std::isfinite(years[j])) continue;
        longest = std::max(longest, years[j]);
        if (years[j] < shortest) {
            shortest = years[j];
            weakest = j;
        }
    }
    // The short lives matter: the axis starts below the shortest and shows at
    // most shownDecades above it; longer lives leave the top of the plot.
    double low = 0.0, high = 1.0;
    if (weakest >= 0) {
        // The 1e-9 nudges keep exact powers of ten in their own decade despite rounding in log10.
        // Shortest 35 and longest 2e12 years give low 1 and ceil 13, clamped to 9, so the axis
        // runs from 1e1 to 1e9.
        low = std::floor(std::log10(shortest) + 1e-9);
        high = std::clamp(std::ceil(std::log10(longest) - 1e-9), low + 1.0, low + shownDecades);
    }
    plot p{arcAxis(c.arcLength), low, high, true};
    std::ostringstream out;
    sw::open(out);
    const std::string detail = weakest < 0 ? std::string("no fatigue damage")
                                           : "shortest life " + sw::plain(shortest) + " years at s = " +
                                                 sw::plain(c.arcLength[weakest]) + " m, top case " +
                                                 m_merge.caseName(c.topCase[weakest]);
    sw::title(out, c.name + ": annual fatigue life over the campaign", detail);
    std::vector<double> ticks;
    std::vector<std::string> labels;
    // One tick per decade from yLow to yHigh, labelled "1e1", "1e2" and so on.
    for (int e = static_cast<int>(p.yLow); e <= static_cast<int>(p.yHigh); ++e) {
        ticks.push_back(std::pow(10.0, e));
        labels.push_back("1e" + std::to_string(e));
    }
    axes(out, p, ticks, labels, "Fatigue life (years)");
    out << "<path id=\"life\" clip-path=\"url(#plotArea)\" fill=\"none\" stroke=\"" << lifeColour
        << "\" stroke-width=\"2.2\" d=\"" << p.path(c.arcLength, years) << "\"/>\n";
    // The marker appears only when some point has a finite life.
    if (weakest >= 0)
        out << "<circle id=\"shortest\" cx=\"" << p.x(c.arcLength[weakest]) << "\" cy=\"" << p.y(shortest)
            << "\" r=\"4.5\" fill=\"" << markColour << "\"/>\n";
    legend(out, {{lifeColour, "life (years)"}, {markColour, "shortest"}});
    sw::close(out);
    return out.str();
}

}  // namespace kelva
