// Pieces shared by the graphs written as self-contained SVG text: the
// picture's frame and plot area, labels, number formats and escaping, so
// that every graph of a report looks the same without a plotting library.
#pragma once

#include <ostream>
#include <string>

namespace kelva {

class svgWriter {
public:
    // Picture and plot area in pixels: room on the left for the value labels,
    // on top for the title and the legend, below for the arc-length labels.
    static constexpr double width = 960.0;
    static constexpr double height = 600.0;
    static constexpr double plotLeft = 96.0;
    static constexpr double plotRight = 924.0;
    static constexpr double plotTop = 96.0;
    static constexpr double plotBottom = 528.0;
    static constexpr const char* font = "DejaVu Sans, Liberation Sans, Arial, Helvetica, sans-serif";

    // The XML declaration, the svg element, a white background and the clip path "plotArea".
    static void open(std::ostream& out);
    static void close(std::ostream& out);
    // The title (bold) and the line under it.
    static void title(std::ostream& out, const std::string& title, const std::string& detail);
    // The frame around the plot area.
    static void frame(std::ostream& out);
    // content is inserted as it is (it may hold tspan elements); escape plain text first.
    static void text(std::ostream& out, double x, double y, const std::string& anchor, const std::string& style,
                     const std::string& content);
    static std::string escaped(const std::string& text);
    // x with the given decimals, never "-0".
    static std::string fixed(double x, int decimals);
    // As the tables write it: 6 significant digits.
    static std::string plain(double x);
    // Write picture to path; a file that cannot be written ends the run with a message naming it.
    static void write(const std::string& path, const std::string& picture);
};

}  // namespace kelva
