// A rigid body whose fluid loading is lumped into one point: one drag
// coefficient and one added-mass coefficient.
#pragma once

#include "bodies/dynamicRigidBody.h"

namespace kelva {

class rigidPoint : public dynamicRigidBody {
public:
    rigidPoint(reader& r, const std::string& name);

    // Quadratic drag of the flow relative to the body, in global axes: F = c |u| u
    // with u = fluidVelocity - (body velocity). Used by time integration only.
    virtual void dragForce(const double* fluidVelocity, double* force);

    double dragConstant() const { return m_dragConstant; }
    double inertiaCoeff() const { return m_inertiaCoeff; }
    double invMass() const { return m_invMass; }

private:
    double m_dragConstant = 0.0;
    double m_inertiaCoeff = 0.0;
    double m_invMass = 0.0;
};

}  // namespace kelva
