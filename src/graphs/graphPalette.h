// The colours every graph draws with, so that the graphs of a report read
// alike: a blue band for the spread between the lowest and the highest value
// at each point, dark blue for the line of one value along the cable, red
// for the one point a graph marks, and greys from the titles (darkest) to
// the grid (lightest).
#pragma once

#include <array>

namespace kelva {

struct graphPalette {
    static constexpr const char* bandFill = "#9ecae1";
    static constexpr const char* bandEdge = "#4292c6";
    static constexpr const char* line = "#08306b";
    static constexpr const char* mark = "#cb181d";
    static constexpr const char* title = "#202020";
    static constexpr const char* label = "#303030";
    static constexpr const char* axis = "#404040";
    static constexpr const char* detail = "#505050";
    static constexpr const char* legendEdge = "#c8c8c8";
    static constexpr const char* grid = "#e3e3e3";
    static constexpr const char* background = "#ffffff";
    // The lines of the groups of a campaign, repeated for more groups.
    static constexpr std::array<const char*, 6> groups = {"#d94801", "#238b45", "#6a51a3",
                                                          "#cb181d", "#525252", "#8c6d31"};
};

}  // namespace kelva
