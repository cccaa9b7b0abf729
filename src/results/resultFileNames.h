// The names of the files a cable or a body keeps in the results folder, made
// from its output name in one place for every reader, writer, repair and
// check of them: <name>.dat holds the records of a cable or a body,
// <name>_mesh.dat a cable's mesh lines, <name>_<quantity>.dat its derived
// quantities and <name>_sPlot.dat its s-plot. The reader opens a file by its
// stem, the name without ".dat".
#pragma once

#include <array>
#include <string>

namespace kelva {

class resultFileNames {
public:
    // A cable's derived quantities, in the order the cable keeps their streams.
    enum class derived { position, velocity, tension, tangent, strain, strainRate };
    static constexpr std::array<derived, 6> derivedQuantities = {derived::position, derived::velocity,
                                                                 derived::tension,  derived::tangent,
                                                                 derived::strain,   derived::strainRate};

    static std::string meshStem(const std::string& name);
    static std::string derivedStem(const std::string& name, derived quantity);
    static std::string sPlotStem(const std::string& name);
    // The file of a stem, and its path in a folder.
    static std::string file(const std::string& stem);
    static std::string path(const std::string& folder, const std::string& stem);
};

}  // namespace kelva
