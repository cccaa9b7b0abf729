/*
 * Builds mesh elements and reloads their order and refinement levels from a stored mesh line.
 */
#include "cable/element.h"

#include <cmath>

namespace kelva {

element::element(int id_, int P_, int Q_, double length_) : id(id_), P(P_), Q(Q_), length(length_) {}

void element::read(std::istream& in, double cableLength, int qPointsAdded) {
    in >> P >> globalLevel >> localLevel;
    Q = P + qPointsAdded;
    // Each global level halves the length: level 2 of a 100 m cable gives 25 m.
    length = cableLength * std::pow(0.5, globalLevel);
}

}  // namespace kelva
