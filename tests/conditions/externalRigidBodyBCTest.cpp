// The condition that holds the master and slave vertices of an externally driven body.
#include <gtest/gtest.h>

#include "conditions/bcFactory.h"
#include "conditions/conditionCase.h"
#include "conditions/externalRigidBodyBC.h"

namespace kelva {
namespace {

using test::conditionCase;

// The first three entries of a raw array, for comparison with a vector.
std::vector<double> three(const double* x) { return {x[0], x[1], x[2]}; }

// bc1 drives a body with master vertex 1 and a slave vertex 2 at offset (5, 0, 0).
class externalBody : public ::testing::Test {
protected:
    conditionCase c{"bc1.mode = externalRigidBody\nbc1.vertex = 1\nbc1.slaves = [2]\nbc1.slavePositions = [5 0 0]\n"
                    "bc1.clamp = 1\nbc1.rotValue = 0 0 1\n"};
    // Made through initiateBCs, so bc1.mode selects the rigid-body type; at(0) takes the only
    // condition.
    std::unique_ptr<boundaryCondition> bc = std::move(bcFactory::initiateBCs(*c.r).at(0));
    const double location[3] = {0, 0, -10};

    // Placing the master at (0, 0, -10) puts the slave at that location plus its offset, (5, 0,
    // -10).
    void SetUp() override { bc->setCoefficients(bc->startTime(), location); }
};

TEST_F(externalBody, everyVertexHoldsItsOwnPlacementAtRest) {
    EXPECT_EQ(bc->vertexIndex(), (std::map<int, int>{{1, 0}, {2, 1}}));
    const struct {
        int vertex;
        std::vector<double> r;
    } rows[] = {{1, {0, 0, -10}}, {2, {5, 0, -10}}};
    // Nothing drives the body, so the placement holds at any time, 0 or 1e6.
    for (double t : {0.0, 3.0, 1e6}) {
        bc->evaluate(t);
        for (const auto& row : rows) {
            double r[3], q[3], v[3];
            bc->vertexValues(row.vertex, r, q, v);
            EXPECT_EQ(three(r), row.r) << row.vertex << " t=" << t;
            EXPECT_EQ(three(v), (std::vector<double>{0, 0, 0}));
            EXPECT_EQ(three(q), (std::vector<double>{0, 0, 1}));  // the one direction block serves every vertex
        }
    }
}

TEST_F(externalBody, forcesOfASlaveGoToItsBodyBlock) {
    bc->evaluate(0.0);
    double F[6];
    bc->vertexForces(2, F);
    // A slave's six entries are its placement followed by the shared direction.
    EXPECT_EQ(std::vector<double>(F, F + 6), (std::vector<double>{5, 0, -10, 0, 0, 1}));

    const double handed[6] = {0, 0, 5, 1, 0, 0};
    bc->setVertexForces(2, handed);
    const auto& body = dynamic_cast<const externalRigidBodyBC&>(*bc).body();
    // Handed loads land in the slave's block, entries 6 to 11, with their sign turned: 5 becomes
    // -5 and 1 becomes -1.
    EXPECT_EQ(body.vertexLoads(), (std::vector<double>{0, 0, 0, 0, 0, 0, 0, 0, -5, -1, 0, 0}));
    double out[6];
    bc->getOutputValues(out);
    // Total load: the force, and its moment about the reference point (5, 0, 0) x (0, 0, -5) added.
    EXPECT_EQ(std::vector<double>(out, out + 6), (std::vector<double>{0, 0, -5, -1, 25, 0}));
}

TEST(externalRigidBodyBC, aVertexListedTwiceKeepsItsBlockInRange) {
    // The master repeated among the slaves takes its later local index, 1.
    conditionCase c("bc1.mode = externalRigidBody\nbc1.vertex = 1\nbc1.slaves = [1 2]\n"
                    "bc1.slavePositions = [1 0 0 5 0 0]\n");
    auto bc = std::move(bcFactory::initiateBCs(*c.r).at(0));
    // Three listed vertices with three entries each give 9 values.
    EXPECT_EQ(dynamic_cast<const externalRigidBodyBC&>(*bc).nValues(), 9);
    const double location[3] = {0, 0, -10};
    bc->setCoefficients(0.0, location);
    bc->evaluate(1.0);
    double r[3], q[3], v[3];
    bc->vertexValues(1, r, q, v);
    // Vertex 1 takes its slave offset (1, 0, 0) rather than the master placement.
    EXPECT_EQ(three(r), (std::vector<double>{1, 0, -10}));
    bc->vertexValues(2, r, q, v);
    EXPECT_EQ(three(r), (std::vector<double>{5, 0, -10}));
}

TEST(externalRigidBodyBC, fewerThanThreeDimensionsEndTheRun) {
    conditionCase c("dimensionNumber = 2\nbc1.mode = externalRigidBody\nbc1.vertex = 1\n");
    // The condition is rejected as it is made, so initiateBCs alone ends the child.
    const auto result = test::runInChild([&] { bcFactory::initiateBCs(*c.r); });
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.output, test::fatalFrame("Boundary condition bc1 of mode externalRigidBody needs dimensionNumber "
                                              "= 3. External rigid bodies are not supported in 2 dimensions."));
}

}  // namespace
}  // namespace kelva
