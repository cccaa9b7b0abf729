/*
 * Reads eps0 and evaluates the linearised tension; with EA = 100 and eps0 = 0.01, strain 0 gives
 * 1.
 */
#include "materials/linearisedCable.h"

#include "input/reader.h"

namespace kelva {

linearisedCable::linearisedCable(reader& r, const std::string& prefix) : materialModel(r, prefix) {
    m_eps0 = reader::read(r.m_input, prefix + ".eps0", 1.0);
}

void linearisedCable::getForce(const double& strain, const double& /*strainRate*/, double& tension) const {
    tension = m_EA * m_eps0 * (1.0 + strain);
}

}  // namespace kelva
