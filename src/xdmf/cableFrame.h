// One cable's nodal values at one output time, as the XDMF series stores them:
// physical units of the case, every point and vector as x, y, z (a 2-D case
// has its vertical as z and y = 0, a 1-D case y = z = 0, as in the VTK files).
#pragma once

#include <string>
#include <vector>

namespace kelva {

class cable;

struct cableFrame {
    std::string name;              // the cable's output name
    int n = 0;                     // nodal points
    std::vector<double> points;    // 3 n: x, y, z of point 0, then of point 1, ...
    std::vector<double> tension;   // n: tension magnitude, the values of the VTK files
    std::vector<double> strain;    // n
    std::vector<double> velocity;  // 3 n, laid out as points
    std::vector<double> tangent;   // 3 n: unit tangent, laid out as points

    // The cable's current state.
    static cableFrame of(cable& c);

    // dim * n component-major values (all first components, then all second,
    // ...) as 3 n values point after point, padded as the VTK points are.
    static std::vector<double> xyz(int dim, int n, const double* componentMajor);
};

}  // namespace kelva
