/*
 * Builds a point body's fluid constants from its input keys and evaluates its quadratic drag. The
 * constructor forms the inertia coefficient as (CM + 1) ρ V, the inverse mass as 1 / (m + CM ρ V),
 * and the drag constant as 0.5 A ρ CD. dragForce rotates the velocity stored from state index 7 by
 * m_R before subtracting it from the fluid velocity.
 */
#include "bodies/rigidPoint.h"

#include <cmath>

#include "input/globals.h"
#include "input/reader.h"
#include "numerics/matrixOp.h"

namespace kelva {

rigidPoint::rigidPoint(reader& r, const std::string& name) : dynamicRigidBody(r, name) {
    const double CD = reader::read(r.m_input, name + ".CD", 0.0);
    const double CM = reader::read(r.m_input, name + ".CM", 0.0);
    const double rhoV = globals::m_rhoWater * m_volume;
    m_inertiaCoeff = CM * rhoV + rhoV;
    m_invMass = 1.0 / (m_mass + CM * rhoV);
    // A NaN coefficient counts as drag too; the area is read only when there is drag.
    if (CD != 0.0) {
        const double pi = 3.141592653589793;
        // The default area is π (V/π)^(2/3); for example, V = π gives an area of π.
        const double area = reader::read(r.m_input, name + ".area", pi * std::pow(m_volume / pi, 2.0 / 3.0));
        m_dragConstant = 0.5 * area * globals::m_rhoWater * CD;
    }
}

void rigidPoint::dragForce(const double* fluidVelocity, double* force) {
    double u[3];
    matrixOp::MV(3, 3, m_R.data(), m_state.state() + 7, u);
    for (int i = 0; i < 3; ++i) u[i] = fluidVelocity[i] - u[i];
    const double speed = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
    for (int i = 0; i < 3; ++i) force[i] = m_dragConstant * speed * u[i];
}

}  // namespace kelva
