// Writes a cable's state at one output time as a legacy ASCII VTK polyline:
// its nodal points joined in order, with the tension magnitude as point data,
// so that visualisation tools can play the numbered files as a time series.
#pragma once

#include <ostream>
#include <string>
#include <vector>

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

    // The file series of one cable in the JSON form that ParaView plays as one
    // data set: entry i names <cable>.vtk.<i> (relative to the series file)
    // with times[i], written exactly as in timeOfIndex.txt. A time that is
    // not a finite number has no JSON form and no place on a time axis, so its
    // entry is left out; its numbered file stays.
    static void printVTKseries(std::ostream& out, const std::string& cableName, const std::vector<double>& times);

    // printVTKseries into <outputName>/VTK/<cable>.vtk.series. A file that
    // cannot be written ends the run with a message naming it.
    static void printVTKseries(const std::string& outputName, const std::string& cableName,
                               const std::vector<double>& times);
};

}  // namespace kelva
