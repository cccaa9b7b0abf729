/*
 * Checks how a straight test cable exchanges end data with its two vertices. Vertex 1 maps to
 * startEnd and vertex 2 to farEnd. Values read back come out in physical units, with the end
 * tangent pointing away from the cable. Values and forces written in are stored scaled and
 * multiplied by the end's side. A vertex number that is neither end leaves the arguments and the
 * stored values as they were.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "cable/cable.h"
#include "cable/cableBC.h"
#include "cable/cableFixture.h"
#include "cable/dimensionMap.h"

namespace kelva {
namespace {

using test::cableFixture;
using test::resultsFolder;

// Straight along x from (5, 0, -20), 100 long, scaled by its length, moving
// with scaled momentum (0.5, 0, -0.25); ends at vertices 1 and 2.
resultsFolder straightAlongX(double strain) {
    resultsFolder f;
    f.modal = test::straightLines(f, {{{5, 0, -20}, {1, 0, 0}, strain, {0.5, 0.0, -0.25}, 100.0}});
    return f;
}

TEST(cableBCTest, VertexValuesAtBothEndsPointAwayFromTheCable) {
    cableFixture fx(straightAlongX(0.0));
    fx.open();
    // With EA 1e6 and gamma0 10 this is about 316.2. Scaled momentum times c is the physical
    // velocity.
    const double c = std::sqrt(1e6 / 10.0);  // speed scale sqrt(EA / gamma0)
    struct row {
        int vertex;
        double r[3], q[3];
    };
    // Vertex 1 is at the cable's start with tangent -x. Vertex 2 is 100 along, at x = 105, with
    // tangent +x.
    for (const row& end : {row{1, {5, 0, -20}, {-1, 0, 0}}, row{2, {105, 0, -20}, {1, 0, 0}}}) {
        double r[3], q[3], v[3];
        fx.c->vertexValues(end.vertex, r, q, v);
        for (int d = 0; d < 3; ++d) {
            EXPECT_NEAR(r[d], end.r[d], 1e-12 * 105) << "vertex " << end.vertex;
            EXPECT_NEAR(q[d], end.q[d], 1e-15) << "vertex " << end.vertex;
        }
        // Momentum times m c over the physical gamma0 (m = gamma0): a velocity.
        EXPECT_NEAR(v[0], 0.5 * c, 1e-12 * c);
        EXPECT_EQ(v[1], 0.0);
        EXPECT_NEAR(v[2], -0.25 * c, 1e-12 * c);
    }
}

TEST(cableBCTest, ZeroTangentAtAnEndStaysZero) {
    resultsFolder f;
    // All 4 * 3 * 20 = 240 modal values are zero, so the end tangent has zero length and must
    // overwrite the preset 7s with zeros.
    f.modal = [](int, int, double) { return std::vector<double>(4 * 3 * 20, 0.0); };
    cableFixture fx(f);
    fx.open();
    double r[3], q[3] = {7, 7, 7}, v[3];
    fx.c->vertexValues(2, r, q, v);
    for (double x : q) EXPECT_EQ(x, 0.0);
}

TEST(cableBCTest, SetVertexValuesStoresScaledValuesAlongIncreasingS) {
    cableFixture fx(straightAlongX(0.0));
    fx.open();
    const dimensionMap& map = fx.c->scaling();
    const double r[3] = {50, 1, -2}, q[3] = {0, 0.6, 0.8}, v[3] = {3, 0, -1};
    fx.c->setVertexValues(1, r, q, v);
    fx.c->setVertexValues(2, r, q, v);
    // Position is divided by the length 100 and the tangent multiplied by the end's side. Velocity
    // is turned into scaled momentum by this factor, and workValues keeps the unscaled position.
    const double toMomentum = map.gamma() / map.momentumScale();
    for (const cableBC* end : {&fx.c->startEnd(), &fx.c->farEnd()}) {
        const std::vector<double>& u = end->endValues();
        for (int d = 0; d < 3; ++d) {
            EXPECT_DOUBLE_EQ(u[d], r[d] / 100.0);
            EXPECT_EQ(u[3 + d], end->side() * q[d]);
            EXPECT_DOUBLE_EQ(u[6 + d], v[d] * toMomentum);
            EXPECT_EQ(end->workValues()[d], r[d]);
        }
    }
}

TEST(cableBCTest, SetVertexForcesStoresSidedScaledTensionAndMoment) {
    cableFixture fx(straightAlongX(0.0));
    fx.open();
    const double forces[6] = {2e4, -1e4, 3e4, 1e8, 0, -2e8};
    fx.c->setVertexForces(1, forces);
    fx.c->setVertexForces(2, forces);
    // F is the force scale and L the length. Tension is divided by F and moment by F * L, each
    // times the end's side.
    const double F = 1e6, L = 100.0;
    for (const cableBC* end : {&fx.c->startEnd(), &fx.c->farEnd()}) {
        for (int d = 0; d < 3; ++d) {
            EXPECT_DOUBLE_EQ(end->endTension()[d], end->side() * forces[d] / F);
            EXPECT_DOUBLE_EQ(end->endMoment()[d], end->side() * forces[3 + d] / (F * L));
        }
    }
}

TEST(cableBCTest, VertexForcesGiveTheEndTensionPointingAwayFromTheCable) {
    cableFixture fx(straightAlongX(0.002));
    fx.open();
    // Strain and then tension are computed before the forces are read. EA 1e6 times strain 0.002
    // gives 2000, negative at the start end.
    fx.c->getStrain();
    fx.c->getTension(0.0);
    for (const auto& [vertex, sign] : {std::pair{1, -1.0}, std::pair{2, 1.0}}) {
        double forces[6];
        fx.c->vertexForces(vertex, forces);
        EXPECT_NEAR(forces[0], sign * 2000.0, 1e-9) << vertex;  // EA * strain
        for (int i = 1; i < 6; ++i) EXPECT_NEAR(forces[i], 0.0, 1e-9) << vertex << " " << i;
    }
}

TEST(cableBCTest, ConnectionTypesGoToTheEndOfTheVertex) {
    cableFixture fx(straightAlongX(0.0));
    // Called without open. Only the end named by the vertex changes; the other keeps its zeros.
    fx.c->setConnectionType(2, {1, 2, 0});
    EXPECT_EQ(fx.c->farEnd().connectionTypes(), (std::vector<int>{1, 2, 0}));
    EXPECT_EQ(fx.c->startEnd().connectionTypes(), (std::vector<int>{0, 0, 0}));
    fx.c->setConnectionType(1, {-1, -1, -1});
    EXPECT_EQ(fx.c->startEnd().connectionTypes(), (std::vector<int>{-1, -1, -1}));
}

TEST(cableBCTest, AVertexOfAnotherCableChangesNothing) {
    cableFixture fx(straightAlongX(0.0));
    fx.open();
    // Vertex 7 is neither end, so every 9 survives and the start tension stays zero.
    double r[3] = {9, 9, 9}, q[3] = {9, 9, 9}, v[3] = {9, 9, 9}, forces[6] = {9, 9, 9, 9, 9, 9};
    fx.c->vertexValues(7, r, q, v);
    fx.c->vertexForces(7, forces);
    fx.c->setVertexForces(7, forces);
    for (double x : forces) EXPECT_EQ(x, 9.0);
    EXPECT_EQ(r[0] + q[1] + v[2], 27.0);
    EXPECT_EQ(fx.c->startEnd().endTension(), (std::vector<double>{0, 0, 0}));
}

}  // namespace
}  // namespace kelva
