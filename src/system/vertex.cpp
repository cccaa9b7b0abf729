/*
 * Builds the maps that tie a vertex's attachments together and applies them at each update.
 * Attachment 0 is the condition or body when there is one, and the cables follow in list order.
 * Each value vector is laid out attachment after attachment with dim values each; forces hold dim
 * tensions and then dim moments per attachment. The constructor attaches objects, picks a
 * connection type per direction and fills the maps. updaterqv and updateT then gather the end
 * values of every attachment, multiply them by the maps and write the results back. Each map
 * method writes only entries whose row and column both belong to its own direction, so directions
 * never mix.
 */
#include "system/vertex.h"

#include <algorithm>
#include <iostream>
#include <string>

#include "bodies/dynamicRigidBody.h"
#include "cable/cable.h"
#include "conditions/boundaryCondition.h"
#include "input/globals.h"
#include "input/printer.h"
#include "numerics/matrixOp.h"

namespace kelva {

vertex::vertex(int number, const std::vector<boundaryCondition*>& bcs, const std::vector<cable*>& cables,
               const std::vector<dynamicRigidBody*>& bodies)
    : m_number(number), m_dim(globals::m_dimensionNumber) {
    attach(bcs, cables, bodies);
    updateConnectionMaps();
    // False only when no condition, body or cable names the vertex, and the vectors and maps are
    // then left empty.
    m_connected = attachments() > 0;
}

void vertex::attach(const std::vector<boundaryCondition*>& bcs, const std::vector<cable*>& cables,
                    const std::vector<dynamicRigidBody*>& bodies) {
    // Only the first condition that lists the vertex is taken, so nBC is 0 or 1.
    for (boundaryCondition* bc : bcs) {
        if (bc->vertexIndex().count(m_number) == 0) continue;
        m_bc = bc;
        m_nBC = 1;
        break;
    }
    // List order is kept: cable k becomes attachment firstCable() + k.
    for (cable* c : cables)
        if (c->touches(m_number)) m_cables.push_back(c);
    m_nCable = static_cast<int>(m_cables.size());
    for (dynamicRigidBody* b : bodies) {
        if (!b->touches(m_number)) continue;
        m_body = b;
        // The same body also goes into m_bodyMaps, through which its end values and forces are
        // exchanged.
        m_bodyMaps.push_back(b);
        m_nBody = 1;
        break;
    }
    // Both would claim attachment 0, and the body would never be moved.
    if (m_bc && m_body)
        printer::fatalError("Vertex " + std::to_string(m_number) + " is used by boundary condition " + m_bc->name() +
                            " and by rigid body " + m_body->name() +
                            ". A vertex takes either a boundary condition or a rigid body, not both.");
}

bool vertex::decideConnectionTypes() {
    if (m_bc) {
        m_connectionType = m_bc->translationType();
        m_rotationType = m_bc->rotationType();
        return true;
    }
    // Only rotation type 1 clamps a direction, so without a condition no direction is clamped.
    m_rotationType.assign(m_dim, 2);
    if (m_body) {
        // A body dictates position in every direction.
        m_connectionType.assign(m_dim, 1);
        return true;
    }
    // A lone cable end with nothing else attached is refused rather than treated as a junction.
    if (m_nCable == 1)
        printer::fatalMessage("Vertex " + std::to_string(m_number) + " is only connected to a single cable end of " +
                              m_cables.front()->outputName() +
                              ". Add Neumann boundary condition with value (0 0 0) to simulate a free cable end. "
                              "Exiting. ");
    if (m_nCable == 0) {
        // -1 matches no map type, and returning false skips the sizing, so every vector stays
        // empty.
        m_connectionType.assign(m_dim, -1);
        std::cout << "There is no connection of vertex " << m_number << ". I'm fine with it, but is this intentional?"
                  << std::endl;
        return false;
    }
    m_connectionType.assign(m_dim, 0);
    return true;
}

void vertex::sizeVectors() {
    // Example: a condition and two cables in 3-D give N = 3 and n = 9. Then r, v and q hold 9
    // values, forces holds 18, mapRV and mapQ hold 81 each, and mapTM holds 324. assign also
    // zeroes every value, so a rebuild starts clean and an unset entry means no coupling.
    const std::size_t n = static_cast<std::size_t>(attachments() * m_dim);
    for (auto* values : {&m_r, &m_v, &m_q, &m_rProj, &m_vProj, &m_qProj}) values->assign(n, 0.0);
    m_forces.assign(2 * n, 0.0);
    m_forcesProj.assign(2 * n, 0.0);
    m_mapRV.assign(n * n, 0.0);
    m_mapQ.assign(n * n, 0.0);
    m_mapTM.assign(4 * n * n, 0.0);
}

void vertex::updateConnectionMaps() {
    if (!decideConnectionTypes()) return;
    sizeVectors();
    // Clamped rotation runs after the translation map of the same direction because it overwrites
    // some of that map's entries.
    for (int K = 0; K < m_dim; ++K) {
        if (m_connectionType[K] == 1) mapPrescribedPosition(K);
        if (m_connectionType[K] == 2) mapPrescribedForce(K);
        if (m_connectionType[K] == 0) mapJunction(K);
        if (m_rotationType[K] == 1) mapClampedRotation(K);
    }
    for (cable* c : m_cables) c->setConnectionType(m_number, m_connectionType);
}

// Attachment 0 (condition or body) dictates position and velocity; the cables
// keep their tangents and tensions, and attachment 0 takes their sum as reaction.
void vertex::mapPrescribedPosition(int K) {
    const int N = attachments();
    // J avoids a division by zero when attachment 0 has no cables. With N = 3, J = 0.5, so
    // attachment 0's tangent becomes the mean of the two cable tangents.
    const double J = N > 1 ? 1.0 / (N - 1) : 0.0;
    RV(a(0, K), a(0, K)) = 1.0;
    TM(m(0, K), m(0, K)) = 1.0;
    for (int i = 1; i < N; ++i) {
        RV(a(i, K), a(0, K)) = 1.0;
        Q(a(0, K), a(i, K)) = J;
        Q(a(i, K), a(i, K)) = 1.0;
        TM(t(0, K), t(i, K)) = 1.0;
        TM(t(i, K), t(i, K)) = 1.0;
        // Every cable takes attachment 0's moment, while attachment 0 keeps its own.
        TM(m(i, K), m(0, K)) = 1.0;
    }
}

// The condition dictates force and moment; the cables share their mean position.
void vertex::mapPrescribedForce(int K) {
    const int N = attachments();
    const double J = N > 1 ? 1.0 / (N - 1) : 0.0;
    TM(t(0, K), t(0, K)) = 1.0;
    TM(m(0, K), m(0, K)) = 1.0;
    for (int i = 1; i < N; ++i) {
        // Attachment 0 and every cable receive the mean cable position, since each cable column of
        // these rows holds J.
        RV(a(0, K), a(i, K)) = J;
        Q(a(0, K), a(i, K)) = J;
        TM(t(i, K), t(0, K)) = 1.0;
        TM(m(i, K), m(0, K)) = 1.0;
        for (int j = 1; j < N; ++j) {
            RV(a(i, K), a(j, K)) = J;
            Q(a(i, K), a(j, K)) = i == j ? J : -J;
            // With one cable (N = 2), the cable gets exactly the condition's tension and moment.
            // With N = 3, cable 1 gets t0 + 0.5 t1 - 0.5 t2 and tangent 0.5 q1 - 0.5 q2.
            if (N <= 2) continue;
            TM(t(i, K), t(j, K)) = i == j ? 0.5 : -0.5;
            TM(m(i, K), m(j, K)) = i == j ? 0.5 : -0.5;
        }
    }
}

// Cables only: mean position and velocity, own tangent, tension and moment
// half their own minus half each other's.
void vertex::mapJunction(int K) {
    const int N = attachments();
    // N is at least 1 here, because a vertex without attachments returns before any map is built.
    // Example: two cables with tensions 10 and 4 receive 3 and -3.
    for (int i = 0; i < N; ++i) {
        Q(a(i, K), a(i, K)) = 1.0;
        for (int j = 0; j < N; ++j) {
            RV(a(i, K), a(j, K)) = 1.0 / N;
            TM(t(i, K), t(j, K)) = i == j ? 0.5 : -0.5;
            TM(m(i, K), m(j, K)) = i == j ? 0.5 : -0.5;
        }
    }
}

// Every cable takes the condition's direction and keeps its moment; the
// condition takes the sum of the cables' moments. The coupling between cables
// that a prescribed force sets up is cleared as well, or with two or more
// cables their tangents and moments would mix into the clamped ones.
void vertex::mapClampedRotation(int K) {
    const int N = attachments();
    // With N = 1 the row of attachment 0's moment ends up empty, so that moment becomes zero in
    // this direction.
    Q(a(0, K), a(0, K)) = 1.0;
    TM(m(0, K), m(0, K)) = 0.0;
    for (int i = 1; i < N; ++i) {
        for (int j = 1; j < N; ++j) {
            Q(a(i, K), a(j, K)) = 0.0;
            TM(m(i, K), m(j, K)) = 0.0;
        }
        Q(a(i, K), a(0, K)) = 1.0;
        Q(a(0, K), a(i, K)) = 0.0;
        TM(m(0, K), m(i, K)) = 1.0;
        TM(m(i, K), m(i, K)) = 1.0;
        TM(m(i, K), m(0, K)) = 0.0;
    }
}

void vertex::collectValues() {
    if (m_bc)
        m_bc->vertexValues(m_number, m_r.data(), m_q.data(), m_v.data());
    else if (m_body)
        m_bodyMaps.front()->vertexValues(m_number, m_r.data(), m_q.data(), m_v.data());
    for (int k = 0; k < m_nCable; ++k) {
        // Start of cable k's block: with a condition in 3-D, cable 0 starts at 3 and cable 1 at 6.
        const int at = a(firstCable() + k, 0);
        m_cables[k]->vertexValues(m_number, m_r.data() + at, m_q.data() + at, m_v.data() + at);
    }
}

void vertex::projectValues() {
    const int n = attachments() * m_dim;
    // Positions and velocities share one map, so a velocity follows the same rule as its position.
    matrixOp::MV(n, n, m_mapRV.data(), m_r.data(), m_rProj.data());
    matrixOp::MV(n, n, m_mapRV.data(), m_v.data(), m_vProj.data());
    matrixOp::MV(n, n, m_mapQ.data(), m_q.data(), m_qProj.data());
    // Results go back to the same offsets they were read from, attachment 0 included.
    if (m_bc)
        m_bc->setVertexValues(m_number, m_rProj.data(), m_qProj.data(), m_vProj.data());
    else if (m_body)
        m_bodyMaps.front()->setVertexValues(m_number, m_rProj.data(), m_qProj.data(), m_vProj.data());
    for (int k = 0; k < m_nCable; ++k) {
        const int at = a(firstCable() + k, 0);
        m_cables[k]->setVertexValues(m_number, m_rProj.data() + at, m_qProj.data() + at, m_vProj.data() + at);
    }
}

void vertex::updaterqv() {
    // The projection works on whatever the buffers hold, so values must be gathered first.
    collectValues();
    projectValues();
}

void vertex::updateT() {
    if (m_bc)
        m_bc->vertexForces(m_number, m_forces.data());
    else if (m_body)
        m_bodyMaps.front()->vertexForces(m_number, m_forces.data());
    // Each attachment's force block is 2 dim long: with a condition in 3-D, cable 0's tensions
    // start at 6.
    for (int k = 0; k < m_nCable; ++k) m_cables[k]->vertexForces(m_number, m_forces.data() + t(firstCable() + k, 0));

    // The size is doubled because every attachment contributes both tensions and moments.
    const int n = 2 * attachments() * m_dim;
    matrixOp::MV(n, n, m_mapTM.data(), m_forces.data(), m_forcesProj.data());

    if (m_bc)
        m_bc->setVertexForces(m_number, m_forcesProj.data());
    else if (m_body)
        m_bodyMaps.front()->setVertexForces(m_number, m_forcesProj.data());
    for (int k = 0; k < m_nCable; ++k)
        m_cables[k]->setVertexForces(m_number, m_forcesProj.data() + t(firstCable() + k, 0));
}

void vertex::setPosition(const double* location) {
    if (m_bc)
        m_bc->vertexValues(m_number, m_r.data(), m_q.data(), m_v.data());
    else if (m_body)
        std::copy_n(location, m_dim, m_r.data());
    // Only positions are set here. The cables' q and v keep their last gathered values (zero
    // before any gather), and projectValues hands those back too.
    for (int k = 0; k < m_nCable; ++k) std::copy_n(location, m_dim, m_r.data() + a(firstCable() + k, 0));
    projectValues();
}

}  // namespace kelva
