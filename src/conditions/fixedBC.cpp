/*
 * Holds positions at their read or listed values while ramping Neumann forces and free moments in
 * from zero over rampTime, scaling the copies kept of the read values.
 */
#include "conditions/fixedBC.h"

#include <algorithm>

#include "input/reader.h"

namespace kelva {

fixedBC::fixedBC(reader& r, const std::string& name)
    : boundaryCondition(r, name),
      m_hasValue(r.has(name + ".value")),
      m_initialValue(m_value),
      m_initialRotValue(m_rotValue) {}

void fixedBC::setCoefficients(const double&, const double* location) {
    // Without a .value key the condition holds its vertex where the case lists it.
    if (!m_hasValue)
        for (int i = 0; i < m_dim; ++i)
            if (m_type[i] == "dirichlet") m_value[i] = location[i];
    m_initialValue = m_value;
    m_initialRotValue = m_rotValue;
}

void fixedBC::evaluate(const double& t) {
    const double d = std::min(m_endTime, t) - m_startTime;
    // Before the start time the factor is 0; with rampTime 4, two time units after the start give
    // 0.5, half the load.
    const double e = d < 0.0 ? 0.0 : rampFactor(d / std::max(1e-12, m_rampTime));
    for (int i = 0; i < m_dim; ++i) {
        if (m_translationType[i] == 2) m_value[i] = m_initialValue[i] * e;
        if (m_rotationType[i] == 2) m_rotValue[i] = m_initialRotValue[i] * e;
    }
}

}  // namespace kelva
