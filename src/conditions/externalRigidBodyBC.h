// A condition that moves the vertices of an externally driven rigid body (its
// master and slave vertices) along quadratic paths in time; positioned at
// start, it holds each vertex at the body's placement over its master vertex.
#pragma once

#include <memory>

#include "bodies/dynamicRigidBody.h"
#include "conditions/boundaryCondition.h"
#include "conditions/quadraticPath.h"

namespace kelva {

class externalRigidBodyBC : public boundaryCondition {
public:
    externalRigidBodyBC(reader& r, const std::string& name);

    void evaluate(const double& t) override;
    // Every served vertex gets its own position block and the condition's one rotValue block.
    void vertexValues(int vertex, double* r, double* q, double* v) override;
    void vertexForces(int vertex, double* F) override;
    // Hands the force and moment on to the body.
    void setVertexForces(int vertex, const double* forces) override;
    void setCoefficients(const double& t, const double* location) override;
    // Takes the paths through the samples x0, x1, x2 (nValues each) at t0 < t1 < t2,
    // followed from t0 and held from t2 on.
    void setCoefficients(const double& t0, const double& t1, const double& t2, double* x0, double* x1,
                         double* x2) override;
    int inDofs() const override { return 6; }
    int outDofs() const override { return 6; }
    // The total load the body keeps from all its vertices: force, then moment about its reference point.
    void getOutputValues(double* out) const override;

    const dynamicRigidBody& body() const { return *m_body; }
    int nValues() const { return m_nValues; }
    const std::vector<double>& startValue() const { return m_path.m_startValue; }

private:
    quadraticPath m_path;
    std::unique_ptr<dynamicRigidBody> m_body;
    int m_nValues = 0;
};

}  // namespace kelva
