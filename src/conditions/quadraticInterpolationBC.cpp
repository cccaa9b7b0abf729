#include "conditions/quadraticInterpolationBC.h"

#include <algorithm>

#include "input/printer.h"
#include "input/reader.h"
#include "numerics/matrixOp.h"

namespace kelva {

std::vector<double> quadraticInterpolationBC::readThree(reader& r, const std::string& key) {
    std::vector<double> values;
    if (!reader::read(r.m_input, key, values)) return {0.0, 0.0, 0.0};
    printer::fatalCheckSize(static_cast<int>(values.size()), 3, key);
    return values;
}

quadraticInterpolationBC::quadraticInterpolationBC(reader& r, const std::string& name)
    : boundaryCondition(r, name), m_acceleration(m_dim, 0.0) {
    m_startValue = readThree(r, name + ".startValue");
    std::vector<double> endValue = readThree(r, name + ".endValue");
    m_startVelocity = readThree(r, name + ".startVelocity");
    matrixOp::projectToDim(m_dim, m_startValue);
    matrixOp::projectToDim(m_dim, m_startVelocity);
    matrixOp::projectToDim(m_dim, endValue);

    // The path reaches endValue at the end time.
    const double D = m_endTime - m_startTime;
    for (int i = 0; i < m_dim; ++i) {
        if (D != 0.0)
            m_acceleration[i] = (endValue[i] - m_startValue[i] - m_startVelocity[i] * D) / (0.5 * D * D);
        else
            m_startValue[i] = endValue[i];
    }
}

void quadraticInterpolationBC::setCoefficients(const double& t, const double* location) {
    m_startTime = m_endTime = t;
    std::copy_n(location, m_dim, m_startValue.begin());
    m_startVelocity.assign(m_dim, 0.0);
    m_acceleration.assign(m_dim, 0.0);
}

void quadraticInterpolationBC::setCoefficients(const double& t0, const double& t1, const double& t2, double* x0,
                                               double* x1, double* x2) {
    fitQuadratic(m_dim, t0, t1, t2, x0, x1, x2, m_startValue.data(), m_startVelocity.data(),
                 m_acceleration.data());
    m_startTime = t0;
    m_endTime = t2;
}

void quadraticInterpolationBC::evaluate(const double& t) {
    const double d = std::min(m_endTime, std::max(m_startTime, t)) - m_startTime;
    for (int i = 0; i < m_dim; ++i) {
        m_value[i] = (m_quadCoeff * m_acceleration[i] * d + m_startVelocity[i]) * d + m_startValue[i];
        m_velocity[i] = m_acceleration[i] * d + m_startVelocity[i];
    }
}

}  // namespace kelva
