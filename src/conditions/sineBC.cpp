/*
 * Reads amplitude, phase, frequency and centre per axis and converts them for direct use as sine
 * arguments. evaluate computes the unramped oscillation and its derivative, applies the shared
 * ramp and damping, and then adds the centre.
 */
#include "conditions/sineBC.h"

#include <algorithm>
#include <cmath>

#include "input/reader.h"
#include "numerics/matrixOp.h"

namespace kelva {

sineBC::sineBC(reader& r, const std::string& name)
    : boundaryCondition(r, name),
      m_amplitude(readTriple(r, name + ".amplitude")),
      m_phase(readTriple(r, name + ".phase")),
      m_frequency(readTriple(r, name + ".frequency")),
      m_centerValue(readTriple(r, name + ".centerValue")),
      m_hasCenterValue(r.has(name + ".centerValue")) {
    for (auto* list : {&m_amplitude, &m_phase, &m_frequency, &m_centerValue}) matrixOp::projectToDim(m_dim, *list);
    for (double& f : m_frequency) f *= 6.283185307179586;
    // After these two loops frequency and phase are in the units the header gives, so evaluate
    // uses them unscaled.
    for (double& p : m_phase) p *= 0.017453292519943295;
}

void sineBC::setCoefficients(const double&, const double* location) {
    // Without a .centerValue key a position oscillates around the listed vertex location.
    if (!m_hasCenterValue)
        for (int i = 0; i < m_dim; ++i)
            if (m_type[i] == "dirichlet") m_centerValue[i] = location[i];
}

void sineBC::evaluate(const double& t) {
    const double e = std::max(0.0, std::min(m_endTime, t) - m_startTime);
    for (int i = 0; i < m_dim; ++i) {
        const double angle = m_frequency[i] * e + m_phase[i];
        m_value[i] = m_amplitude[i] * std::sin(angle);
        m_velocity[i] = m_amplitude[i] * m_frequency[i] * std::cos(angle);
    }
    setRampedValues(e, m_value.data(), m_velocity.data());
    // The centre is added after ramping, so a ramped position starts at the centre instead of
    // being scaled toward zero.
    for (int i = 0; i < m_dim; ++i) m_value[i] += m_centerValue[i];
}

}  // namespace kelva
