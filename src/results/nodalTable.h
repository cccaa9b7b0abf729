// The tables of nodal values a cable writes for -print, in switch order (the
// order of the -var numbers 1 to 7, then the s-plot, which has no number of
// its own), with the names their files carry: <cable>_<name>.dat.
#pragma once

#include <array>
#include <string>

namespace kelva {

enum class nodalTable { tension, strain, strainRate, position, velocity, tangent, endPointValues, sPlot };

inline constexpr int nodalTableCount = 8;

inline const std::array<std::string, nodalTableCount> nodalTableNames = {
    "tension", "strain", "strainRate", "position", "velocity", "tangent", "endPointValues", "sPlot"};

// The position of a table among a cable's tables.
constexpr int slot(nodalTable t) { return static_cast<int>(t); }

}  // namespace kelva
