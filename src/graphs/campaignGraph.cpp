/*
 * Builds a campaign's per-cable SVG graphs as strings: the tension envelope, the per-group
 * short-term statistics and the annual fatigue life. Each graph method first scans the cable's
 * points for the value range and for the point it names in the title. It then builds a plot from
 * an arcLengthAxis and a nice or logarithmic value axis. Output follows one order: open, title,
 * axes (grid under frame and labels), data paths, legend, close. plot::path turns a value series
 * into one SVG path string, and case indices from the figures are looked up in m_caseNames.
 */
#include "graphs/campaignGraph.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <limits>
#include <sstream>

#include "graphs/graphPalette.h"
#include "graphs/logAxis.h"
#include "graphs/plotAxis.h"
#include "graphs/svgWriter.h"

namespace kelva {

namespace {

using sw = svgWriter;
using palette = graphPalette;
constexpr int tensionTicks = 6;
// Figures are in N, while the axes and paths are in kN, so each value is multiplied by this.
constexpr double kiloNewton = 1e-3;
// The short lives matter: the axis starts below the shortest and shows at
// most this many decades above it; longer lives leave the top of the plot.
constexpr int shownDecades = 8;

}  // namespace

double campaignGraph::plot::y(double value) const {
    const double v = logarithmic ? std::log10(value) : value;
    // On a logarithmic plot the value is turned into its log10 first, so yLow and yHigh must then
    // be log10 bounds, as life() sets them. Linear example: with yLow 0 and yHigh 10, a value of 5
    // lands halfway between plotBottom and plotTop.
    return sw::plotBottom - (v - yLow) / (yHigh - yLow) * (sw::plotBottom - sw::plotTop);
}

std::string campaignGraph::plot::path(const std::vector<double>& arc, const std::vector<double>& values) const {
    std::ostringstream out;
    out << std::fixed << std::setprecision(2);
    bool open = false;
    for (std::size_t j = 0; j < values.size(); ++j) {
        // A NaN, an infinity or, on a log plot, a value at or below zero ends the stroke, and the
        // next drawable point starts a new one with M. For example, values {1, NaN, 2, 3} give M,
        // then M, L.
        const bool drawable = std::isfinite(values[j]) && (!logarithmic || values[j] > 0.0);
        if (!drawable) {
            open = false;
            continue;
        }
        // arc and values are read at the same index, so arc needs at least as many entries as
        // values.
        out << (open ? "L" : "M") << s.x(arc[j]) << " " << y(values[j]);
        open = true;
    }
    return out.str();
}

void campaignGraph::axes(std::ostream& out, const plot& p, const valueAxis& values) {
    sw::openGroup(out, palette::grid);
    p.s.gridLines(out);
    for (const double t : values.ticks) sw::valueGridLine(out, p.y(t));
    sw::closeGroup(out);
    sw::frame(out);
    p.s.labels(out, values.labelStyle);
    for (std::size_t i = 0; i < values.ticks.size(); ++i)
        sw::valueLabel(out, p.y(values.ticks[i]), values.labelStyle, values.labels[i]);
    arcLengthAxis::title(out);
    sw::valueTitle(out, values.titleX, values.title);
}

void campaignGraph::legend(std::ostream& out, const std::vector<std::pair<std::string, std::string>>& entries) {
    double x = sw::plotLeft;
    for (const auto& [colour, name] : entries) {
        out << "<rect x=\"" << x << "\" y=\"76\" width=\"18\" height=\"10\" fill=\"" << colour << "\"/>\n";
        sw::text(out, x + 24, 86, "start", sw::labelStyle(), sw::escaped(name));
        // Each swatch moves the next one on by 36 plus an estimated 7.5 per character of the name:
        // "MPM A" moves it by 73.5.
        x += 36 + 7.5 * static_cast<double>(name.size());
    }
}

std::string campaignGraph::envelope(const campaignFigures::cableFigures& c) const {
    std::vector<double> top(c.points()), bottom(c.points());
    double low = std::numeric_limits<double>::infinity(), high = -low;
    int highest = -1;
    for (int j = 0; j < c.points(); ++j) {
        // A negative caseIndex means no case gave figures at this point. Both bounds then become
        // NaN, so path leaves a gap in the band and the point takes no part in the range.
        const bool has = c.maximum[j].caseIndex >= 0;
        top[j] = has ? c.maximum[j].value * kiloNewton : std::nan("");
        bottom[j] = has ? c.minimum[j].value * kiloNewton : std::nan("");
        if (!has) continue;
        low = std::min(low, bottom[j]);
        // The strict comparison keeps the first point among equal largest maxima.
        if (top[j] > high) {
            high = top[j];
            highest = j;
        }
    }
    // Without any figures the range becomes [0, 1], so the axis still spans something.
    if (highest < 0) low = 0.0, high = 1.0;
    plot p{arcLengthAxis(c.arcLength), 0.0, 1.0, false};
    // The lower end is never above zero and the top gets 5% room: low 120 and high 400 ask for an
    // axis over 0 to 420.
    const plotAxis t = plotAxis::niceAxis(std::min(0.0, low), high * 1.05, tensionTicks, true);
    p.yLow = t.low;
    p.yHigh = t.high;
    std::ostringstream out;
    sw::open(out);
    std::string detail = std::to_string(c.groups.size()) + " groups";
    if (highest >= 0)
        detail += "; largest " + sw::plain(c.maximum[highest].value) + " N at s = " + sw::plain(c.arcLength[highest]) +
                  " m in case " + m_caseNames.at(c.maximum[highest].caseIndex) + ", t = " +
                  sw::plain(c.maximum[highest].time) + " s";
    sw::title(out, c.name + ": tension envelope over every case", detail);
    valueAxis tension{t.ticks, {}, "Tension (kN)", sw::labelStyle(), sw::valueTitleX};
    for (const double v : t.ticks) tension.labels.push_back(sw::fixed(v, t.decimals));
    axes(out, p, tension);
    // The band: the maximum along the top, back along the minimum.
    std::string band = p.path(c.arcLength, top);
    // Reversed copies let path walk from the far end back, so the outline returns right to left
    // along the minima.
    std::vector<double> rs(c.arcLength.rbegin(), c.arcLength.rend()), rb(bottom.rbegin(), bottom.rend());
    std::string back = p.path(rs, rb);
    // The return path would start with M and open a new subpath. Turning its first letter into L
    // joins it to the top line, and Z closes the band as one shape.
    if (!back.empty()) back[0] = 'L';
    out << "<path id=\"envelope\" clip-path=\"url(#plotArea)\" fill=\"" << palette::bandFill
        << "\" fill-opacity=\"0.75\" stroke=\"" << palette::bandEdge << "\" stroke-width=\"1\" d=\"" << band << back
        << "Z\"/>\n";
    std::vector<std::pair<std::string, std::string>> entries = {{palette::bandFill, "min-max over all cases"}};
    std::size_t colour = 0;
    for (const campaignFigures::groupFigures& g : c.groups) {
        if (g.extremes.empty()) continue;
        std::vector<double> mpm;
        for (const gumbelFit& e : g.extremes) mpm.push_back(e.mpm * kiloNewton);
        // colour advances only for groups that draw a line, so the drawn groups take the palette
        // in order and wrap after its six entries.
        const char* stroke = palette::groups[colour++ % palette::groups.size()];
        out << "<path class=\"mpm\" clip-path=\"url(#plotArea)\" fill=\"none\" stroke=\"" << stroke
            << "\" stroke-width=\"2\" d=\"" << p.path(c.arcLength, mpm) << "\"/>\n";
        entries.push_back({stroke, "MPM " + g.group});
    }
    legend(out, entries);
    sw::close(out);
    return out.str();
}

std::string campaignGraph::stats(const campaignFigures::cableFigures& c) const {
    // Rows are added only for groups with stats, so row k is the k-th such group. The drawing loop
    // below skips the same groups in the same order to keep k aligned.
    std::vector<std::vector<double>> mpm, maximum;  // per group with figures, kN
    double high = 0.0;
    for (const campaignFigures::groupFigures& g : c.groups) {
        if (g.stats.empty()) continue;
        mpm.emplace_back();
        maximum.emplace_back();
        for (const campaignFigures::seedAverage& a : g.stats) {
            mpm.back().push_back(a.mpm * kiloNewton);
            maximum.back().push_back(a.max * kiloNewton);
            // Only finite values raise high, and high starts at zero, so the axis is asked to
            // begin at zero.
            for (const double v : {mpm.back().back(), maximum.back().back()})
                if (std::isfinite(v)) high = std::max(high, v);
        }
    }
    plot p{arcLengthAxis(c.arcLength), 0.0, 1.0, false};
    // With no positive value the axis falls back to 0 to 1.
    const plotAxis t = plotAxis::niceAxis(0.0, high > 0.0 ? high * 1.05 : 1.0, tensionTicks, true);
    p.yLow = t.low;
    p.yHigh = t.high;
    std::ostringstream out;
    sw::open(out);
    sw::title(out, c.name + ": short-term most probable maximum per group",
              "mean over the seeds of the MPM of the target duration (line) and the largest maximum (dashed)");
    valueAxis tension{t.ticks, {}, "Tension (kN)", sw::labelStyle(), sw::valueTitleX};
    for (const double v : t.ticks) tension.labels.push_back(sw::fixed(v, t.decimals));
    axes(out, p, tension);
    std::vector<std::pair<std::string, std::string>> entries;
    std::size_t k = 0;
    for (const campaignFigures::groupFigures& g : c.groups) {
        if (g.stats.empty()) continue;
        const char* stroke = palette::groups[k % palette::groups.size()];
        out << "<path class=\"mpm\" clip-path=\"url(#plotArea)\" fill=\"none\" stroke=\"" << stroke
            << "\" stroke-width=\"2\" d=\"" << p.path(c.arcLength, mpm[k]) << "\"/>\n";
        out << "<path class=\"maximum\" clip-path=\"url(#plotArea)\" fill=\"none\" stroke=\"" << stroke
            << "\" stroke-width=\"1.5\" stroke-dasharray=\"6 4\" d=\"" << p.path(c.arcLength, maximum[k]) << "\"/>\n";
        entries.push_back({stroke, g.group});
        ++k;
    }
    legend(out, entries);
    sw::close(out);
    return out.str();
}

std::string campaignGraph::life(const campaignFigures::cableFigures& c) const {
    std::vector<double> years(c.points());
    double shortest = std::numeric_limits<double>::infinity(), longest = 0.0;
    int weakest = -1;
    for (int j = 0; j < c.points(); ++j) {
        // A non-finite life stays in years, where path breaks the line, but takes no part in the
        // range or in choosing the weakest point.
        years[j] = campaignFigures::lifeYears(c.annualDamage[j]);
        if (!std::isfinite(years[j])) continue;
        longest = std::max(longest, years[j]);
        if (years[j] < shortest) {
            shortest = years[j];
            weakest = j;
        }
    }
    const logAxis scale =
        logAxis::around(weakest >= 0 ? shortest : 0.0, longest, shownDecades, logAxis::kept::bottom);
    // y() takes log10 of each life, so the plot's bounds are the log10 of the scale's bounds.
    plot p{arcLengthAxis(c.arcLength), std::log10(scale.low), std::log10(scale.high), true};
    std::ostringstream out;
    sw::open(out);
    const std::string detail = weakest < 0 ? std::string("no fatigue damage")
                                           : "shortest life " + sw::plain(shortest) + " years at s = " +
                                                 sw::plain(c.arcLength[weakest]) + " m, top case " +
                                                 m_caseNames.at(c.topCase[weakest]);
    sw::title(out, c.name + ": annual fatigue life over the campaign", detail);
    valueAxis life{scale.labelled, {}, "Fatigue life (years)", sw::style(logAxis::labelFontSize, palette::label),
                   logAxis::titleX};
    for (const double v : scale.labelled) life.labels.push_back(logAxis::label(v));
    axes(out, p, life);
    out << "<path id=\"life\" clip-path=\"url(#plotArea)\" fill=\"none\" stroke=\"" << palette::line
        << "\" stroke-width=\"2.2\" d=\"" << p.path(c.arcLength, years) << "\"/>\n";
    if (weakest >= 0) sw::marker(out, "shortest", p.s.x(c.arcLength[weakest]), p.y(shortest));
    legend(out, {{palette::line, "life (years)"}, {palette::mark, "shortest"}});
    sw::close(out);
    return out.str();
}

}  // namespace kelva
