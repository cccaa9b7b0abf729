/*
 * Writes the fragments every graph shares straight into the caller's stream and keeps no state, so
 * the order of calls is the order of the picture. open() must come first and close() last, and
 * between them graphs refer to the clip path plotArea that open() defines. Text passes through
 * escaped() before text() unless it is meant as markup, and numbers go through fixed() or plain().
 * write() hands the finished string to outputFile.
 */
#include "graphs/svgWriter.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "graphs/graphPalette.h"
#include "input/printer.h"
#include "output/markupText.h"
#include "output/outputFile.h"

namespace kelva {

void svgWriter::open(std::ostream& out) {
    // The viewBox equals the size, so one unit is one pixel. The background rect comes first so
    // that everything after it covers it. The clip path is the plot area, 828 by 432.
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << width << "\" height=\"" << height
        << "\" viewBox=\"0 0 " << width << " " << height << "\" font-family=\"" << font << "\">\n"
        << "<rect width=\"100%\" height=\"100%\" fill=\"" << graphPalette::background << "\"/>\n"
        << "<defs><clipPath id=\"plotArea\"><rect x=\"" << plotLeft << "\" y=\"" << plotTop << "\" width=\""
        << plotRight - plotLeft << "\" height=\"" << plotBottom - plotTop << "\"/></clipPath></defs>\n";
}

void svgWriter::close(std::ostream& out) { out << "</svg>\n"; }

void svgWriter::title(std::ostream& out, const std::string& title, const std::string& detail) {
    // Both lines are escaped here, so callers pass plain text; they sit at y 36 and 62, above the
    // plot top at 96.
    const std::string bold = "font-size=\"20\" font-weight=\"bold\" fill=\"" + std::string(graphPalette::title) + "\"";
    text(out, plotLeft, 36, "start", bold, escaped(title));
    text(out, plotLeft, 62, "start", style(14, graphPalette::detail), escaped(detail));
}

void svgWriter::frame(std::ostream& out) {
    out << "<rect id=\"frame\" x=\"" << plotLeft << "\" y=\"" << plotTop << "\" width=\"" << plotRight - plotLeft
        << "\" height=\"" << plotBottom - plotTop << "\" fill=\"none\" stroke=\"" << graphPalette::axis
        << "\" stroke-width=\"1\"/>\n";
}

void svgWriter::openGroup(std::ostream& out, const char* stroke) {
    out << "<g stroke=\"" << stroke << "\" stroke-width=\"1\">\n";
}

void svgWriter::closeGroup(std::ostream& out) { out << "</g>\n"; }

void svgWriter::valueGridLine(std::ostream& out, double y, bool faint) {
    // No stroke is written here or in valueTickMark; both take their colour and width from the
    // group opened by openGroup.
    out << "<line x1=\"" << plotLeft << "\" y1=\"" << y << "\" x2=\"" << plotRight << "\" y2=\"" << y << "\""
        << (faint ? " stroke-opacity=\"0.45\"" : "") << "/>\n";
}

void svgWriter::valueTickMark(std::ostream& out, double y) {
    out << "<line x1=\"" << plotLeft - 6 << "\" y1=\"" << y << "\" x2=\"" << plotLeft << "\" y2=\"" << y << "\"/>\n";
}

void svgWriter::valueLabel(std::ostream& out, double y, const std::string& style, const std::string& content) {
    // Labels are right-aligned 10 px left of the plot; lowering the baseline by 4.5 centres 13 px
    // labels roughly on their grid line.
    text(out, plotLeft - 10, y + 4.5, "end", style, content);
}

void svgWriter::valueTitle(std::ostream& out, double x, const std::string& title) {
    const double middle = 0.5 * (plotTop + plotBottom);
    // The title is turned by -90 degrees about its own anchor, so it reads upwards and stays
    // centred on the plot's height.
    out << "<text x=\"" << plain(x) << "\" y=\"" << middle << "\" text-anchor=\"middle\" transform=\"rotate(-90 "
        << plain(x) << " " << middle << ")\" " << axisTitleStyle() << ">" << escaped(title) << "</text>\n";
}

void svgWriter::marker(std::ostream& out, const std::string& id, double x, double y) {
    // The outline in the background colour keeps the marker apart from lines beneath it.
    out << "<circle " << (id.empty() ? "" : "id=\"" + id + "\" ") << "cx=\"" << x << "\" cy=\"" << y
        << "\" r=\"4.5\" fill=\"" << graphPalette::mark << "\" stroke=\"" << graphPalette::background
        << "\" stroke-width=\"1.2\"/>\n";
}

void svgWriter::legendLine(std::ostream& out, double left, double y, const char* colour) {
    out << "<line x1=\"" << left << "\" y1=\"" << y << "\" x2=\"" << left + 28 << "\" y2=\"" << y << "\" stroke=\""
        << colour << "\" stroke-width=\"2.2\" stroke-linecap=\"round\"/>\n";
}

void svgWriter::text(std::ostream& out, double x, double y, const std::string& anchor, const std::string& style,
                     const std::string& content) {
    out << "<text x=\"" << x << "\" y=\"" << y << "\" text-anchor=\"" << anchor << "\" " << style << ">" << content
        << "</text>\n";
}

std::string svgWriter::style(int fontSize, const char* colour) {
    return "font-size=\"" + std::to_string(fontSize) + "\" fill=\"" + colour + "\"";
}

std::string svgWriter::labelStyle() { return style(13, graphPalette::label); }

std::string svgWriter::axisTitleStyle() { return style(15, graphPalette::title); }

// Names may hold control characters or bytes that are not UTF-8; the picture stays well-formed XML.
std::string svgWriter::escaped(const std::string& text) { return markupText::xml(text); }

std::string svgWriter::fixed(double x, int decimals) {
    // Beyond 15 digits a fixed-point label is no longer readable (nor exact).
    if (!(std::abs(x) < 1e15)) return plain(x);
    // With 2 decimals the limit is 0.005, so -0.004 prints as 0.00 instead of -0.00.
    if (std::abs(x) < 0.5 * std::pow(10.0, -decimals)) x = 0.0;  // no "-0"
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, x);
    return buffer;
}

std::string svgWriter::plain(double x) {
    std::ostringstream out;
    // The stream's default precision gives the 6 significant digits.
    out << x;
    return out.str();
}

void svgWriter::write(const std::string& path, const std::string& picture) {
    outputFile::write(path, [&](std::ostream& out) { out << picture; });
}

}  // namespace kelva
