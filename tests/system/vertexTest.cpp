// How a vertex couples the cable ends, conditions and bodies attached to it:
// the values it hands each cable end, the connection types it tells them, and
// the vertices it refuses.
#include <gtest/gtest.h>

#include "conditions/boundaryCondition.h"
#include "system/systemCase.h"

namespace kelva {
namespace {

using test::expectNear;
using test::lineFrom;
using test::received;

constexpr double EA = 1e6;  // the material stiffness of every stored cable

class vertexCoupling : public test::systemTest {};

TEST_F(vertexCoupling, twoCablesMeetAtTheirMeanPositionAndShareTheirTension) {
    folder.cables = {test::cableBetween("cable1", 1, 2, 100.0), test::cableBetween("cable2", 2, 3, 50.0)};
    folder.vertexLocations = {1, 0, 0, 0, 2, 100, 0, 0, 3, 150, 0, 0};
    folder.extraKeys = "bc1.mode = fixed\nbc1.vertex = 1\nbc2.mode = fixed\nbc2.vertex = 3\n";
    // The two ends lie 1 apart at x = 101 and 102 and move with different speeds.
    folder.modal = test::straightLines(folder, {lineFrom({0, 0, 0}, {1, 0, 0}, 0.01, 100.0, {0, 0.3, 0}),
                                                lineFrom({102, 0, 0}, {1, 0, 0}, 0.02, 50.0, {0, 0.1, 0})});
    const auto sys = build();
    const cable& c1 = *sys->cables()[0];
    const cable& c2 = *sys->cables()[1];

    const double meanSpeed = 0.5 * (test::velocityOf(c1, 0.3) + test::velocityOf(c2, 0.1));
    const auto e1 = received(c1, 2);
    const auto e2 = received(c2, 2);
    for (const auto* e : {&e1, &e2}) {
        expectNear(e->r, {101.5, 0, 0}, 1e-9, "junction position");
        expectNear(e->v, {0, meanSpeed, 0}, 1e-9, "junction velocity");
    }
    expectNear(e1.q, {1, 0, 0}, 1e-12, "cable1 keeps its tangent");
    expectNear(e2.q, {-1, 0, 0}, 1e-12, "cable2 keeps its tangent");
    // Each end receives half its own end force minus half the other's: 0.5*(1e4) - 0.5*(-2e4).
    expectNear(e1.T, {1.5e4, 0, 0}, 1e-6, "cable1 end tension");
    expectNear(e2.T, {-1.5e4, 0, 0}, 1e-6, "cable2 end tension");

    EXPECT_EQ(c1.farEnd().connectionTypes(), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(c1.startEnd().connectionTypes(), (std::vector<int>{1, 1, 1}));
    // The far end of cable2 is held at the listed location, not where it was stored (x = 153).
    expectNear(received(c2, 3).r, {150, 0, 0}, 1e-9, "fixed far end");
}

TEST_F(vertexCoupling, fixedConditionHoldsEveryCableAndTakesTheSumOfTheirTensions) {
    folder.cables = {test::cableBetween("cable1", 1, 2, 100.0), test::cableBetween("cable2", 1, 2, 80.0),
                     test::cableBetween("cable3", 1, 2, 60.0)};
    folder.vertexLocations = {1, 10, 0, -50, 2, 0, 0, 0};
    folder.extraKeys = "bc1.mode = fixed\nbc1.vertex = 1\nbc1.rotValue = 1 2 3\n";
    const std::vector<std::vector<double>> directions = {{1, 0, 0}, {0, 1, 0}, {0.6, 0, 0.8}};
    const std::vector<double> strains = {0.01, 0.02, 0.03};
    // Stored start points near, not at, the listed location, and moving.
    folder.modal = test::straightLines(folder, {lineFrom({10.5, 0, -50}, directions[0], strains[0], 100.0, {0.2, 0, 0}),
                                                lineFrom({10, 0.4, -50}, directions[1], strains[1], 80.0),
                                                lineFrom({10, 0, -49.7}, directions[2], strains[2], 60.0)});
    const auto sys = build();
    // The free moment ramps in from zero at the start time.
    sys->reload(1.0);

    std::vector<double> reaction(3, 0.0);
    for (int k = 0; k < 3; ++k) {
        const auto e = received(*sys->cables()[k], 1);
        const std::string which = "cable" + std::to_string(k + 1);
        expectNear(e.r, {10, 0, -50}, 1e-9, which + " position");
        expectNear(e.v, {0, 0, 0}, 1e-12, which + " velocity");
        std::vector<double> ownForce(3);
        for (int d = 0; d < 3; ++d) {
            ownForce[d] = -EA * strains[k] * directions[k][d];
            reaction[d] += ownForce[d];
        }
        expectNear(e.T, ownForce, 1e-6, which + " keeps its tension");
        expectNear(e.M, {1, 2, 3}, 1e-9, which + " moment");
    }
    const std::vector<double>& output = sys->conditions()[0]->outputValues();
    expectNear({output.begin(), output.begin() + 3}, reaction, 1e-6, "reaction");
}

TEST_F(vertexCoupling, prescribedForceBecomesTheEndTensionOfTheCable) {
    folder.cables = {test::cableBetween("cable1", 1, 2, 100.0)};
    folder.vertexLocations = {1, 0, 0, 0, 2, 100, 0, 0};
    folder.extraKeys = "bc1.mode = fixed\nbc1.vertex = 1\n"
                       "bc2.mode = fixed\nbc2.vertex = 2\nbc2.type = neumann\nbc2.value = 100 0 -50\n";
    folder.modal = test::straightLines(folder, {lineFrom({0, 0, 0}, {1, 0, 0}, 0.01, 100.0)});
    const auto sys = build();
    sys->reload(1.0);  // after the force has ramped in

    const auto e = received(*sys->cables()[0], 2);
    expectNear(e.T, {100, 0, -50}, 1e-9, "end tension");
    expectNear(e.r, {101, 0, 0}, 1e-9, "keeps its own end position");
    expectNear(e.q, {1, 0, 0}, 1e-12, "keeps its own tangent");
    EXPECT_EQ(sys->cables()[0]->farEnd().connectionTypes(), (std::vector<int>{2, 2, 2}));
}

// With one cable and with two (where the coupling of the prescribed force
// between the cables must not leak into the clamped tangents).
TEST_F(vertexCoupling, clampedConditionTurnsEveryCableEndToItsDirection) {
    for (int cables = 1; cables <= 2; ++cables) {
        SCOPED_TRACE(std::to_string(cables) + " cable(s)");
        folder.cables = {test::cableBetween("cable1", 1, 2, 100.0)};
        folder.vertexLocations = {1, 0, 0, 0, 2, 100, 0, 0};
        std::vector<test::straightLine> lines = {lineFrom({0, 0, 0}, {1, 0, 0}, 0.01, 100.0)};
        folder.extraKeys = "bc1.mode = fixed\nbc1.vertex = 1\nbc2.mode = fixed\nbc2.vertex = 2\n"
                           "bc2.type = neumann\nbc2.rotValue = 0 0 2\nbc2.clamp = 0\n";
        if (cables == 2) {
            folder.cables.push_back(test::cableBetween("cable2", 2, 3, 50.0));
            lines.push_back(lineFrom({101, 0, 0}, {1, 0, 0}, 0.01, 50.0));
            folder.extraKeys += "bc3.mode = fixed\nbc3.vertex = 3\n";
            folder.vertexLocations.insert(folder.vertexLocations.end(), {3, 150, 0, 0});
        }
        folder.modal = test::straightLines(folder, lines);
        const auto sys = build();

        for (const cable* c : sys->cables()) {
            expectNear(received(*c, 2).q, {0, 0, 1}, 1e-12, c->keyName() + " tangent at the clamp");
            EXPECT_EQ(c->vertices().at(2) == 0 ? c->startEnd().connectionTypes() : c->farEnd().connectionTypes(),
                      (std::vector<int>{2, 2, 2}));
        }
        // The far end record keeps the tangent along increasing s.
        expectNear({sys->cables()[0]->farEnd().endTangent(), sys->cables()[0]->farEnd().endTangent() + 3},
                   {0, 0, 1}, 1e-12, "stored end tangent");
    }
}

TEST_F(vertexCoupling, listedVertexUsedByNothingIsDroppedWithAMessage) {
    folder.cables = {test::cableBetween("cable1", 1, 2, 100.0)};
    folder.vertexLocations = {1, 0, 0, 0, 9, 5, 5, 5, 2, 100, 0, 0};
    folder.extraKeys = "bc1.mode = fixed\nbc1.vertex = 1\nbc2.mode = fixed\nbc2.vertex = 2\n";
    folder.modal = test::straightLines(folder, {lineFrom({0, 0, 0}, {1, 0, 0}, 0.01, 100.0)});
    testing::internal::CaptureStdout();
    const auto sys = build();
    const std::string output = testing::internal::GetCapturedStdout();

    EXPECT_NE(output.find("There is no connection of vertex 9. I'm fine with it, but is this intentional?\n"),
              std::string::npos)
        << output;
    EXPECT_EQ(sys->vertexNumbers(), (std::vector<double>{1, 2}));
    EXPECT_EQ(sys->vertexCoordinates(), (std::vector<double>{0, 0, 0, 100, 0, 0}));
    ASSERT_EQ(sys->vertices().size(), 2u);
    EXPECT_EQ(sys->vertices()[1].number(), 2);
    // The vertex after the dropped one still finds its own location.
    expectNear(received(*sys->cables()[0], 2).r, {100, 0, 0}, 1e-9, "far end");
}

TEST_F(vertexCoupling, vertexWithASingleCableEndEndsTheRun) {
    struct caseRow {
        test::storedCable cable;
        std::string outputName;
    };
    // A cable whose two ends share a vertex is attached there once.
    const caseRow rows[] = {{test::cableBetween("cableObject3", 1, 2, 100.0), "cable3"},
                            {test::cableBetween("cable1", 2, 2, 100.0), "cable1"}};
    for (const auto& row : rows) {
        folder.cables = {row.cable};
        folder.vertexLocations = {1, 0, 0, 0, 2, 100, 0, 0};
        folder.extraKeys = "bc1.mode = fixed\nbc1.vertex = 1\n";
        const auto result = test::runInChild([&] { build(); });
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.output, "Vertex 2 is only connected to a single cable end of " + row.outputName +
                                     ". Add Neumann boundary condition with value (0 0 0) to simulate a free cable "
                                     "end. Exiting. \n");
    }
}

TEST_F(vertexCoupling, vertexNamedByAConditionAndABodyEndsTheRun) {
    folder.cables = {test::cableBetween("cable1", 1, 2, 100.0)};
    folder.bodies = {test::storedBody{}};  // rigidBody1 at vertex 2
    folder.vertexLocations = {1, 0, 0, 0, 2, 100, 0, 0};
    folder.extraKeys = "bc1.mode = fixed\nbc1.vertex = 1\nbc2.mode = fixed\nbc2.vertex = 2\n";
    const auto result = test::runInChild([&] { build(); });
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.output,
              test::fatalFrame("Vertex 2 is used by boundary condition bc2 and by rigid body rigidBody1. "
                               "A vertex takes either a boundary condition or a rigid body, not both."));
}

}  // namespace
}  // namespace kelva
