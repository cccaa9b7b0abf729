/*
 * Builds a three-dimensional rigid body from the case and drives all its attached vertices
 * together: value and velocity hold one block of three per vertex, filled from a shared quadratic
 * path. One setCoefficients fixes the path at the body's start placement and the other fits it
 * through three timed samples; evaluate then follows it. Loads handed back at the vertices go to
 * the body, which reports them as output.
 */
#include "conditions/externalRigidBodyBC.h"

#include <algorithm>

#include "input/printer.h"
#include "input/reader.h"

namespace kelva {

externalRigidBodyBC::externalRigidBodyBC(reader& r, const std::string& name) : boundaryCondition(r, name) {
    // The body places its vertices with three coordinates each.
    if (m_dim != 3)
        printer::fatalError("Boundary condition " + m_name + " of mode externalRigidBody needs dimensionNumber = 3. " +
                            "External rigid bodies are not supported in " + std::to_string(m_dim) + " dimensions.");
    m_body = std::make_unique<dynamicRigidBody>(r, name);
    m_vertexIndex = m_body->vertices();
    // One block per attached vertex, so that every local index (also that of a
    // vertex listed twice) has its block.
    m_nValues = m_body->vertexCount() * m_dim;
    // Four attached vertices give 12 values, so each path list and value list holds 12 entries.
    for (auto* list : {&m_path.m_startValue, &m_path.m_startVelocity, &m_path.m_acceleration, &m_value, &m_velocity})
        list->assign(m_nValues, 0.0);
}

void externalRigidBodyBC::setCoefficients(const double& t, const double* location) {
    // With start and end equal, evaluate always uses elapsed time 0 and holds the start positions
    // at rest.
    m_startTime = m_endTime = t;
    // In three dimensions the listed location is the body's point itself; the body stands there unrotated.
    const double state[6] = {location[0], location[1], location[2], 0.0, 0.0, 0.0};
    m_body->setState(state, 6);
    m_body->projectPositions(m_path.m_startValue.data());
    m_path.m_startVelocity.assign(m_nValues, 0.0);
    m_path.m_acceleration.assign(m_nValues, 0.0);
}

void externalRigidBodyBC::setCoefficients(const double& t0, const double& t1, const double& t2, double* x0,
                                          double* x1, double* x2) {
    m_path.fit(m_nValues, t0, t1, t2, x0, x1, x2);
    m_startTime = t0;
    m_endTime = t2;
}

void externalRigidBodyBC::evaluate(const double& t) {
    // Elapsed time is clamped to [0, end - start]: with start 1 and end 3, t = 5 gives 2 and t =
    // 0.5 gives 0.
    const double c = std::max(0.0, std::min(m_endTime, t) - m_startTime);
    m_path.evaluate(c, m_value.data(), m_velocity.data());
}

void externalRigidBodyBC::vertexValues(int vertex, double* r, double* q, double* v) {
    const int k = blockOf(vertex);
    if (k < 0) return;
    std::copy_n(m_value.begin() + m_dim * k, m_dim, r);
    std::copy_n(m_rotValue.begin(), m_dim, q);
    std::copy_n(m_velocity.begin() + m_dim * k, m_dim, v);
}

void externalRigidBodyBC::vertexForces(int vertex, double* F) {
    const int k = blockOf(vertex);
    if (k < 0) return;
    std::copy_n(m_value.begin() + m_dim * k, m_dim, F);
    std::copy_n(m_rotValue.begin(), m_dim, F + m_dim);
}

void externalRigidBodyBC::setVertexForces(int vertex, const double* forces) { m_body->setVertexForces(vertex, forces); }

void externalRigidBodyBC::getOutputValues(double* out) const {
    // All six outputs are zeroed first, so any entry the body leaves untouched reads 0.
    std::fill_n(out, 6, 0.0);
    m_body->sumVertexForces(out);
}

}  // namespace kelva
