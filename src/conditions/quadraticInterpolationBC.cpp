/*
 * Builds a quadratic path from a start value, start velocity and end value so that it reaches the
 * end value at endTime, then follows it with the elapsed time clamped to the condition's interval.
 */
#include "conditions/quadraticInterpolationBC.h"

#include <algorithm>

#include "input/printer.h"
#include "input/reader.h"
#include "numerics/matrixOp.h"

namespace kelva {

std::vector<double> quadraticInterpolationBC::readThree(reader& r, const std::string& key) {
    std::vector<double> values;
    if (!reader::read(r.m_input, key, values)) return {0.0, 0.0, 0.0};
    // Unlike readTriple, a single number is not spread over the axes: exactly three are required.
    printer::fatalCheckSize(static_cast<int>(values.size()), 3, key);
    return values;
}

quadraticInterpolationBC::quadraticInterpolationBC(reader& r, const std::string& name)
    : boundaryCondition(r, name) {
    std::vector<double>& start = m_path.m_startValue;
    std::vector<double>& rate = m_path.m_startVelocity;
    start = readThree(r, name + ".startValue");
    std::vector<double> endValue = readThree(r, name + ".endValue");
    rate = readThree(r, name + ".startVelocity");
    m_path.m_acceleration.assign(m_dim, 0.0);
    matrixOp::projectToDim(m_dim, start);
    matrixOp::projectToDim(m_dim, rate);
    matrixOp::projectToDim(m_dim, endValue);

    // The path reaches endValue at the end time.
    const double D = m_endTime - m_startTime;
    for (int i = 0; i < m_dim; ++i) {
        if (D != 0.0)
            m_path.m_acceleration[i] = (endValue[i] - start[i] - rate[i] * D) / (0.5 * D * D);
        else
            start[i] = endValue[i];
    }
}

void quadraticInterpolationBC::setCoefficients(const double& t, const double* location) {
    m_startTime = m_endTime = t;
    m_path.holdAt(m_dim, location);
}

void quadraticInterpolationBC::setCoefficients(const double& t0, const double& t1, const double& t2, double* x0,
                                               double* x1, double* x2) {
    m_path.fit(m_dim, t0, t1, t2, x0, x1, x2);
    m_startTime = t0;
    m_endTime = t2;
}

void quadraticInterpolationBC::evaluate(const double& t) {
    // A time before the start gives elapsed 0 and one after the end gives D, so the path is held
    // at both ends.
    const double d = std::min(m_endTime, std::max(m_startTime, t)) - m_startTime;
    m_path.evaluate(d, m_value.data(), m_velocity.data());
}

}  // namespace kelva
