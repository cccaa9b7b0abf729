/*
 * Converts one cable end between scaled modal coefficients and the physical end values a vertex
 * exchanges. set_rqv and the modal set_T evaluate each component at the end through the basis
 * routine picked by side. They multiply fields that carry a direction by side, then make them
 * physical through dimensionMap. set_u and the physical set_T and set_M go the other way and keep
 * their scaled results in the member arrays.
 */
#include "cable/cableBC.h"

#include <cmath>

#include "cable/dimensionMap.h"

namespace kelva {

// Each of the three fields r, q and v has dim components, hence 3*dim values. A negative side
// picks bwdTransUp and any other side bwdTransDown; endValue calls that routine for every
// component.
cableBC::cableBC(int side, int dim)
    : m_dim(dim),
      m_valueCount(3 * dim),
      m_side(side),
      m_endValues(3 * dim, 0.0),
      m_workValues(3 * dim, 0.0),
      m_endTension(dim, 0.0),
      m_endMoment(dim, 0.0),
      m_connectionTypes(dim, 0),
      m_endEvaluator(side < 0 ? &basis::bwdTransUp : &basis::bwdTransDown) {}

void cableBC::set_rqv(int stride, const double* modes, const dimensionMap& map, const basis& b, double* r,
                      double* q, double* v) const {
    for (int d = 0; d < m_dim; ++d) {
        r[d] = endValue(b, modes + d * stride);
        // At the start end side is -1, so the tangent is flipped and the vertex sees it pointing
        // away from the cable.
        q[d] = m_side * endValue(b, modes + (m_dim + d) * stride);
        v[d] = endValue(b, modes + (2 * m_dim + d) * stride);
    }
    double n = 0.0;
    for (int d = 0; d < m_dim; ++d) n += q[d] * q[d];
    n = std::sqrt(n);
    // A vanishing tangent is scaled up instead of divided by zero.
    const double factor = (n < 1e-12 || m_dim < 1) ? 1e12 : 1.0 / n;
    for (int d = 0; d < m_dim; ++d) q[d] *= factor;
    // Only r and v are given units; q leaves as the unit direction computed above.
    setDimensions_rqv(map, r, q, v);
}

void cableBC::set_u(const dimensionMap& map, const double* r, const double* q, const double* v) {
    for (int d = 0; d < m_dim; ++d) {
        m_workValues[d] = r[d];
        m_workValues[m_dim + d] = m_side * q[d];
        m_workValues[2 * m_dim + d] = v[d];
    }
    // Copying before setDimensions_u keeps m_workValues in physical units while m_endValues
    // becomes non-dimensional.
    m_endValues = m_workValues;
    setDimensions_u(map);
}

void cableBC::setDimensions_rqv(const dimensionMap& map, double* r, double*, double* v) const {
    map.makeDimPosition(m_dim, r);
    // Multiplying by momentumScale/gamma turns scaled momentum per unit length into a physical
    // velocity.
    map.makeDimMomentumAndScale(m_dim, 1.0 / map.gamma(), v);
}

void cableBC::setDimensions_u(const dimensionMap& map) {
    map.makeNonDimPosition(m_dim, m_endValues.data());
    // Only the first dim entries (position) and the last dim entries (momentum) are scaled; the
    // tangent between them stays as stored.
    map.makeNonDimMomentumAndScale(m_dim, map.gamma(), m_endValues.data() + 2 * m_dim);
}

void cableBC::set_T(const dimensionMap& map, const double* T) {
    // The side sign undoes the vertex orientation, so the stored tension points along increasing
    // s.
    for (int d = 0; d < m_dim; ++d) m_endTension[d] = m_side * T[d];
    map.makeNonDimForce(m_dim, m_endTension.data());
}

void cableBC::set_M(const dimensionMap& map, const double* M) {
    for (int d = 0; d < m_dim; ++d) m_endMoment[d] = m_side * M[d];
    map.makeNonDimTorque(m_dim, m_endMoment.data());
}

void cableBC::set_T(int stride, const double* modes, const dimensionMap& map, const basis& b, double* out) const {
    for (int d = 0; d < m_dim; ++d) out[d] = m_side * endValue(b, modes + d * stride);
    map.makeDimForce(m_dim, out);
}

void cableBC::set_M(int stride, const double* values, const dimensionMap& map, double* out) const {
    // Unlike the modal overload, these are nodal values read directly at a fixed stride, with no
    // basis evaluation.
    for (int d = 0; d < m_dim; ++d) out[d] = m_side * values[d * stride];
    map.makeDimTorque(m_dim, out);
}

}  // namespace kelva
