/*
 * Builds the campaign's HTML page and writes it together with each cable's SVG graphs. Each table
 * method walks the merged cables in their stored order and, for each cable or each cable and
 * group, picks the one point where its figure is largest, so a table has at most one row per cable
 * or per cable and group. Tables whose figures were not computed return an empty string and so
 * leave no trace in the page. html() joins the header, the first section, the tables, the graphs
 * under one running number and the cases table last; writeAll writes the graphs as separate files
 * and then the page. The file and the merge are held by reference and must outlive the report.
 */
#include "campaign/campaignReport.h"

#include <cmath>
#include <filesystem>
#include <limits>

#include "campaign/campaignFile.h"
#include "campaign/campaignTables.h"
#include "graphs/campaignGraph.h"
#include "graphs/seedsGraph.h"
#include "graphs/svgWriter.h"
#include "output/outputFile.h"
#include "record/fileDigest.h"
#include "report/reportPage.h"

namespace kelva {

namespace {

// Short local names for the reportPage formatters, so that each table row fits on a line or two.
std::string esc(const std::string& text) { return reportPage::escaped(text); }
std::string num(double x) { return reportPage::number(x); }
std::string kN(double x) { return reportPage::kiloNewtons(x); }
std::string row(const std::vector<std::string>& cells) { return reportPage::row(cells); }
std::string head(const std::vector<std::string>& cells) { return reportPage::head(cells); }

// "600 s", or "from 580 to 600 s" when the seeds differ.
std::string span(double shortest, double longest) {
    // An exact comparison: seeds of 600 and 600 s give "600 s", seeds of 580 and 600 s give "from
    // 580 to 600 s".
    if (shortest == longest) return num(shortest) + " s";
    return "from " + num(shortest) + " to " + num(longest) + " s";
}

// The graphs name the cases that reached an extreme.
campaignGraph graphsOf(const campaignFile& file) {
    // Names in the file's case order, the order the partials follow and so the order of the case
    // indices held in the merged figures.
    std::vector<std::string> names;
    for (const campaignCase& c : file.cases()) names.push_back(c.name);
    return campaignGraph(names);
}

}  // namespace

std::string campaignReport::tensionTable() const {
    std::string out = "<h2>Largest tension per line</h2>\n<table id=\"tensionTable\">\n" +
                      head({"line", "Tmax [kN]", "case", "s [m]", "t [s]"});
    for (const campaignMerge::cableFigures& c : m_merge.cables()) {
        // j stays -1 until a point that some case reached, one whose caseIndex is at least 0, is
        // found; a strict comparison keeps the first of equal maxima, so maxima 10, 12, 12 at
        // points 0, 1, 2 pick point 1.
        int j = -1;
        for (int i = 0; i < c.points(); ++i)
            if (c.maximum[i].caseIndex >= 0 && (j < 0 || c.maximum[i].value > c.maximum[j].value)) j = i;
        // No point was reached by any case, or the cable has no points: the line still gets a row,
        // of dashes.
        if (j < 0) {
            out += row({esc(c.name), "–", "–", "–", "–"});
            continue;
        }
        out += row({esc(c.name), kN(c.maximum[j].value), esc(m_merge.caseName(c.maximum[j].caseIndex)),
                    num(c.arcLength[j]), num(c.maximum[j].time)});
    }
    return out + "</table>\n";
}

std::string campaignReport::lifeTable() const {
    // Without fatigue the section is left out altogether, heading included.
    if (!m_merge.hasFatigue()) return "";
    const bool spectral = m_merge.hasSpectral();
    std::vector<std::string> columns = {"line", "life [years]", "annual damage", "s [m]", "top case"};
    // The spectral columns go after the rainflow ones, in the same order as the cells appended
    // below.
    if (spectral) columns.insert(columns.end(), {"life NB [years]", "life Dirlik [years]", "life TB [years]"});
    std::string out = "<h2>Shortest fatigue life per line</h2>\n";
    if (spectral)
        out += "<p>Rainflow life at the point of the line where it is shortest, and beside it the narrow-band, "
               "Dirlik and Tovo-Benasciutti lives from the spectra at the same point.</p>\n";
    out += "<table id=\"lifeTable\">\n" + head(columns);
    for (const campaignMerge::cableFigures& c : m_merge.cables()) {
        int j = -1;
        // The largest annual damage is the shortest life; no case filter applies here, and ties
        // keep the first point.
        for (int i = 0; i < c.points(); ++i)
            if (j < 0 || c.annualDamage[i] > c.annualDamage[j]) j = i;
        // Only a cable with no points leaves j at -1, and unlike the tension table it then gets no
        // row.
        if (j < 0) continue;
        // topCase is negative where no case contributed to the point, shown as a dash.
        const int top = c.topCase[j];
        std::vector<std::string> cells = {esc(c.name), num(campaignFigures::lifeYears(c.annualDamage[j])),
                                          num(c.annualDamage[j]), num(c.arcLength[j]),
                                          top < 0 ? "–" : esc(m_merge.caseName(top))};
        // The spectral lives are taken at the point chosen by the rainflow damage, not each at its
        // own shortest point.
        if (spectral)
            cells.insert(cells.end(), {num(campaignFigures::lifeYears(c.annualDamageNB[j])),
                                       num(campaignFigures::lifeYears(c.annualDamageDirlik[j])),
                                       num(campaignFigures::lifeYears(c.annualDamageTB[j]))});
        out += row(cells);
    }
    return out + "</table>\n";
}

std::string campaignReport::extremesTable() const {
    const durations& d = m_durations;
    std::string out = "<h2>Most probable maximum tension of a seed's duration per condition</h2>\n"
                      "<p>Gumbel fit by moments of the maxima of the seeds of each condition with at least two seeds: "
                      "the most probable maximum over the duration of one seed (" +
                      span(d.shortestSeed, d.longestSeed) +
                      "), not over the target duration of the short-term statistics; shown at the point of the line "
                      "where the MPM is largest.</p>\n<table id=\"mpmTable\">\n" +
                      head({"line", "condition", "seeds", "MPM of a seed [kN]", "beta [kN]", "largest [kN]", "s [m]"});
    for (const campaignMerge::cableFigures& c : m_merge.cables()) {
        for (const campaignMerge::groupFigures& g : c.groups) {
            // A group with no Gumbel fit, as when it has fewer than two seeds, has no extremes and
            // no row.
            if (g.extremes.empty()) continue;
            int j = -1;
            for (int i = 0; i < c.points(); ++i)
                if (std::isfinite(g.extremes[i].mpm) && (j < 0 || g.extremes[i].mpm > g.extremes[j].mpm)) j = i;
            if (j < 0) continue;
            const gumbelFit& e = g.extremes[j];
            out += row({esc(c.name), esc(g.group), std::to_string(e.seeds), kN(e.mpm), kN(e.beta), kN(e.largest),
                        num(c.arcLength[j])});
        }
    }
    return out + "</table>\n";
}

std::string campaignReport::statsTable() const {
    // Only with -stats; even then a group without averaged figures finds no point below and is
    // skipped.
    if (!m_merge.hasStats()) return "";
    std::string out = "<h2>Short-term most probable maximum of " + num(m_durations.target) +
                      " s per condition</h2>\n"
                      "<p>Mean over the seeds of each condition of the most probable maximum of the target duration (" +
                      num(m_durations.target) +
                      " s, -duration) from the fit of each seed's peaks (-fit): the figure the design check uses; "
                      "shown at the point of the line where it is largest.</p>\n<table id=\"statsTable\">\n" +
                      head({"line", "condition", "seeds", "MPM of " + num(m_durations.target) + " s [kN]", "mean [kN]",
                            "std [kN]", "max [kN]", "s [m]"});
    for (const campaignMerge::cableFigures& c : m_merge.cables()) {
        for (const campaignMerge::groupFigures& g : c.groups) {
            int j = -1;
            // Bounded by the group's own stats size rather than the cable's point count, since
            // that vector may be empty.
            for (int i = 0; i < static_cast<int>(g.stats.size()); ++i)
                if (std::isfinite(g.stats[i].mpm) && (j < 0 || g.stats[i].mpm > g.stats[j].mpm)) j = i;
            if (j < 0) continue;
            const campaignFigures::seedAverage& a = g.stats[j];
            out += row({esc(c.name), esc(g.group), std::to_string(a.seeds), kN(a.mpm), kN(a.mean), kN(a.std),
                        kN(a.max), num(c.arcLength[j])});
        }
    }
    return out + "</table>\n";
}

std::string campaignReport::seedsTable() const {
    std::string rows;
    for (const campaignMerge::cableFigures& c : m_merge.cables())
        for (const campaignMerge::groupFigures& g : c.groups) {
            // seedRows is filled only with a confidence level; its last row is the one that uses
            // all the seeds.
            if (g.seedRows.empty()) continue;
            const campaignFigures::seedRow& r = g.seedRows.back();
            rows += row({esc(c.name), esc(g.group), std::to_string(r.seeds), kN(r.interval.mpm), kN(r.interval.low),
                         kN(r.interval.high), num(r.halfWidth()), num(c.arcLength[g.seedPoint])});
        }
    // No group has a seed convergence: the section, heading included, is left out.
    if (rows.empty()) return "";
    return "<h2>Seeds</h2>\n<p>The Gumbel MPM of a seed's duration (" + span(m_durations.shortestSeed, m_durations.longestSeed) +
           ") of each condition with all its seeds and its bootstrap interval, at the "
           "point of the line where the MPM is largest; the half width, (high - low) / (2 MPM), shows how far more "
           "seeds could still move it. Each condition's rows for fewer seeds are in &lt;line&gt;_seeds_&lt;condition&gt;.dat."
           "</p>\n<table id=\"seedsTable\">\n" +
           head({"line", "condition", "seeds", "MPM of a seed [kN]", "low [kN]", "high [kN]", "half width", "s [m]"}) + rows +
           "</table>\n";
}

std::string campaignReport::casesTable() const {
    // Every case in file order with its hours per year, the weights of its annual damage.
    std::string out = "<h2>Cases</h2>\n<table id=\"casesTable\">\n" + head({"case", "condition", "hours per year"});
    for (const campaignCase& c : m_file.cases()) out += row({esc(c.name), esc(c.group), num(c.hours)});
    return out + "</table>\n";
}

std::string campaignReport::html() const {
    // Only the file name appears in the title and header, so the page does not show the folder the
    // campaign was read from.
    const std::string name = std::filesystem::path(m_file.path()).filename().string();
    std::string out = reportPage::open("Campaign " + name) +
                      reportPage::header("the campaign " + name + ", " +
                                             std::to_string(m_file.cases().size()) + " cases in " +
                                             std::to_string(m_file.groups().size()) + " conditions",
                                         {{name, fileDigest::sha256Of(m_file.path())}}) +
                      m_firstSection;
    // A fixed order; the tables that return an empty string simply drop out.
    out += tensionTable() + lifeTable() + extremesTable() + seedsTable() + statsTable();
    out += "<h2>Graphs</h2>\n";
    const campaignGraph graphs = graphsOf(m_file);
    // Pre-incremented below, so the graphs are numbered from 1 and the count runs on across all
    // cables.
    int graph = 0;
    for (const campaignMerge::cableFigures& c : m_merge.cables()) {
        out += reportPage::inlineSvg(graphs.envelope(c), ++graph);
        if (m_merge.hasFatigue()) out += reportPage::inlineSvg(graphs.life(c), ++graph);
        if (m_merge.hasStats()) out += reportPage::inlineSvg(graphs.stats(c), ++graph);
        // One seed graph per group that has a seed convergence, the same test the seeds table
        // uses.
        for (const campaignMerge::groupFigures& g : c.groups)
            if (!g.seedRows.empty()) out += reportPage::inlineSvg(seedsGraph(c, g).svg(), ++graph);
    }
    return out + casesTable() + reportPage::close();
}

void campaignReport::writeAll(const std::string& folder) const {
    // The same graphs as html() inlines, each as its own file named after the cable, then the page
    // itself last.
    const campaignGraph graphs = graphsOf(m_file);
    for (const campaignMerge::cableFigures& c : m_merge.cables()) {
        outputFile::writeText(folder + "/" + c.name + "_envelope.svg", graphs.envelope(c));
        if (m_merge.hasFatigue()) outputFile::writeText(folder + "/" + c.name + "_life.svg", graphs.life(c));
        if (m_merge.hasStats()) outputFile::writeText(folder + "/" + c.name + "_stats.svg", graphs.stats(c));
        for (const campaignMerge::groupFigures& g : c.groups)
            if (!g.seedRows.empty())
                outputFile::writeText(folder + "/" + c.name + "_seeds_" + g.group + ".svg", seedsGraph(c, g).svg());
    }
    outputFile::writeText(folder + "/report.html", html());
}

}  // namespace kelva
