/*
 * Reads the asymptotic law's constants and evaluates its tension, with the compression stiffness
 * scaled and damping acting only in tension.
 */
#include "materials/asymptoticCable.h"

#include <cmath>

#include "input/reader.h"

namespace kelva {

asymptoticCable::asymptoticCable(reader& r, const std::string& prefix) : materialModel(r, prefix) {
    m_compressionScale = reader::read(r.m_input, prefix + ".compressionScale", 0.0);
    // Read after the base constructor has set m_EA, so EA = 1e6 gives a default offset of 1e-6.
    m_offset = reader::read(r.m_input, prefix + ".offset", 1.0 / m_EA);
}

void asymptoticCable::getForce(const double& strain, const double& strainRate, double& tension) const {
    const bool compressed = strain < 0.0;
    const double k = compressed ? m_EA * m_compressionScale : m_EA;
    tension = k * (strain - m_offset * std::tanh(strain / m_offset));
    if (!compressed) tension += m_xi * strainRate;
}

}  // namespace kelva
