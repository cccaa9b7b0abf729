/*
 * Reads the seabed keys that every contact law shares; the base seabed itself adds no contact
 * force.
 */
#include "environment/groundModel.h"

#include "input/reader.h"

namespace kelva {

contactParameters contactParameters::read(reader& r) {
    // Starts from the member defaults (stiffness 0, damping 1, friction 0, vc 0.001) and passes
    // each field to reader::read by reference.
    contactParameters p;
    reader::read(r.m_input, "ground.stiffness", p.stiffness);
    reader::read(r.m_input, "ground.dampingCoeff", p.dampingCoeff);
    reader::read(r.m_input, "ground.frictionCoeff", p.frictionCoeff);
    reader::read(r.m_input, "ground.vc", p.vc);
    return p;
}

groundModel::groundModel(reader& r) {
    m_level = reader::read(r.m_input, "ground.level", -1e32);
    m_averageN = reader::read(r.m_input, "ground.averageN", 0);
}

// Left empty on purpose, so the forces array is untouched when no contact law is chosen.
void groundModel::evaluate(cable* /*c*/, const double* /*positions*/, const double* /*velocities*/,
                           double* /*forces*/, const int& /*dimensionNumber*/) const {}

}  // namespace kelva
