// The environment's seabed: level, choice of seabed model and its parameters.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>

#include "environment/environment.h"
#include "environment/exponentialGround.h"
#include "environment/springDampGround.h"
#include "environment/waveModel.h"
#include "input/globals.h"
#include "input/reader.h"
#include "support/caseFixture.h"
#include "support/testSupport.h"

namespace kelva {
namespace {

// Gives every case file in these tests its own temporary folder name; c.r is the reader that
// environment and groundFactory take.
struct caseFile : test::caseFile {
    explicit caseFile(const std::string& text) : test::caseFile(text, "kelva_environment") {}
};

// Globals are reset before being set, so no dimension or gravity is left over from an earlier
// test.
void setDimension(int dim) {
    globals::reset();
    globals::set(dim, {0.0, 0.0, -9.81}, 1000.0, 1.0, 0.0);
}

TEST(environment, caseWithoutGroundKeysHasASeabedOutOfReachAndStillWater) {
    globals::reset();
    caseFile c("");
    environment env(*c.r);
    // With no ground keys the seabed level is -1e32, and the model built is the base groundModel,
    // which averages over 0 points.
    EXPECT_DOUBLE_EQ(env.groundLevel(), -1e32);
    ASSERT_NE(env.ground(), nullptr);
    EXPECT_EQ(typeid(*env.ground()), typeid(groundModel));
    EXPECT_DOUBLE_EQ(env.ground()->level(), -1e32);
    EXPECT_EQ(env.ground()->averageN(), 0);
    ASSERT_NE(env.wave(), nullptr);
    EXPECT_EQ(typeid(*env.wave()), typeid(waveModel));
}

// One row of the table below: the dimension, the ground.type line, the model type expected and the
// exact stdout expected.
struct groundChoice {
    int dim;
    std::string typeLine;
    const std::type_info* made;
    std::string message;
};

TEST(environment, groundTypeChoosesTheSeabedModel) {
    const std::string unknown =
        "WARNING: ground.type springdampground names no seabed model (springDampGround, exponentialGround); "
        "the seabed exerts no contact force.\n";
    // The type name is matched case sensitively: springdampground gives a warning and the base
    // model, not springDampGround. In one dimension even a correct name falls back to the base
    // model.
    const groundChoice choices[] = {
        {3, "ground.type = springDampGround", &typeid(springDampGround), ""},
        {2, "ground.type = exponentialGround", &typeid(exponentialGround), ""},
        {3, "", &typeid(groundModel), ""},
        // A line cannot touch a seabed plane in one dimension.
        {1, "ground.type = springDampGround", &typeid(groundModel), ""},
        {3, "ground.type = springdampground", &typeid(groundModel), unknown},
    };
    for (const groundChoice& choice : choices) {
        setDimension(choice.dim);
        caseFile c(choice.typeLine + "\n");
        // stdout is captured to check that a known type prints nothing and an unknown one prints
        // the warning.
        testing::internal::CaptureStdout();
        environment env(*c.r);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), choice.message) << choice.typeLine;
        ASSERT_NE(env.ground(), nullptr) << choice.typeLine;
        EXPECT_EQ(typeid(*env.ground()), *choice.made) << choice.dim << " " << choice.typeLine;
    }
}

TEST(environment, seabedLawsReadTheirParameters) {
    setDimension(3);
    caseFile c(
        "ground.type = springDampGround\n"
        "ground.level = -80\n"
        "ground.averageN = 2\n"
        "ground.stiffness = 1e5\n"
        "ground.frictionCoeff = 0.3\n"
        "ground.keepGravity = 2\n"
        "ground.oneWayDamping = 0\n");
    environment env(*c.r);
    EXPECT_DOUBLE_EQ(env.groundLevel(), -80.0);
    const auto* spring = dynamic_cast<const springDampGround*>(env.ground());
    ASSERT_NE(spring, nullptr);
    EXPECT_DOUBLE_EQ(spring->level(), -80.0);
    EXPECT_EQ(spring->averageN(), 2);
    EXPECT_DOUBLE_EQ(spring->contact().stiffness, 1e5);
    // dampingCoeff and vc are not given in this case, so 1.0 and 0.001 are what the spring law
    // takes when they are absent.
    EXPECT_DOUBLE_EQ(spring->contact().dampingCoeff, 1.0);
    EXPECT_DOUBLE_EQ(spring->contact().frictionCoeff, 0.3);
    EXPECT_DOUBLE_EQ(spring->contact().vc, 0.001);
    // keepGravity = 2 is read as true and oneWayDamping = 0 as false.
    EXPECT_TRUE(spring->keepGravity());
    EXPECT_FALSE(spring->oneWayDamping());

    caseFile d(
        "ground.type = exponentialGround\n"
        "ground.dampingCoeff = 4\n"
        "ground.vc = 0.02\n");
    // groundFactory can be called on a reader without building an environment; with no
    // ground.level the level stays at -1e32, and the stiffness at 0.
    const auto exponential = environment::groundFactory(*d.r);
    const auto* law = dynamic_cast<const exponentialGround*>(exponential.get());
    ASSERT_NE(law, nullptr);
    EXPECT_DOUBLE_EQ(law->level(), -1e32);
    EXPECT_DOUBLE_EQ(law->contact().stiffness, 0.0);
    EXPECT_DOUBLE_EQ(law->contact().dampingCoeff, 4.0);
    EXPECT_DOUBLE_EQ(law->contact().vc, 0.02);
}

}  // namespace
}  // namespace kelva
