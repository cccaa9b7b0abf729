/*
 * Reads T0 and the exponent, evaluates tension and its slope, and rescales T0 with the force
 * scale.
 */
#include "materials/exponentialCable.h"

#include <cmath>

#include "input/reader.h"

namespace kelva {

exponentialCable::exponentialCable(reader& r, const std::string& prefix) : materialModel(r, prefix) {
    m_T0 = reader::read(r.m_input, prefix + ".T0", 1.0);
    m_expCoeff = reader::read(r.m_input, prefix + ".expCoeff", 0.0);
}

void exponentialCable::getForce(const double& strain, const double& strainRate, double& tension) const {
    // A compressed cable carries nothing, damping included.
    if (strain < 0.0)
        tension = 0.0;
    else
        tension = m_T0 * (std::exp(m_expCoeff * strain) - 1.0) + m_xi * strainRate;
}

double exponentialCable::dTdEpsilon(const double& strain) const {
    // Slope of the elastic term only, evaluated at any strain: at strain 0 it is T0 times
    // expCoeff.
    return m_T0 * m_expCoeff * std::exp(m_expCoeff * strain);
}

// Divided, not multiplied by the reciprocal: the two differ in the last bit.
void exponentialCable::scaleForceConstants(double forceScale, bool toScaled) {
    if (toScaled)
        m_T0 /= forceScale;
    else
        m_T0 *= forceScale;
}

}  // namespace kelva
