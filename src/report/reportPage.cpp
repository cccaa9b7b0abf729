/*
 * Produces the HTML pieces a report page is built from, each returned as a string for the caller
 * to join. open and close frame the page with the shared style sheet, header builds the
 * recordTable, head and row wrap cells, number and kiloNewtons format figures, and inlineSvg
 * prepares a graph for embedding. Cells go into the markup as given, so outside text must pass
 * through escaped first, as header does for the subject and input names.
 */
#include "report/reportPage.h"

#include <chrono>
#include <cmath>
#include <cstdio>

#include "graphs/svgWriter.h"
#include "record/buildInfo.h"
#include "record/runDocument.h"

namespace kelva {

namespace {

const char* const style =
    "body{font-family:DejaVu Sans,Liberation Sans,Arial,Helvetica,sans-serif;margin:2em;color:#202020}"
    "table{border-collapse:collapse;margin:0.5em 0 1.5em}td,th{border:1px solid #c0c0c0;padding:0.25em 0.6em;"
    "text-align:left}th{background:#eef3f8}svg{max-width:100%;height:auto;display:block;margin:1em 0}"
    "#recordTable td{font-size:90%}.notes{font-size:90%;color:#7a4a00}";

void replaceAll(std::string& text, const std::string& from, const std::string& to) {
    // The search resumes just past the inserted text, so a replacement that contains the pattern,
    // as " id=\"g2-" contains " id=\"", is not matched again and the loop ends.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

std::string cells(const char* tag, const std::vector<std::string>& values) {
    std::string out = "<tr>";
    for (const std::string& v : values) out += std::string("<") + tag + ">" + v + "</" + tag + ">";
    return out + "</tr>\n";
}

}  // namespace

std::string reportPage::open(const std::string& title) {
    return "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>" + escaped(title) +
           "</title>\n<style>" + style + "</style>\n</head>\n<body>\n<h1>" + escaped(title) + "</h1>\n";
}

std::string reportPage::close() { return "</body>\n</html>\n"; }

std::string reportPage::header(const std::string& subject, const std::vector<input>& inputs) {
    std::string out = "<table id=\"recordTable\">\n";
    out += row({"program", escaped("kelvaPost " + buildInfo::version() + " (" + buildInfo::commit() + ")")});
    out += row({"date (UTC)", runDocument::utcTime(std::chrono::system_clock::now())});
    out += row({"results of", escaped(subject)});
    for (const input& i : inputs)
        out += row({escaped(i.name), i.sha256.empty() ? "unreadable" : "SHA-256 <code>" + i.sha256 + "</code>"});
    return out + "</table>\n";
}

std::string reportPage::head(const std::vector<std::string>& values) { return cells("th", values); }

std::string reportPage::row(const std::vector<std::string>& values) { return cells("td", values); }

std::string reportPage::escaped(const std::string& text) { return svgWriter::escaped(text); }

std::string reportPage::number(double x) {
    if (std::isnan(x)) return "–";
    char text[32];
    // %.6g drops trailing zeros and turns to exponent form for large values: 0.5 gives "0.5",
    // 1234567 gives "1.23457e+06".
    std::snprintf(text, sizeof text, "%.6g", x);
    return text;
}

std::string reportPage::kiloNewtons(double newtons) {
    if (std::isnan(newtons)) return "–";
    char text[32];
    // For example 123456 N becomes "123.5" and 15000 N becomes "15".
    std::snprintf(text, sizeof text, "%.4g", newtons / 1000.0);
    return text;
}

std::string reportPage::inlineSvg(const std::string& svg, int graph) {
    const std::size_t start = svg.find("<svg");
    // With no "<svg" in the text, the whole string is kept.
    std::string element = start == std::string::npos ? svg : svg.substr(start);
    // Appended piece by piece: g++ 12 at -O3 warns falsely on "g" + string.
    std::string prefix = "g";
    prefix += std::to_string(graph);
    prefix += '-';
    // For graph 3, id="axis" becomes id="g3-axis" and url(#axis) becomes url(#g3-axis), so
    // references inside the graph still match its renamed ids.
    replaceAll(element, " id=\"", " id=\"" + prefix);
    replaceAll(element, "url(#", "url(#" + prefix);
    return element;
}

}  // namespace kelva
