#include "campaign/campaignReport.h"

#include <cmath>
#include <filesystem>
#include <limits>

#include "campaign/campaignFile.h"
#include "campaign/campaignTables.h"
#include "graphs/campaignGraph.h"
#include "graphs/svgWriter.h"
#include "output/outputFile.h"

namespace kelva {

namespace {

std::string esc(const std::string& text) { return svgWriter::escaped(text); }
std::string num(double x) { return esc(campaignTables::number(x)); }

std::string row(const std::vector<std::string>& cells) {
    std::string out = "<tr>";
    for (const std::string& c : cells) out += "<td>" + c + "</td>";
    return out + "</tr>\n";
}

std::string head(const std::vector<std::string>& cells) {
    std::string out = "<tr>";
    for (const std::string& c : cells) out += "<th>" + c + "</th>";
    return out + "</tr>\n";
}

void replaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// The svg element alone (an XML declaration has no place inside HTML), its
// ids prefixed with the graph's number: every graph has its own "plotArea",
// and ids must be unique on one page.
std::string inlineSvg(const std::string& svg, int graph) {
    const std::size_t start = svg.find("<svg");
    std::string element = start == std::string::npos ? svg : svg.substr(start);
    // Appended piece by piece: g++ 12 at -O3 warns falsely on "g" + string.
    std::string prefix = "g";
    prefix += std::to_string(graph);
    prefix += '-';
    replaceAll(element, " id=\"", " id=\"" + prefix);
    replaceAll(element, "url(#", "url(#" + prefix);
    return element;
}

// The graphs name the cases that reached an extreme.
campaignGraph graphsOf(const campaignFile& file) {
    std::vector<std::string> names;
    for (const campaignCase& c : file.cases()) names.push_back(c.name);
    return campaignGraph(names);
}

const char* const style =
    "body{font-family:DejaVu Sans,Liberation Sans,Arial,Helvetica,sans-serif;margin:2em;color:#202020}"
    "table{border-collapse:collapse;margin:0.5em 0 1.5em}td,th{border:1px solid #c0c0c0;padding:0.25em 0.6em;"
    "text-align:left}th{background:#eef3f8}svg{max-width:100%;height:auto;display:block;margin:1em 0}";

}  // namespace

std::string campaignReport::tensionTable() const {
    std::string out = "<h2>Largest tension per line</h2>\n<table id=\"tensionTable\">\n" +
                      head({"line", "Tmax [N]", "case", "s [m]", "t [s]"});
    for (const campaignMerge::cableFigures& c : m_merge.cables()) {
        int j = -1;
        for (int i = 0; i < c.points(); ++i)
            if (c.maximum[i].caseIndex >= 0 && (j < 0 || c.maximum[i].value > c.maximum[j].value)) j = i;
        if (j < 0) {
            out += row({esc(c.name), "NaN", "-", "NaN", "NaN"});
            continue;
        }
        out += row({esc(c.name), num(c.maximum[j].value), esc(m_merge.caseName(c.maximum[j].caseIndex)),
                    num(c.arcLength[j]), num(c.maximum[j].time)});
    }
    return out + "</table>\n";
}

std::string campaignReport::lifeTable() const {
    if (!m_merge.hasFatigue()) return "";
    const bool spectral = m_merge.hasSpectral();
    std::vector<std::string> columns = {"line", "life [years]", "annual damage", "s [m]", "top case"};
    if (spectral) columns.insert(columns.end(), {"life NB [years]", "life Dirlik [years]", "life TB [years]"});
    std::string out = "<h2>Shortest fatigue life per line</h2>\n";
    if (spectral)
        out += "<p>Rainflow life at the point of the line where it is shortest, and beside it the narrow-band, "
               "Dirlik and Tovo-Benasciutti lives from the spectra at the same point.</p>\n";
    out += "<table id=\"lifeTable\">\n" + head(columns);
    for (const campaignMerge::cableFigures& c : m_merge.cables()) {
        int j = -1;
        for (int i = 0; i < c.points(); ++i)
            if (j < 0 || c.annualDamage[i] > c.annualDamage[j]) j = i;
        if (j < 0) continue;
        const int top = c.topCase[j];
        std::vector<std::string> cells = {esc(c.name), num(campaignFigures::lifeYears(c.annualDamage[j])),
                                          num(c.annualDamage[j]), num(c.arcLength[j]),
                                          top < 0 ? "-" : esc(m_merge.caseName(top))};
        if (spectral)
            cells.insert(cells.end(), {num(campaignFigures::lifeYears(c.annualDamageNB[j])),
                                       num(campaignFigures::lifeYears(c.annualDamageDirlik[j])),
                                       num(campaignFigures::lifeYears(c.annualDamageTB[j]))});
        out += row(cells);
    }
    return out + "</table>\n";
}

std::string campaignReport::extremesTable() const {
    std::string out = "<h2>Most probable maximum tension per condition</h2>\n"
                      "<p>Gumbel fit by moments of the maxima of the seeds of each condition with at least two seeds; "
                      "shown at the point of the line where the MPM is largest.</p>\n<table id=\"mpmTable\">\n" +
                      head({"line", "condition", "seeds", "MPM [N]", "beta [N]", "largest [N]", "s [m]"});
    for (const campaignMerge::cableFigures& c : m_merge.cables()) {
        for (const campaignMerge::groupFigures& g : c.groups) {
            if (g.extremes.empty()) continue;
            int j = -1;
            for (int i = 0; i < c.points(); ++i)
                if (std::isfinite(g.extremes[i].mpm) && (j < 0 || g.extremes[i].mpm > g.extremes[j].mpm)) j = i;
            if (j < 0) continue;
            const gumbelFit& e = g.extremes[j];
            out += row({esc(c.name), esc(g.group), std::to_string(e.seeds), num(e.mpm), num(e.beta), num(e.largest),
                        num(c.arcLength[j])});
        }
    }
    return out + "</table>\n";
}

std::string campaignReport::statsTable() const {
    if (!m_merge.hasStats()) return "";
    std::string out = "<h2>Short-term most probable maximum per condition</h2>\n"
                      "<p>Mean over the seeds of each condition of the most probable maximum of the target duration "
                      "from the Weibull fit of each seed's peaks; shown at the point of the line where it is "
                      "largest.</p>\n<table id=\"statsTable\">\n" +
                      head({"line", "condition", "seeds", "MPM [N]", "mean [N]", "std [N]", "max [N]", "s [m]"});
    for (const campaignMerge::cableFigures& c : m_merge.cables()) {
        for (const campaignMerge::groupFigures& g : c.groups) {
            int j = -1;
            for (int i = 0; i < static_cast<int>(g.stats.size()); ++i)
                if (std::isfinite(g.stats[i].mpm) && (j < 0 || g.stats[i].mpm > g.stats[j].mpm)) j = i;
            if (j < 0) continue;
            const campaignFigures::seedAverage& a = g.stats[j];
            out += row({esc(c.name), esc(g.group), std::to_string(a.seeds), num(a.mpm), num(a.mean), num(a.std),
                        num(a.max), num(c.arcLength[j])});
        }
    }
    return out + "</table>\n";
}

std::string campaignReport::casesTable() const {
    std::string out = "<h2>Cases</h2>\n<table id=\"casesTable\">\n" + head({"case", "condition", "hours per year"});
    for (const campaignCase& c : m_file.cases()) out += row({esc(c.name), esc(c.group), num(c.hours)});
    return out + "</table>\n";
}

std::string campaignReport::html() const {
    const std::string name = std::filesystem::path(m_file.path()).filename().string();
    std::string out = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>Campaign " +
                      esc(name) + "</title>\n<style>" + style + "</style>\n</head>\n<body>\n<h1>Campaign " + esc(name) +
                      "</h1>\n" + m_firstSection + "<p>" + std::to_string(m_file.cases().size()) + " cases in " +
                      std::to_string(m_file.groups().size()) + " conditions.</p>\n";
    out += tensionTable() + lifeTable() + extremesTable() + statsTable();
    out += "<h2>Graphs</h2>\n";
    const campaignGraph graphs = graphsOf(m_file);
    int graph = 0;
    for (const campaignMerge::cableFigures& c : m_merge.cables()) {
        out += inlineSvg(graphs.envelope(c), ++graph);
        if (m_merge.hasFatigue()) out += inlineSvg(graphs.life(c), ++graph);
        if (m_merge.hasStats()) out += inlineSvg(graphs.stats(c), ++graph);
    }
    return out + casesTable() + "</body>\n</html>\n";
}

void campaignReport::writeAll(const std::string& folder) const {
    const campaignGraph graphs = graphsOf(m_file);
    for (const campaignMerge::cableFigures& c : m_merge.cables()) {
        outputFile::writeText(folder + "/" + c.name + "_envelope.svg", graphs.envelope(c));
        if (m_merge.hasFatigue()) outputFile::writeText(folder + "/" + c.name + "_life.svg", graphs.life(c));
        if (m_merge.hasStats()) outputFile::writeText(folder + "/" + c.name + "_stats.svg", graphs.stats(c));
    }
    outputFile::writeText(folder + "/report.html", html());
}

}  // namespace kelva
