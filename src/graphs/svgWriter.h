// Pieces shared by the graphs written as self-contained SVG text: the
// picture's frame and plot area, the value axis on the left, labels, markers,
// number formats and escaping, so that every graph of a report looks the same
// without a plotting library.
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
    // A group of lines drawn one pixel wide in the colour stroke, and its end.
    static void openGroup(std::ostream& out, const char* stroke);
    static void closeGroup(std::ostream& out);

    // The value axis on the left: a grid line across the plot area and a tick
    // mark (each inside a group), a label and the axis title, turned upright,
    // centred at x. A faint grid line marks a value without a label.
    static void valueGridLine(std::ostream& out, double y, bool faint = false);
    static void valueTickMark(std::ostream& out, double y);
    static void valueLabel(std::ostream& out, double y, const std::string& style, const std::string& content);
    static void valueTitle(std::ostream& out, double x, const std::string& title);
    // Where the value axis title stands beside labels of plain numbers.
    static constexpr double valueTitleX = 30.0;

    // The marked point of a graph (an id makes it findable; none in a legend).
    static void marker(std::ostream& out, const std::string& id, double x, double y);
    // The sample of a line in a legend, from left to the right of it.
    static void legendLine(std::ostream& out, double left, double y, const char* colour);

    // content is inserted as it is (it may hold tspan elements); escape plain text first.
    static void text(std::ostream& out, double x, double y, const std::string& anchor, const std::string& style,
                     const std::string& content);
    // The attributes of a text: its size in pixels and its colour.
    static std::string style(int fontSize, const char* colour);
    // The styles of the tick labels and of the axis titles.
    static std::string labelStyle();
    static std::string axisTitleStyle();
    static std::string escaped(const std::string& text);
    // x with the given decimals, never "-0".
    static std::string fixed(double x, int decimals);
    // As the tables write it: 6 significant digits.
    static std::string plain(double x);
    // Write picture to path; a file that cannot be written ends the run with a message naming it.
    static void write(const std::string& path, const std::string& picture);
};

}  // namespace kelva
