// Checks of the SVG graphs shared by their tests: the picture read back by a
// real XML parser (the paths by id, the frame, the texts), and the picture
// as a browser renders it, counted by colour.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "support/testSupport.h"

namespace kelva::test {

using point = std::pair<double, double>;
using subpath = std::vector<point>;

// The subpaths of a path made of M, L and Z commands.
std::vector<subpath> subpathsOf(const std::string& d);

struct svgContent {
    bool isSvg = false;
    std::map<std::string, std::vector<subpath>> paths;  // by id
    std::vector<subpath> band, mean;                    // the paths "band" and "mean"
    double frame[4] = {0, 0, 0, 0};                     // x, y, width, height
    std::vector<std::string> texts;
};

svgContent readSvg(const tempFolder& dir, const std::string& path);
::testing::AssertionResult insideFrame(const svgContent& c, const point& p);
bool hasText(const svgContent& c, const std::string& text);

// Output of a python3 script run on one argument, line by line; a script
// that hangs is ended after a minute.
std::vector<std::string> runPython(const tempFolder& dir, const std::string& script, const std::string& argument);

// The SVG at svgPath rendered by the browser at 1000 x 700 pixels, counted:
// "pixels", "ink" (not white), "band" (the band's colour), "mean" (the line
// colour) and "mark" (the marking red). Empty when the browser failed.
std::map<std::string, double> browserCounts(const std::string& browser, const tempFolder& dir,
                                            const std::string& svgPath);

}  // namespace kelva::test
