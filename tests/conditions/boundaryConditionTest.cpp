// Keys shared by every condition, the time ramp, and the condition factory.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "conditions/bcFactory.h"
#include "conditions/fixedBC.h"
#include "conditions/conditionCase.h"

namespace kelva {
namespace {

using test::conditionCase;

constexpr double pi = 3.141592653589793;

// Builds bc1 straight through createBC with the given mode, so a bc1.mode key in the case text is
// not read; fixed is the default.
std::unique_ptr<boundaryCondition> makeBC(conditionCase& c, const std::string& mode = "fixed") {
    return bcFactory::createBC(*c.r, mode, "bc1");
}

TEST(boundaryConditionKeys, minimalFixedConditionTakesEveryDefault) {
    conditionCase c("bc1.mode = fixed\nbc1.vertex = 3\n");
    auto bcs = bcFactory::initiateBCs(*c.r);
    ASSERT_EQ(bcs.size(), 1u);
    const boundaryCondition& bc = *bcs[0];
    EXPECT_NE(dynamic_cast<const fixedBC*>(&bc), nullptr);
    EXPECT_EQ(bc.name(), "bc1");
    EXPECT_EQ(bc.vertex(), 3);
    // vertexIndex maps the served vertex to its local block, here the only one, 0.
    EXPECT_EQ(bc.vertexIndex(), (std::map<int, int>{{3, 0}}));
    // Type 1 is what "dirichlet" gives and 2 what "neumann" gives, as the type test below shows.
    EXPECT_EQ(bc.translationType(), (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(bc.rotationType(), (std::vector<int>{2, 2, 2}));
    EXPECT_EQ(bc.value(), (std::vector<double>{0, 0, 0}));
    EXPECT_EQ(bc.rotValue(), (std::vector<double>{0, 0, 0}));
    EXPECT_EQ(bc.velocity(), (std::vector<double>{0, 0, 0}));
    EXPECT_EQ(bc.startTime(), 0.0);
    EXPECT_EQ(bc.endTime(), 1e32);
    EXPECT_EQ(bc.dampTime(), 1e32);
}

TEST(boundaryConditionKeys, conditionsAreMadeInCaseOrderWithTheirModes) {
    // initiateBCs keeps the order in which the mode keys appear, bc2 before bc1, and bcX.vertex
    // alone adds no condition.
    conditionCase c("bc2.mode = sine\nbc2.vertex = 1\nbc1.mode = externalPoint\nbc1.vertex = 2\nbcX.vertex = 9\n");
    auto bcs = bcFactory::initiateBCs(*c.r);
    ASSERT_EQ(bcs.size(), 2u);
    EXPECT_EQ(bcs[0]->name(), "bc2");
    EXPECT_EQ(bcs[1]->name(), "bc1");
    EXPECT_EQ(bcs[1]->vertex(), 2);
}

TEST(boundaryConditionKeys, vertexAndTimeKeys) {
    struct caseRow {
        std::string keys;
        int vertex;
        double dampTime;
    };
    // dampTime counts from the start: 50 with startTime 10 gives 40. Without it, it is end time
    // less start time, 30 - 2 = 28, with the unprefixed startTime and endTime as fallbacks. bc1's
    // own endTime wins over the unprefixed one, giving 30, and vertex wins over vertexNumber when
    // both are given.
    const caseRow rows[] = {
        {"bc1.vertexNumber = 5\n", 5, 1e32},
        {"bc1.vertexNumber = 5\nbc1.vertex = 4\n", 4, 1e32},
        {"bc1.vertex = 1\nbc1.startTime = 10\nbc1.dampTime = 50\n", 1, 40},
        {"bc1.vertex = 1\nstartTime = 2\nendTime = 30\n", 1, 28},
        {"bc1.vertex = 1\nbc1.endTime = 30\nendTime = 99\n", 1, 30},
    };
    for (const auto& row : rows) {
        conditionCase c(row.keys);
        auto bc = makeBC(c);
        EXPECT_EQ(bc->vertex(), row.vertex) << row.keys;
        EXPECT_EQ(bc->dampTime(), row.dampTime) << row.keys;
    }
}

TEST(boundaryConditionKeys, typeWordsGiveTranslationTypesPerDirection) {
    struct caseRow {
        int dim;
        std::string type;
        std::vector<int> expected;
    };
    // Words match case-sensitively, so "Neumann" gives 1 like the default, and a single word
    // serves every direction. Brackets, commas and text after % are ignored. In 2D the first and
    // third words are used, so "dirichlet neumann dirichlet" gives {1, 1}; in 1D only the first is
    // used.
    const caseRow rows[] = {
        {3, "neumann", {2, 2, 2}},
        {3, "dirichlet dirichlet neumann", {1, 1, 2}},
        {2, "dirichlet dirichlet neumann", {1, 2}},
        {2, "dirichlet neumann dirichlet", {1, 1}},
        {1, "neumann dirichlet dirichlet", {2}},
        {3, "Neumann", {1, 1, 1}},
        {3, "[neumann, dirichlet, neumann] % comment", {2, 1, 2}},
    };
    for (const auto& row : rows) {
        conditionCase c("dimensionNumber = " + std::to_string(row.dim) + "\nbc1.vertex = 1\nbc1.type = " + row.type +
                        "\n");
        auto bc = makeBC(c);
        EXPECT_EQ(bc->translationType(), row.expected) << row.dim << ": " << row.type;
        // type() holds one entry per dimension, whatever the number of words given.
        EXPECT_EQ(static_cast<int>(bc->type().size()), row.dim);
    }
}

TEST(boundaryConditionKeys, valuesAreRepeatedProjectedAndClampedDirectionsNormalised) {
    struct caseRow {
        std::string keys;
        std::vector<double> value, rotValue;
        int rotationType;
    };
    // A single value fills every direction. In 2D the first and third entries are kept, so
    // rotValue 3 7 4 becomes (3, 4), and divided by its length 5 that is (0.6, 0.8). Rows that
    // give bc1.clamp expect rotation type 1 and a rotValue of length one, (0, 0, 2) turning into
    // (0, 0, 1).
    const caseRow rows[] = {
        {"bc1.value = 5\n", {5, 5, 5}, {0, 0, 0}, 2},
        {"bc1.value = [1 2 3]\nbc1.rotValue = 4\n", {1, 2, 3}, {4, 4, 4}, 2},
        {"bc1.clamp = 0\nbc1.rotValue = 0 0 2\n", {0, 0, 0}, {0, 0, 1}, 1},
        {"dimensionNumber = 2\nbc1.clamp = 1\nbc1.value = 1 2 3\nbc1.rotValue = 3 7 4\n", {1, 3}, {0.6, 0.8}, 1},
        {"dimensionNumber = 1\nbc1.value = 1 2 3\nbc1.rotValue = 3 7 4\n", {1}, {3}, 2},
    };
    for (const auto& row : rows) {
        conditionCase c("bc1.vertex = 1\n" + row.keys);
        auto bc = makeBC(c);
        EXPECT_EQ(bc->value(), row.value) << row.keys;
        ASSERT_EQ(bc->rotValue().size(), row.rotValue.size()) << row.keys;
        // Compared with EXPECT_DOUBLE_EQ, since normalised components such as 0.6 need not come
        // out bit-exact.
        for (std::size_t i = 0; i < row.rotValue.size(); ++i) EXPECT_DOUBLE_EQ(bc->rotValue()[i], row.rotValue[i]);
        EXPECT_EQ(bc->rotationType(), std::vector<int>(row.value.size(), row.rotationType)) << row.keys;
        EXPECT_EQ(bc->velocity(), std::vector<double>(row.value.size(), 0.0));
    }
}

TEST(boundaryConditionKeys, badKeysEndTheRunWithTheirReport) {
    struct caseRow {
        std::string keys;
        std::string mode;
        std::string expected;
    };
    const std::string clampText = "Boundary condition bc1 is clamped, but bc1.rotValue gives no direction. A clamped "
                                  "condition needs a non-zero, finite bc1.rotValue.";
    // Lists must hold one entry or three; two, four or none end the run with a size report. A
    // clamp with no direction also ends it, including in 2D, where (0, 1, 0) projects to (0, 0).
    // Mode-specific keys are checked as that mode's condition is made, and a single-entry
    // startValue is rejected, unlike value.
    const caseRow rows[] = {
        {"bc1.mode = fixed\n", "fixed", test::notFoundFatal("bc1.vertex")},
        {"bc1.vertex = 1\nbc1.value = 1 2\n", "fixed", test::sizeFatal(2, 3, "bc1.value")},
        {"bc1.vertex = 1\nbc1.rotValue = 1 2 3 4\n", "fixed", test::sizeFatal(4, 3, "bc1.rotValue")},
        {"bc1.vertex = 1\nbc1.type = dirichlet neumann\n", "fixed", test::sizeFatal(2, 3, "bc1.type")},
        {"bc1.vertex = 1\nbc1.value = []\n", "fixed", test::sizeFatal(0, 3, "bc1.value")},
        {"bc1.vertex = 1\nbc1.clamp = 1\n", "fixed", test::fatalFrame(clampText)},
        {"dimensionNumber = 2\nbc1.vertex = 1\nbc1.clamp = 1\nbc1.rotValue = 0 1 0\n", "fixed",
         test::fatalFrame(clampText)},
        {"bc1.vertex = 1\nbc1.amplitude = 1 2\n", "sine", test::sizeFatal(2, 3, "bc1.amplitude")},
        {"bc1.vertex = 1\nbc1.frequency = 1 2 3 4\n", "sine", test::sizeFatal(4, 3, "bc1.frequency")},
        {"bc1.vertex = 1\nbc1.startValue = 1\n", "quadraticInterpolation", test::sizeFatal(1, 3, "bc1.startValue")},
        {"bc1.vertex = 1\nbc1.endValue = 1 2\n", "externalPoint", test::sizeFatal(2, 3, "bc1.endValue")},
    };
    for (const auto& row : rows) {
        conditionCase c(row.keys);
        // Each row runs in a child process, since the report ends the program, and the whole
        // console text is compared.
        const auto result = test::runInChild([&] { makeBC(c, row.mode); });
        EXPECT_EQ(result.exitCode, 1) << row.keys;
        EXPECT_EQ(result.output, row.expected) << row.keys;
    }
}

TEST(bcFactory, unknownOrMissingModeListsTheModesInDescendingOrder) {
    const std::string choices =
        "\nChoices are: \n\tsine\n\tquadraticInterpolation\n\tfixed\n\texternalRigidBody\n\texternalPoint\n";
    // A capitalised mode is no match, and the case with no bc1.mode key reports an empty mode
    // name; both cases give a vertex, so only the mode is wrong.
    for (const std::string keys : {"bc1.mode = Fixed\n", "bc1.vertex = 1\n"}) {
        conditionCase c(keys + "bc1.vertex = 1\n");
        const auto result = test::runInChild([&] { bcFactory::initiateBCs(*c.r); });
        const std::string mode = keys.find("Fixed") != std::string::npos ? "Fixed" : "";
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.output, "FATAL ERROR: No matching bc mode for " + mode + choices);
    }
}

TEST(timeRamp, rampFactorRisesSmoothlyFromZeroToOne) {
    const struct {
        double x, f;
    } rows[] = {{0.0, 0.0}, {0.25, 0.5 * (1 - std::sqrt(0.5))}, {0.5, 0.5}, {1.0, 1.0}, {3.0, 1.0}};
    for (const auto& row : rows) EXPECT_NEAR(boundaryCondition::rampFactor(row.x), row.f, 1e-15) << row.x;
}

// A condition acting from 10 to 20, ramped in over 2 and damped from 16 on.
class rampedValues : public ::testing::Test {
protected:
    // Elapsed times count from startTime 10, so damping begins at e = 6 and the end is reached at
    // e = 10.
    conditionCase c{"bc1.vertex = 1\nbc1.startTime = 10\nbc1.endTime = 20\nbc1.rampTime = 2\nbc1.dampTime = 16\n"};
    std::unique_ptr<boundaryCondition> bc = makeBC(c);

    // Ramped (value, rate) of a motion given as value and rate of the elapsed time.
    std::pair<double, double> ramped(double e, const std::function<double(double)>& value,
                                     const std::function<double(double)>& rate) const {
        // Every direction gets the same input, and setRampedValues rewrites values and rates in
        // place.
        double values[3] = {value(e), value(e), value(e)};
        double rates[3] = {rate(e), rate(e), rate(e)};
        bc->setRampedValues(e, values, rates);
        // The three directions must be ramped alike.
        EXPECT_EQ(values[0], values[2]);
        return {values[0], rates[0]};
    }
};

TEST_F(rampedValues, unitValueAtKeyTimes) {
    auto one = [](double) { return 1.0; };
    auto zero = [](double) { return 0.0; };
    // The ramp fits 0.5 (1 - cos(πe/2)), whose slope at e = 1 is π/4. The damping fits 0.5 (1 +
    // cos(π(e - 6)/4)), whose slope at e = 8 is -π/8.
    const struct {
        double e, value, rate;
    } rows[] = {
        {0.0, 0.0, 0.0},                       // ramp start
        {1.0, 0.5, pi / 4},                    // half the ramp of length 2
        {4.0, 1.0, 0.0},                       // between ramp and damping: unchanged
        {6.0, 1.0, 0.0},                       // damping starts at 16 - 10
        {8.0, 0.5, -pi / 8},                   // half the damping interval of length 20 - 10 - 6
        {10.0, 0.0, 0.0},                      // end time: at rest, faded out
    };
    for (const auto& row : rows) {
        const auto [v, r] = ramped(row.e, one, zero);
        EXPECT_NEAR(v, row.value, 1e-12) << row.e;
        EXPECT_NEAR(r, row.rate, 1e-12) << row.e;
    }
}

TEST_F(rampedValues, rateStaysTheTimeDerivativeOfTheRampedValue) {
    auto value = [](double e) { return 3.0 * std::sin(1.3 * e + 0.2); };
    auto rate = [](double e) { return 3.9 * std::cos(1.3 * e + 0.2); };
    const double h = 1e-6;
    for (double e : {0.3, 1.0, 1.7, 3.0, 6.5, 8.0, 9.5}) {
        // A central difference checks that the ramped rate adds the slope of the ramp factor times
        // the value, rather than only scaling the given rate. The points lie in the ramp, the
        // plateau and the damping.
        const double slope = (ramped(e + h, value, rate).first - ramped(e - h, value, rate).first) / (2 * h);
        EXPECT_NEAR(ramped(e, value, rate).second, slope, 1e-6) << e;
    }
}

TEST_F(rampedValues, dampedMotionArrivesAtRestWithoutJumpAtTheEndTime) {
    auto value = [](double) { return 2.0; };
    auto rate = [](double) { return 0.5; };
    // Just before the end the damped value is already near zero, so the exact zero at e = 10 is no
    // jump.
    EXPECT_NEAR(ramped(10.0 - 1e-7, value, rate).first, 0.0, 1e-12);
    EXPECT_EQ(ramped(10.0, value, rate), (std::pair<double, double>{0.0, 0.0}));
}

TEST(timeRamp, undampedMotionIsHeldWithZeroRateAtTheEndTime) {
    conditionCase c("bc1.vertex = 1\nbc1.startTime = 1\nbc1.endTime = 5\n");
    auto bc = makeBC(c);
    double values[3] = {2, 3, 4};
    double rates[3] = {1, 1, 1};
    // With no damping time, elapsed 4 is the end (5 - 1): values are kept as given and only the
    // rates are set to zero.
    bc->setRampedValues(4.0, values, rates);
    EXPECT_EQ(std::vector<double>(values, values + 3), (std::vector<double>{2, 3, 4}));
    EXPECT_EQ(std::vector<double>(rates, rates + 3), (std::vector<double>{0, 0, 0}));
}

TEST(conditionVertexAccess, valuesAndForcesOfTheServedVertex) {
    conditionCase c("bc1.vertex = 7\nbc1.value = 1 2 3\nbc1.rotValue = 4 5 6\n");
    auto bc = makeBC(c);
    double r[3], q[3], v[3] = {9, 9, 9}, F[6];
    // vertexValues copies value and rotValue into r and q and overwrites v with the zero velocity.
    bc->vertexValues(7, r, q, v);
    EXPECT_EQ(std::vector<double>(r, r + 3), (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(std::vector<double>(q, q + 3), (std::vector<double>{4, 5, 6}));
    EXPECT_EQ(std::vector<double>(v, v + 3), (std::vector<double>{0, 0, 0}));
    // vertexForces packs value and then rotValue into six entries.
    bc->vertexForces(7, F);
    EXPECT_EQ(std::vector<double>(F, F + 6), (std::vector<double>{1, 2, 3, 4, 5, 6}));

    const double handed[6] = {-1, -2, -3, -4, -5, -6};
    // Forces handed back are kept, and outputValues shows their first three.
    bc->setVertexForces(7, handed);
    EXPECT_EQ(bc->outputValues(), (std::vector<double>{-1, -2, -3}));
}

TEST(conditionVertexAccess, outputNeverReadsPastTheForcesOfAOneDimensionalVertex) {
    conditionCase c("dimensionNumber = 1\nbc1.vertex = 7\n");
    auto bc = makeBC(c);
    const double handed[2] = {-1, -2};  // force and moment of one direction
    bc->setVertexForces(7, handed);
    // In one dimension only two entries are handed, and the output is padded with 0 to three.
    EXPECT_EQ(bc->outputValues(), (std::vector<double>{-1, -2, 0}));
}

}  // namespace
}  // namespace kelva
