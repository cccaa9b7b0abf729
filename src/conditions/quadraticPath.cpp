/*
 * Keeps one quadratic per entry as start value, start velocity and acceleration, set either at
 * rest or by fitting three timed samples, and evaluates value and velocity at an elapsed time.
 */
#include "conditions/quadraticPath.h"

#include <algorithm>

namespace kelva {

void quadraticPath::holdAt(int n, const double* x) {
    m_startValue.assign(x, x + n);
    m_startVelocity.assign(n, 0.0);
    m_acceleration.assign(n, 0.0);
}

void quadraticPath::fit(int n, const double& t0, const double& t1, const double& t2, const double* x0,
                        const double* x1, const double* x2) {
    m_startValue.resize(n);
    m_startVelocity.resize(n);
    m_acceleration.resize(n);
    const bool increasing = t0 < t1 && t1 < t2;
    for (int i = 0; i < n; ++i) {
        if (!increasing) {
            m_startValue[i] = x2[i];
            m_startVelocity[i] = m_acceleration[i] = 0.0;
            continue;
        }
        // Newton divided differences, expanded about t0.
        const double d01 = (x1[i] - x0[i]) / (t1 - t0);
        const double d12 = (x2[i] - x1[i]) / (t2 - t1);
        const double d012 = (d12 - d01) / (t2 - t0);
        m_startValue[i] = x0[i];
        m_startVelocity[i] = d01 - d012 * (t1 - t0);
        // Samples 0, 1, 4 at times 0, 1, 2 give d01 1, d12 3 and d012 1, so start velocity 0 and
        // acceleration 2: the path d^2.
        m_acceleration[i] = 2.0 * d012;
    }
}

void quadraticPath::evaluate(double d, double* value, double* velocity) const {
    // As many entries are written as m_startValue holds, so value and velocity must have room for
    // that many.
    for (std::size_t i = 0; i < m_startValue.size(); ++i) {
        value[i] = (m_quadCoeff * m_acceleration[i] * d + m_startVelocity[i]) * d + m_startValue[i];
        velocity[i] = m_acceleration[i] * d + m_startVelocity[i];
    }
}

}  // namespace kelva
