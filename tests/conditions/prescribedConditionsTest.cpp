// Fixed, sine and quadratic-interpolation conditions: what they prescribe over time.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "conditions/bcFactory.h"
#include "conditions/conditionCase.h"
#include "conditions/quadraticInterpolationBC.h"

namespace kelva {
namespace {

using test::conditionCase;

// Every condition here serves vertex 1, and the given keys are added after it.
std::unique_ptr<boundaryCondition> makeBC(const std::string& mode, const std::string& keys) {
    conditionCase c("bc1.vertex = 1\n" + keys);
    return bcFactory::createBC(*c.r, mode, "bc1");
}

TEST(fixedBC, neumannForceAndFreeMomentRampInFromTheStartTime) {
    struct caseRow {
        std::string keys;
        double t, force;
    };
    const std::string force = "bc1.type = neumann\nbc1.value = 1000\nbc1.rotValue = 1000\n";
    // A ramp of 10 gives half the value at 5 elapsed: t = 5 from 0, or t = 9 from startTime 4.
    // With endTime 5 the value stays at the 500 reached by then. Without a ramp the value is 0 at
    // the start time and full just after it, and rotValue follows the same factor.
    const caseRow rows[] = {
        {force + "bc1.rampTime = 10\n", -1.0, 0.0},
        {force + "bc1.rampTime = 10\n", 0.0, 0.0},
        {force + "bc1.rampTime = 10\n", 5.0, 500.0},
        {force + "bc1.rampTime = 10\n", 10.0, 1000.0},
        {force + "bc1.rampTime = 10\n", 25.0, 1000.0},
        {force + "bc1.rampTime = 10\nbc1.startTime = 4\n", 9.0, 500.0},
        {force + "bc1.rampTime = 10\nbc1.endTime = 5\n", 25.0, 500.0},
        {force, 0.0, 0.0},
        {force, 1e-9, 1000.0},
    };
    for (const auto& row : rows) {
        auto bc = makeBC("fixed", row.keys);
        const double location[3] = {7, 8, 9};
        // Coefficients are set at the start time with the vertex location, before any evaluate.
        bc->setCoefficients(bc->startTime(), location);
        bc->evaluate(row.t);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(bc->value()[i], row.force, 1e-9) << row.keys << " t=" << row.t;
            EXPECT_NEAR(bc->rotValue()[i], row.force, 1e-9) << row.keys << " t=" << row.t;
        }
    }
}

TEST(fixedBC, dirichletDirectionsHoldTheListedLocationUnlessAValueIsGiven) {
    struct caseRow {
        std::string keys;
        std::vector<double> expected;
    };
    // Without a value the Dirichlet directions hold the location passed to setCoefficients,
    // unramped, and a given value wins. The row with the capitalised first word expects 0 in that
    // direction instead of the location.
    const caseRow rows[] = {
        {"", {7, 8, 9}},
        {"bc1.value = 1 2 3\n", {1, 2, 3}},
        {"bc1.type = Dirichlet dirichlet dirichlet\n", {0, 8, 9}},
        {"bc1.clamp = 1\nbc1.rotValue = 0 0 1\nbc1.rampTime = 5\n", {7, 8, 9}},
    };
    for (const auto& row : rows) {
        auto bc = makeBC("fixed", row.keys);
        const double location[3] = {7, 8, 9};
        bc->setCoefficients(bc->startTime(), location);
        for (double t : {0.0, 2.0, 100.0}) {
            bc->evaluate(t);
            EXPECT_EQ(bc->value(), row.expected) << row.keys << " t=" << t;
            EXPECT_EQ(bc->velocity(), (std::vector<double>{0, 0, 0}));
        }
    }
}

TEST(fixedBC, clampedDirectionIsNotRamped) {
    auto bc = makeBC("fixed", "bc1.clamp = 1\nbc1.rotValue = 0 0 3\nbc1.rampTime = 5\n");
    const double location[3] = {0, 0, 0};
    bc->setCoefficients(0.0, location);
    bc->evaluate(0.0);
    // (0, 0, 3) becomes the unit (0, 0, 1) and keeps it at t = 0, where a ramp of 5 would
    // otherwise give 0.
    EXPECT_EQ(bc->rotValue(), (std::vector<double>{0, 0, 1}));
}

TEST(sineBC, oscillatesAroundTheListedLocation) {
    auto bc = makeBC("sine", "bc1.amplitude = 2\nbc1.frequency = 0.5\nbc1.phase = 90\n");
    const double location[3] = {10, 20, -30};
    bc->setCoefficients(bc->startTime(), location);
    const struct {
        double t, offset;
    } rows[] = {{0.0, 2.0}, {0.5, 0.0}, {1.0, -2.0}};
    for (const auto& row : rows) {
        bc->evaluate(row.t);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(bc->value()[i], location[i] + row.offset, 1e-12) << row.t;
    }
    bc->evaluate(0.0);
    EXPECT_NEAR(bc->velocity()[0], 0.0, 1e-12);
    bc->evaluate(0.5);
    EXPECT_NEAR(bc->velocity()[0], -2.0 * std::numbers::pi, 1e-12);
}

TEST(sineBC, directionsKeepTheirOwnWaveAndCentre) {
    // In 2D amplitude 1 5 3 keeps (1, 3) and the types take the first and third words. At t = 1, a
    // quarter period gives sin(π/2) = 1, so x = 0 + 1 and y = -30 + 3.
    auto bc = makeBC("sine",
                     "dimensionNumber = 2\nbc1.type = neumann dirichlet dirichlet\nbc1.amplitude = 1 5 3\n"
                     "bc1.frequency = 0.25\n");
    const double location[2] = {10, -30};
    bc->setCoefficients(bc->startTime(), location);
    bc->evaluate(1.0);  // a quarter period: the full amplitude
    ASSERT_EQ(bc->value().size(), 2u);
    EXPECT_NEAR(bc->value()[0], 1.0, 1e-12);  // a Neumann direction oscillates around zero
    EXPECT_NEAR(bc->value()[1], -27.0, 1e-12);
}

TEST(sineBC, givenCentreWinsOverTheLocation) {
    // The centre (1, 2, 3) replaces the location: x = 1 + 1 and z = 3 + 1.
    auto bc = makeBC("sine", "bc1.amplitude = 1\nbc1.frequency = 0.25\nbc1.centerValue = 1 2 3\n");
    const double location[3] = {10, 20, 30};
    bc->setCoefficients(bc->startTime(), location);
    bc->evaluate(1.0);
    EXPECT_NEAR(bc->value()[0], 2.0, 1e-12);
    EXPECT_NEAR(bc->value()[2], 4.0, 1e-12);
}

TEST(sineBC, holdsItsEndPositionAtRestFromTheEndTime) {
    auto bc = makeBC("sine", "bc1.amplitude = 2\nbc1.frequency = 0.3\nbc1.endTime = 1.7\nbc1.rampTime = 1\n");
    const double location[3] = {0, 0, 0};
    bc->setCoefficients(bc->startTime(), location);
    // The ramp of 1 is over before 1.7, so the held value is the full sine at the end time.
    const double expected = 2.0 * std::sin(2 * std::numbers::pi * 0.3 * 1.7);
    for (double t : {1.7, 2.0, 50.0}) {
        bc->evaluate(t);
        EXPECT_NEAR(bc->value()[0], expected, 1e-12) << t;
        EXPECT_EQ(bc->velocity()[0], 0.0) << t;
    }
}

TEST(quadraticInterpolationBC, pathFromKeysReachesTheEndValue) {
    auto bc = makeBC("quadraticInterpolation",
                     "bc1.endTime = 2\nbc1.startValue = 1 0 0\nbc1.endValue = 11 0 4\nbc1.startVelocity = 1 0 0\n");
    const auto& q = dynamic_cast<const quadraticInterpolationBC&>(*bc);
    // Acceleration solves end = start + vT + aT²/2 with T = 2: x gives 11 = 1 + 2 + 2a, so a = 4;
    // z gives 4 = 2a, so a = 2.
    EXPECT_EQ(q.acceleration(), (std::vector<double>{4, 0, 2}));
    bc->evaluate(2.0);
    EXPECT_EQ(bc->value(), (std::vector<double>{11, 0, 4}));
    bc->evaluate(1.0);
    // At t = 1, x = 1 + 1 + 4/2 = 4 and z = 1, with velocity 1 + 4 = 5 in x and 2 in z.
    EXPECT_EQ(bc->value(), (std::vector<double>{4, 0, 1}));
    EXPECT_EQ(bc->velocity(), (std::vector<double>{5, 0, 2}));
}

TEST(quadraticInterpolationBC, positionedConditionHoldsTheLocationAtRest) {
    for (const std::string mode : {"quadraticInterpolation", "externalPoint"}) {
        auto bc = makeBC(mode, "bc1.startTime = 1\nbc1.endTime = 3\nbc1.endValue = 9 9 9\nbc1.startVelocity = 1 2 3\n");
        const double location[3] = {5, 6, -7};
        bc->setCoefficients(bc->startTime(), location);
        // Given a location, the end time is set to the start time, 1, and endValue and
        // startVelocity are not followed.
        EXPECT_EQ(bc->endTime(), 1.0);
        for (double t : {0.0, 1.0, 2.5, 100.0}) {
            bc->evaluate(t);
            EXPECT_EQ(bc->value(), (std::vector<double>{5, 6, -7})) << mode << " t=" << t;
            EXPECT_EQ(bc->velocity(), (std::vector<double>{0, 0, 0})) << mode << " t=" << t;
        }
    }
}

TEST(quadraticInterpolationBC, timedUpdateFollowsThePathThroughThreeSamples) {
    auto bc = makeBC("quadraticInterpolation", "dimensionNumber = 1\n");
    auto x = [](double t) { return 1.0 + 2.0 * (t - 1.0) + 3.0 * (t - 1.0) * (t - 1.0); };
    double x0 = x(1.0), x1 = x(2.0), x2 = x(4.0);
    // Samples at t = 1, 2 and 4 fix the quadratic x(t) = 1 + 2(t - 1) + 3(t - 1)², whose slope at
    // t = 3 is 2 + 6·2 = 14.
    bc->setCoefficients(1.0, 2.0, 4.0, &x0, &x1, &x2);
    bc->evaluate(3.0);
    EXPECT_NEAR(bc->value()[0], x(3.0), 1e-12);
    EXPECT_NEAR(bc->velocity()[0], 2.0 + 6.0 * 2.0, 1e-12);
    // Past the last sample time, the value stays at the value at 4.
    bc->evaluate(9.0);
    EXPECT_NEAR(bc->value()[0], x(4.0), 1e-12);
}

}  // namespace
}  // namespace kelva
