// Writes a cable's state at one output time as a legacy ASCII VTK polyline:
// its nodal points joined in order, with the tension magnitude as point data,
// so that visualisation tools can play the numbered files as a time series.
#pragma once

#include <string>

namespace kelva {

class cable;

class postProcessingFunctions {
public:
    // <outputName>/VTK/<cable>.vtk.<index> from the cable's current state, in physical units.
    static void printVTK(const std::string& outputName, cable* c, int index);

    // One VTK file of n points. positions holds dim * n values component after
    // component; in two dimensions the second component is the vertical and is
    // written as z. tensions holds n values. A file that cannot be written ends
    // the run with a message naming it.
    static void printVTK(int dim, int n, const std::string& outputName, const std::string& cableName,
                         const double* positions, const double* tensions, int index);
};

}  // namespace kelva
