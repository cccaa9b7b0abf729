#include "graphs/svgWriter.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "input/printer.h"
#include "output/markupText.h"
#include "output/outputFile.h"

namespace kelva {

void svgWriter::open(std::ostream& out) {
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << width << "\" height=\"" << height
        << "\" viewBox=\"0 0 " << width << " " << height << "\" font-family=\"" << font << "\">\n"
        << "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n"
        << "<defs><clipPath id=\"plotArea\"><rect x=\"" << plotLeft << "\" y=\"" << plotTop << "\" width=\""
        << plotRight - plotLeft << "\" height=\"" << plotBottom - plotTop << "\"/></clipPath></defs>\n";
}

void svgWriter::close(std::ostream& out) { out << "</svg>\n"; }

void svgWriter::title(std::ostream& out, const std::string& title, const std::string& detail) {
    text(out, plotLeft, 36, "start", "font-size=\"20\" font-weight=\"bold\" fill=\"#202020\"", escaped(title));
    text(out, plotLeft, 62, "start", "font-size=\"14\" fill=\"#505050\"", escaped(detail));
}

void svgWriter::frame(std::ostream& out) {
    out << "<rect id=\"frame\" x=\"" << plotLeft << "\" y=\"" << plotTop << "\" width=\"" << plotRight - plotLeft
        << "\" height=\"" << plotBottom - plotTop << "\" fill=\"none\" stroke=\"#404040\" stroke-width=\"1\"/>\n";
}

void svgWriter::text(std::ostream& out, double x, double y, const std::string& anchor, const std::string& style,
                     const std::string& content) {
    out << "<text x=\"" << x << "\" y=\"" << y << "\" text-anchor=\"" << anchor << "\" " << style << ">" << content
        << "</text>\n";
}

// Names may hold control characters or bytes that are not UTF-8; the picture stays well-formed XML.
std::string svgWriter::escaped(const std::string& text) { return markupText::xml(text); }

std::string svgWriter::fixed(double x, int decimals) {
    // Beyond 15 digits a fixed-point label is no longer readable (nor exact).
    if (!(std::abs(x) < 1e15)) return plain(x);
    if (std::abs(x) < 0.5 * std::pow(10.0, -decimals)) x = 0.0;  // no "-0"
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, x);
    return buffer;
}

std::string svgWriter::plain(double x) {
    std::ostringstream out;
    out << x;
    return out.str();
}

void svgWriter::write(const std::string& path, const std::string& picture) {
    outputFile::write(path, [&](std::ostream& out) { out << picture; });
}

}  // namespace kelva
