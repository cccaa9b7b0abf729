/*
 * Applies the scales of one cable. set derives the speed, momentum and time scales from length,
 * mass and force. Each make* routine multiplies or divides n values in place by the matching
 * scale.
 */
#include "cable/dimensionMap.h"

#include <cmath>

namespace kelva {

namespace {

void scaleAll(int n, double factor, double* values) {
    for (int i = 0; i < n; ++i) values[i] *= factor;
}

}  // namespace

// Only gamma is taken here; every other scale keeps its default of 1 until set is called.
dimensionMap::dimensionMap(double gamma) : m_gamma(gamma) {}

void dimensionMap::set(double lengthScale, double massScale, double forceScale,
                       const std::vector<double>& referencePoint, double gamma) {
    m_L = lengthScale;
    m_m = massScale;
    m_F = forceScale;
    m_referencePoint = referencePoint;
    // Example: force scale 1e6 and mass scale 100 give a speed of 100, a momentum of 1e4 and, with
    // length 50, a time of 0.5.
    m_c = std::sqrt(m_F / m_m);
    m_momentum = m_m * m_c;
    m_time = m_L / m_c;
    m_gamma = gamma;
}

void dimensionMap::makeDimPosition(int n, double* values) const { scaleAll(n, m_L, values); }

void dimensionMap::makeNonDimPosition(int n, double* values) const {
    for (int i = 0; i < n; ++i) values[i] /= m_L;
}

void dimensionMap::makeDimForce(int n, double* values) const { scaleAll(n, m_F, values); }

void dimensionMap::makeNonDimForce(int n, double* values) const {
    for (int i = 0; i < n; ++i) values[i] /= m_F;
}

void dimensionMap::makeDimTorque(int n, double* values) const {
    // A torque is a force times an arm, so its scale is force scale times length scale.
    for (int i = 0; i < n; ++i) values[i] = values[i] * m_F * m_L;
}

void dimensionMap::makeNonDimTorque(int n, double* values) const { scaleAll(n, 1.0 / (m_F * m_L), values); }

void dimensionMap::makeDimMomentumAndScale(int n, const double& s, double* values) const {
    for (int i = 0; i < n; ++i) values[i] = values[i] * m_momentum * s;
}

void dimensionMap::makeNonDimMomentumAndScale(int n, const double& s, double* values) const {
    // This inverts makeDimMomentumAndScale when the two calls use reciprocal s, such as gamma here
    // and 1/gamma there.
    for (int i = 0; i < n; ++i) values[i] = values[i] * s / m_momentum;
}

}  // namespace kelva
