// The rigid body base: its vertices, initial state, vertex exchanges and key checks.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "bodies/bodyCase.h"
#include "bodies/rigidBodyFactory.h"
#include "bodies/rigidCylinder.h"
#include "bodies/rigidPoint.h"

namespace kelva {
namespace {

using test::bodyCase;

// Both keys are needed: the fatal rows below end the run when either one is missing.
const std::string massKeys = "rigidBody1.mass = 1000\nrigidBody1.volume = 2\n";

// The factory picks the kind from rigidBody1.type; with no type key the body is a point (see
// kindsByTypeKey).
std::unique_ptr<dynamicRigidBody> makeBody(const std::string& keys) {
    bodyCase c(keys);
    return rigidBodyFactory::create(*c.r, "rigidBody1");
}

std::vector<double> three(const double* x) { return {x[0], x[1], x[2]}; }

// A size mismatch stops only this helper; the tolerance is 1e-12 per entry.
void expectNear(const std::vector<double>& actual, const std::vector<double>& expected, const std::string& what) {
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (std::size_t i = 0; i < actual.size(); ++i) EXPECT_NEAR(actual[i], expected[i], 1e-12) << what << " [" << i << "]";
}

class rigidBodyVertices : public test::bodyTest {};

// vertices maps a vertex number to its index: the master is 0 and the slaves follow in list order.
// vertexNumber is accepted in place of vertex. In the last row the slave reuses the master's
// number: the map keeps {1, 1} while the count stays 2. Offsets are 3 per vertex, with zeros for
// the master, and loads start as 6 zeros per vertex.
TEST_F(rigidBodyVertices, masterThenSlavesInListOrderWithTheirOffsets) {
    struct caseRow {
        std::string keys;
        std::map<int, int> map;
        int count;
        std::vector<double> offsets;
    };
    const caseRow rows[] = {
        {"rigidBody1.vertex = 1\n", {{1, 0}}, 1, {0, 0, 0}},
        {"rigidBody1.vertexNumber = 6\n", {{6, 0}}, 1, {0, 0, 0}},
        {"rigidBody1.vertex = 1\nrigidBody1.slaves = [4 5]\nrigidBody1.slavePositions = [1 0 0 0 2 0]\n",
         {{1, 0}, {4, 1}, {5, 2}},
         3,
         {0, 0, 0, 1, 0, 0, 0, 2, 0}},
        {"rigidBody1.vertex = 1\nrigidBody1.slaves = [1]\nrigidBody1.slavePositions = [3 0 0]\n", {{1, 1}}, 2,
         {0, 0, 0, 3, 0, 0}},
    };
    for (const auto& row : rows) {
        auto body = makeBody(massKeys + row.keys);
        EXPECT_EQ(body->vertices(), row.map) << row.keys;
        EXPECT_EQ(body->vertexCount(), row.count) << row.keys;
        EXPECT_EQ(body->slavePositions(), row.offsets) << row.keys;
        EXPECT_EQ(body->vertexLoads(), std::vector<double>(6 * row.count, 0.0)) << row.keys;
    }
}

// Row 1: omega (0, 0, 1) x offset (1, 0, 0) = (0, 1, 0) at r + offset = (1, 0, -10). Row 3: a yaw
// of 90 degrees turns the offset into (0, 1, 0) and the body-axis v (1, 0, 0) into global (0, 1,
// 0); adding omega x (0, 1, 0) = (-1, 0, 0) gives (-1, 1, 0). Row 4 shows that v is given in body
// axes.
TEST_F(rigidBodyVertices, vertexValuesCarryTheBodyMotionToEachVertex) {
    const std::string slave = "rigidBody1.vertex = 1\nrigidBody1.slaves = [2]\nrigidBody1.slavePositions = [1 0 0]\n";
    struct caseRow {
        std::string state;
        int vertex;
        std::vector<double> r, v;
    };
    const caseRow rows[] = {
        {"rigidBody1.initialState.r = [0 0 -10]\nrigidBody1.initialState.omega = [0 0 1]\n", 2, {1, 0, -10},
         {0, 1, 0}},
        {"rigidBody1.initialState.r = [0 0 -10]\nrigidBody1.initialState.omega = [0 0 1]\n", 1, {0, 0, -10},
         {0, 0, 0}},
        // Yawed by 90 degrees: body x points along global y.
        {"rigidBody1.initialState.r = [0 0 -10]\nrigidBody1.initialState.v = [1 0 0]\n"
         "rigidBody1.initialState.omega = [0 0 1]\nrigidBody1.initialState.rpy = [0 0 90]\n",
         2,
         {0, 1, -10},
         {-1, 1, 0}},
        {"rigidBody1.initialState.v = [1 0 0]\nrigidBody1.initialState.rpy = [0 0 90]\n", 1, {0, 0, 0}, {0, 1, 0}},
    };
    for (const auto& row : rows) {
        auto body = makeBody(massKeys + slave + row.state);
        // q starts at 7s so the check can show that vertexValues leaves it untouched.
        double r[3], q[3] = {7, 7, 7}, v[3];
        body->vertexValues(row.vertex, r, q, v);
        expectNear(three(r), row.r, row.state);
        expectNear(three(v), row.v, row.state);
        EXPECT_EQ(three(q), (std::vector<double>{7, 7, 7}));
    }
}

// The stored load is the negated force turned into body axes, in the slave's slot (entries 6 to
// 11). With a yaw of 90 degrees, global (0, 5, 0) becomes body (5, 0, 0) and is stored as (-5, 0,
// 0); the moment about z keeps its axis and is stored as -2.
TEST_F(rigidBodyVertices, setVertexForcesKeepsTheReactionInBodyAxes) {
    struct caseRow {
        std::string orientation;
        std::vector<double> F, stored;
    };
    const caseRow rows[] = {
        {"", {0, 0, 5, 0, 0, 0}, {0, 0, -5, 0, 0, 0}},
        {"", {1, 2, 3, 4, 5, 6}, {-1, -2, -3, -4, -5, -6}},
        {"rigidBody1.initialState.rpy = [0 0 90]\n", {0, 5, 0, 0, 0, 2}, {-5, 0, 0, 0, 0, -2}},
    };
    for (const auto& row : rows) {
        auto body = makeBody(massKeys + "rigidBody1.vertex = 1\nrigidBody1.slaves = [2]\n"
                                        "rigidBody1.slavePositions = [1 0 0]\n" + row.orientation);
        body->setVertexForces(2, row.F.data());
        std::vector<double> expected(6, 0.0);
        expected.insert(expected.end(), row.stored.begin(), row.stored.end());
        expectNear(body->vertexLoads(), expected, row.orientation);
    }
}

// Values given to a slave are ignored. The master's global velocity (0, 2, 0) under a yaw of 90
// degrees is stored as (2, 0, 0) at state + 7.
TEST_F(rigidBodyVertices, onlyTheMasterVertexMovesTheBody) {
    auto body = makeBody(massKeys + "rigidBody1.vertex = 1\nrigidBody1.slaves = [2]\n"
                                    "rigidBody1.slavePositions = [1 0 0]\nrigidBody1.initialState.rpy = [0 0 90]\n");
    const double r[3] = {4, 5, 6}, q[3] = {0, 0, 0}, v[3] = {0, 2, 0};
    body->setVertexValues(2, r, q, v);
    expectNear(three(body->state()), {0, 0, 0}, "slave");
    body->setVertexValues(1, r, q, v);
    expectNear(three(body->state()), {4, 5, 6}, "master r");
    expectNear(three(body->state() + 7), {2, 0, 0}, "master v in body axes");
}

// Each vertex is the position plus its rotated offset: (1, 0, 0) turns into (0, 1, 0), giving (10,
// 1, -5), and (0, 0, 2) stays the same, giving (10, 0, -3).
TEST_F(rigidBodyVertices, projectedPositionsAndLoadSumFollowTheOrientation) {
    auto body = makeBody(massKeys + "rigidBody1.vertex = 1\nrigidBody1.slaves = [2 3]\n"
                                    "rigidBody1.slavePositions = [1 0 0 0 0 2]\n");
    const double placed[6] = {10, 0, -5, 0, 0, std::numbers::pi / 2};  // position, then yaw of 90 degrees
    body->setState(placed, 6);
    std::vector<double> out(9);
    body->projectPositions(out.data());
    expectNear(out, {10, 0, -5, 10, 1, -5, 10, 0, -3}, "positions");

    const double F[6] = {0, 1, 0, 0, 0, 0};  // global y is body x
    body->setVertexForces(3, F);
    std::vector<double> sum(6, 0.0);
    body->sumVertexForces(sum.data());
    // Body load (-1, 0, 0) at offset (0, 0, 2): moment (0, 0, 2) x (-1, 0, 0) = (0, -2, 0).
    expectNear(sum, {-1, 0, 0, 0, -2, 0}, "sum");
}

class rigidBodyInitialState : public test::bodyTest {};

// The state layout is r (3), q (4, scalar first), v (3), omega (3), with identity q by default. A
// full initialState wins over initialState.r. A given q is normalised: [2 0 0 0] becomes identity
// and [0 0 0 3] becomes (0, 0, 0, 1), and a given q takes precedence over rpy. rpy [0 0 90] gives
// (c, 0, 0, c) with c = sqrt(0.5).
TEST_F(rigidBodyInitialState, variantsOfTheInitialStateKeys) {
    const double c = std::sqrt(0.5);
    struct caseRow {
        std::string keys;
        std::vector<double> state;
    };
    const caseRow rows[] = {
        {"", {0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"rigidBody1.initialState = [1 2 3 0 1 0 0 4 5 6 7 8 9]\nrigidBody1.initialState.r = [9 9 9]\n",
         {1, 2, 3, 0, 1, 0, 0, 4, 5, 6, 7, 8, 9}},
        {"rigidBody1.initialState.r = [1 2 3]\nrigidBody1.initialState.v = [4 5 6]\n"
         "rigidBody1.initialState.omega = [7 8 9]\nrigidBody1.initialState.q = [2 0 0 0]\n",
         {1, 2, 3, 1, 0, 0, 0, 4, 5, 6, 7, 8, 9}},
        {"rigidBody1.initialState.rpy = [0 0 90]\n", {0, 0, 0, c, 0, 0, c, 0, 0, 0, 0, 0, 0}},
        {"rigidBody1.initialState.q = [0 0 0 3]\nrigidBody1.initialState.rpy = [0 0 90]\n",
         {0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0}},
    };
    for (const auto& row : rows) {
        auto body = makeBody(massKeys + "rigidBody1.vertex = 1\n" + row.keys);
        expectNear(std::vector<double>(body->state(), body->state() + 13), row.state, row.keys);
    }
}

// In row 2, mass wins over m, and V is read as the volume. With the globals of bodyTest, row 1
// gives a buoyancy of 2 * 1025 * 9.81 = 20110.5 and a weight of -4905.
TEST_F(rigidBodyInitialState, massVolumeAndTheVerticalForces) {
    struct caseRow {
        std::string keys;
        double mass, volume;
    };
    const caseRow rows[] = {
        {"rigidBody1.mass = 500\nrigidBody1.volume = 2\n", 500, 2},
        {"rigidBody1.m = 300\nrigidBody1.V = 0.5\nrigidBody1.mass = 400\n", 400, 0.5},
    };
    for (const auto& row : rows) {
        auto body = makeBody("rigidBody1.vertex = 1\n" + row.keys);
        EXPECT_EQ(body->mass(), row.mass);
        EXPECT_EQ(body->volume(), row.volume);
        EXPECT_DOUBLE_EQ(body->buoyancy(), row.volume * 1025.0 * 9.81);
        EXPECT_DOUBLE_EQ(body->weight(), -row.mass * 9.81);
    }
    // A body of an external condition reads neither.
    bodyCase c("bc1.vertex = 1\n");
    // Built directly rather than through the factory: mass falls back to 1000 and both vertical
    // forces are zero.
    dynamicRigidBody external(*c.r, "bc1");
    EXPECT_EQ(external.mass(), 1000.0);
    EXPECT_EQ(external.buoyancy(), 0.0);
    EXPECT_EQ(external.weight(), 0.0);
}

class rigidBodyFatal : public test::bodyTest {};

// Each row runs in a child process because a fatal report ends the process with exit code 1; the
// whole output is compared. sizeFatal takes the size given, the size expected and the key. The
// type name must match exactly: "Cylinder" is refused.
TEST_F(rigidBodyFatal, missingOrMisshapenKeysEndTheRun) {
    struct caseRow {
        std::string keys;
        std::string expected;
    };
    const std::string v1 = "rigidBody1.vertex = 1\n";
    const caseRow rows[] = {
        {massKeys, test::notFoundFatal("rigidBody1.vertex")},
        {massKeys + v1 + "rigidBody1.slaves = [2 3]\n", test::notFoundFatal("rigidBody1.slavePositions")},
        {massKeys + v1 + "rigidBody1.slaves = [2 3]\nrigidBody1.slavePositions = [1 0 0]\n",
         test::sizeFatal(3, 6, "rigidBody1.slavePositions")},
        {massKeys + v1 + "rigidBody1.initialState = [1 2 3 4 5 6 7 8 9 10 11 12]\n",
         test::sizeFatal(12, 13, "rigidBody1.initialState")},
        {massKeys + v1 + "rigidBody1.initialState.r = [1 2]\n", test::sizeFatal(2, 3, "rigidBody1.initialState.r")},
        {massKeys + v1 + "rigidBody1.initialState.omega = [1 2 3 4]\n",
         test::sizeFatal(4, 3, "rigidBody1.initialState.omega")},
        {massKeys + v1 + "rigidBody1.initialState.q = [1 0 0]\n", test::sizeFatal(3, 4, "rigidBody1.initialState.q")},
        {massKeys + v1 + "rigidBody1.initialState.rpy = [90]\n", test::sizeFatal(1, 3, "rigidBody1.initialState.rpy")},
        {v1 + "rigidBody1.volume = 2\n", test::notFoundFatal("rigidBody1.mass")},
        {v1 + "rigidBody1.mass = 2\n", test::notFoundFatal("rigidBody1.volume")},
        {massKeys + v1 + "rigidBody1.type = Cylinder\n",
         "FATAL ERROR: No rigid body type named Cylinder\nChoices are: \n\tpoint\n\tcylinder\n"},
    };
    for (const auto& row : rows) {
        bodyCase c(row.keys);
        const auto result = test::runInChild([&] { rigidBodyFactory::create(*c.r, "rigidBody1"); });
        EXPECT_EQ(result.exitCode, 1) << row.keys;
        EXPECT_EQ(result.output, row.expected) << row.keys;
    }
}

TEST_F(rigidBodyFatal, bodiesNeedThreeDimensions) {
    // Switches the globals to 2 dimensions for this test only; TearDown resets them.
    globals::reset();
    globals::set(2, {0.0, 0.0, -9.81}, 1025.0, 1.0, 0.0);
    bodyCase c(massKeys + "rigidBody1.vertex = 1\n");
    const auto result = test::runInChild([&] { rigidBodyFactory::create(*c.r, "rigidBody1"); });
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.output, test::fatalFrame("Rigid body rigidBody1 needs dimensionNumber = 3. Rigid bodies are not "
                                              "supported in 2 dimensions."));
}

// With no type key the body is a rigidPoint; the cylinder case also gives rigidBody1.h.
TEST_F(rigidBodyVertices, kindsByTypeKey) {
    auto point = makeBody(massKeys + "rigidBody1.vertex = 1\n");
    EXPECT_NE(dynamic_cast<rigidPoint*>(point.get()), nullptr);
    auto cylinder = makeBody(massKeys + "rigidBody1.vertex = 1\nrigidBody1.type = cylinder\nrigidBody1.h = 1\n");
    EXPECT_NE(dynamic_cast<rigidCylinder*>(cylinder.get()), nullptr);
}

}  // namespace
}  // namespace kelva
