/*
 * Builds report.html for a results folder from the files this run wrote directly into processed/,
 * reading them back rather than recomputing anything. Each tab-separated file becomes an HTML
 * table with tensions in kN, and the design check's rows gain a column of the warnings that name
 * their line. html() puts a header with input digests, the warnings, the check and four command
 * sections in fixed order; writeFor() writes it only when processed/ received files.
 */
#include "report/folderReport.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "options/runOptions.h"
#include "output/outputFile.h"
#include "output/writtenFiles.h"
#include "record/fileDigest.h"
#include "record/runRecord.h"
#include "report/reportPage.h"

namespace kelva {

namespace {

namespace fs = std::filesystem;
using page = reportPage;

// The whole file as bytes; a file that cannot be opened gives an empty string.
std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A trailing separator adds no empty part: "a\tb\t" gives ["a", "b"].
std::vector<std::string> split(const std::string& line, char at) {
    std::vector<std::string> parts;
    std::stringstream in(line);
    for (std::string part; std::getline(in, part, at);) parts.push_back(part);
    return parts;
}

// Drops "% " or, failing that, the first character alone: "% T [N]" gives "T [N]", "%x" gives "x".
std::string withoutMark(const std::string& line) { return line.substr(line.rfind("% ", 0) == 0 ? 2 : 1); }

bool isTension(const std::string& column) { return column.find("[N]") != std::string::npos; }

// A cell of the file as the page shows it: numbers in a tension column in kN,
// NaN as "–", text escaped.
std::string cellOf(const std::string& text, bool tension) {
    // Only text that strtod reads to its end is a number: "1.5e5" is, while "12abc" and "" are
    // shown as text.
    char* end = nullptr;
    const double x = std::strtod(text.c_str(), &end);
    if (text.empty() || end != text.c_str() + text.size()) return page::escaped(text);
    return tension ? page::kiloNewtons(x) : page::number(x);
}

std::string columnTitle(std::string column) {
    const std::size_t at = column.find("[N]");
    if (at != std::string::npos) column.replace(at, 3, "[kN]");
    return page::escaped(column);
}

// The words of a warning, so that a line named "cable1" is not found in "cable10".
bool names(const std::string& warning, const std::string& line) {
    // Each occurrence is tried in turn: in "cable10 slack, cable1 slack" the first match of
    // "cable1" is followed by "0" and rejected, the second by a space and accepted.
    for (std::size_t at = warning.find(line); at != std::string::npos; at = warning.find(line, at + 1)) {
        const auto boundary = [&](std::size_t i) {
            return i >= warning.size() || !(std::isalnum(static_cast<unsigned char>(warning[i])) || warning[i] == '_');
        };
        if ((at == 0 || boundary(at - 1)) && boundary(at + line.size())) return true;
    }
    return false;
}

}  // namespace

folderReport::folderReport(const runOptions& options, std::vector<std::string> written,
                           std::vector<std::string> warnings)
    : m_options(options), m_processed(options.target + "/processed"), m_warnings(std::move(warnings)) {
    // Only files whose parent is processed/ itself are kept, by file name, so a file in a
    // subfolder or elsewhere is not shown.
    const fs::path processed = fs::absolute(m_processed).lexically_normal();
    for (const std::string& w : written) {
        const fs::path p = fs::absolute(w).lexically_normal();
        if (p.parent_path() == processed) m_written.push_back(p.filename().string());
    }
}

bool folderReport::wrote(const std::string& name) const {
    return std::find(m_written.begin(), m_written.end(), name) != m_written.end();
}

std::string folderReport::tableOf(const std::string& name, const std::string& id, bool withNotes) const {
    // A file not written by this run gives no table, even if an older one lies there.
    if (!wrote(name)) return "";
    std::vector<std::string> notes, columns;
    std::vector<std::vector<std::string>> rows;
    std::istringstream in(readText(m_processed + "/" + name));
    for (std::string line; std::getline(in, line);) {
        // A comment line with a tab is the column header, the last such line winning; other
        // comment lines are notes shown above the table.
        if (line.rfind('%', 0) == 0) {
            if (line.find('\t') != std::string::npos) columns = split(withoutMark(line), '\t');
            else notes.push_back(withoutMark(line));
        } else if (!line.empty()) {
            // A row's trailing comment becomes one more cell: "cable1\t1.2e5\t% slack" gives
            // ["cable1", "1.2e5", "slack"].
            const std::size_t comment = line.find("\t%");
            std::vector<std::string> r = split(line.substr(0, comment), '\t');
            if (comment != std::string::npos) r.push_back(withoutMark(line.substr(comment + 1)));
            rows.push_back(r);
        }
    }
    std::string out;
    for (const std::string& n : notes) out += "<p class=\"detail\">" + page::escaped(n) + "</p>\n";
    std::vector<std::string> heads;
    // The trailing "% cable end" names the comment that ends each row.
    for (const std::string& c : columns) heads.push_back(columnTitle(c.rfind('%', 0) == 0 ? withoutMark(c) : c));
    if (withNotes) heads.push_back("warnings");
    out += "<table id=\"" + id + "\">\n" + page::head(heads);
    for (const std::vector<std::string>& r : rows) {
        std::vector<std::string> shown;
        // A cell is scaled by its column's header; cells beyond the headers are shown as plain
        // numbers.
        for (std::size_t j = 0; j < r.size(); ++j) shown.push_back(cellOf(r[j], j < columns.size() && isTension(columns[j])));
        if (withNotes) {
            std::string said;
            // The warnings column lists, one per line, each warning naming the row's first cell as
            // a whole word.
            for (const std::string& w : m_warnings)
                if (!r.empty() && names(w, r[0])) said += (said.empty() ? "" : "<br>") + page::escaped(w);
            shown.push_back("<span class=\"notes\">" + said + "</span>");
        }
        out += page::row(shown);
    }
    return out + "</table>\n";
}

std::string folderReport::checkSection() const {
    if (!wrote("check.dat")) return "";
    return "<h2>Design check</h2>\n<p>Utilisation of every line in each limit state checked, against the design "
           "file " + page::escaped(m_options.valueOf("-check")) + "; above 1 the line fails. The lines below "
           "the title give the design basis; tensions in kN.</p>\n" + tableOf("check.dat", "checkTable", true);
}

std::string folderReport::commandSection(const std::string& title, const std::string& ends, const std::string& table,
                                         const std::string& graph, int& graphs) const {
    // The ends table comes first, its id from its stem: "fatigue_ends.dat" gives
    // "fatigue_endsTable".
    std::string body = tableOf(ends, fs::path(ends).stem().string() + "Table");
    for (const std::string& name : m_written) {
        // Files ending in the table suffix, and longer than it, are taken in the order written;
        // what comes before the suffix is the cable.
        if (name.size() <= table.size() || name.compare(name.size() - table.size(), table.size(), table) != 0) continue;
        const std::string cable = name.substr(0, name.size() - table.size());
        body += "<h3>" + page::escaped(cable) + "</h3>\n";
        // graphs is shared by all four sections through the reference, so each inline SVG gets its
        // own number.
        if (wrote(cable + graph)) body += page::inlineSvg(readText(m_processed + "/" + cable + graph), ++graphs);
        // For cable1 and "_range.dat" the id is "cable1_rangeTable".
        body += tableOf(name, cable + table.substr(0, table.size() - 4) + "Table");
    }
    // A section with nothing written is left out entirely.
    return body.empty() ? "" : "<h2>" + title + "</h2>\n" + body;
}

std::string folderReport::html() const {
    const std::string folder = m_options.target;
    std::vector<reportPage::input> inputs;
    for (const std::string& f : {folder + "/setup.txt", folder + "/time.dat"})
        inputs.push_back({fs::path(f).filename().string(), fileDigest::sha256Of(f)});
    if (m_options.asks("-check"))
        inputs.push_back({m_options.valueOf("-check"), fileDigest::sha256Of(m_options.valueOf("-check"))});
    fs::path name = fs::absolute(folder).lexically_normal();
    // A folder given with a trailing slash has an empty file name, so its parent names it:
    // "/runs/a/" gives "a".
    if (name.filename().empty()) name = name.parent_path();
    std::string out = page::open("Results folder " + name.filename().string());
    out += page::header(folder, inputs);
    if (!m_warnings.empty()) {
        out += "<ul id=\"warnings\">\n";
        for (const std::string& w : m_warnings) out += "<li>" + page::escaped(w) + "</li>\n";
        out += "</ul>\n";
    }
    out += checkSection();
    int graphs = 0;
    out += commandSection("Tension and strain ranges", "ends.dat", "_range.dat", "_range.svg", graphs);
    out += commandSection("Fatigue", "fatigue_ends.dat", "_fatigue.dat", "_fatigue.svg", graphs);
    out += commandSection("Short-term statistics", "stats_ends.dat", "_stats.dat", "_stats.svg", graphs);
    out += commandSection("Spectra", "spectral_ends.dat", "_spectral.dat", "_psd.svg", graphs);
    return out + page::close();
}

void folderReport::write() const { outputFile::writeText(m_processed + "/report.html", html()); }

// A run that wrote nothing into processed/ (no output times) makes no report either.
void folderReport::writeFor(const runOptions& options) {
    const folderReport report(options, writtenFiles::all(), runRecord::warnings());
    if (!report.m_written.empty()) report.write();
}

}  // namespace kelva
