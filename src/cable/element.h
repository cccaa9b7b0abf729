// One cell of a cable's mesh along the unstretched arc length. Each element
// carries its own polynomial order, so modal and nodal arrays of a cable are
// laid out element by element with a per-element count.
#pragma once

#include <istream>
#include <vector>

namespace kelva {

class element {
public:
    element() = default;
    element(int id, int P, int Q, double length);

    // Fills order, global and local level from three integers of a stored mesh
    // line; the length follows from the cable length and the global level.
    // The id is not stored in the record and keeps its value.
    void read(std::istream& in, double cableLength, int qPointsAdded);

    int id = 0;
    int P = 0;
    int Q = 0;
    double length = 0.0;
    int refinementFlag = 0;
    int orderFlag = 0;
    int globalLevel = 0;
    int localLevel = 0;
};

// A cable's mesh in order from its start vertex to its end vertex. Resizing
// keeps the leading elements.
using elementList = std::vector<element>;

}  // namespace kelva
