/*
 * Tests how globals::set fills the process-wide settings (dimension, gravity, densities and still
 * water level) from a setup file read through reader, and how the norm function pointer in
 * matrixOp follows the dimension. They also check the values that hold before set and when keys
 * are absent. Each fixture test writes setup.txt into a temporary folder, reads it, and resets
 * globals before and after, so results do not depend on test order. Input that set rejects is run
 * in a child process, and the child's exit code and captured output are compared with the exact
 * fatal frame.
 */
#include "input/globals.h"

#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "input/reader.h"
#include "numerics/matrixOp.h"
#include "support/paramName.h"
#include "support/testSupport.h"

namespace kelva {
namespace {

using test::runInChild;

// errorFrame and closing surround the message of every rejection compared below.
const std::string errorFrame = "* * * * * * * * * * * A FATAL ERROR HAS OCCURED * * * * * * * * * * *\n\n\t";
const std::string closing = "\n\n\n* * * Terminating kelva simulation * * * \n\n\n";
const std::string redefinition =
    "Warning: You are attempting to redefine your static global definitions. Are you sure thats a good idea?... "
    "well, you can't!\n";

// Every test starts from and leaves behind the settings of a fresh process.
class globalsTest : public ::testing::Test {
protected:
    void SetUp() override { globals::reset(); }
    void TearDown() override { globals::reset(); }

    // Writes the text as setup.txt in this test's folder, builds a reader on that folder and hands
    // it to globals::set.
    void setFromCase(const std::string& setup) {
        test::writeText(m_folder.file("setup.txt"), setup);
        reader r(m_folder.str());
        globals::set(r);
    }

private:
    test::tempFolder m_folder{"kelva_globals"};
};

TEST_F(globalsTest, defaultsWithoutKeys) {
    setFromCase("% nothing physical here\n");
    EXPECT_TRUE(globals::m_isSet);
    EXPECT_EQ(globals::m_dimensionNumber, 3);
    EXPECT_EQ(globals::m_rhoWater, 1000.0);
    EXPECT_EQ(globals::m_rhoAir, 1.0);
    // 1e32 is the water level that stays when no waterLevel key is given.
    EXPECT_EQ(globals::m_stillWaterLevel, 1e32);
    EXPECT_EQ(globals::m_g, (std::vector<double>{0, 0, 0}));
    // dimMap holds one row of three entries per model dimension; in three dimensions it is the
    // identity, so every model component is a global component.
    EXPECT_EQ(globals::m_dimMap, (std::vector<double>{1, 0, 0, 0, 1, 0, 0, 0, 1}));
    EXPECT_EQ(matrixOp::l2Norm, &matrixOp::l2Norm3D);
}

TEST_F(globalsTest, readsDensitiesAndWaterLevel) {
    setFromCase("waterDensity = 1025\nairDensity = 1.225\nwaterLevel = -5.5\n");
    EXPECT_EQ(globals::m_rhoWater, 1025.0);
    EXPECT_EQ(globals::m_rhoAir, 1.225);
    EXPECT_EQ(globals::m_stillWaterLevel, -5.5);
}

struct dimensionCase {
    const char* setup;
    int dim;
    std::vector<double> g;
    std::vector<double> dimMap;
    matrixOp::normFunction norm;
};

// Inherits globalsTest, so each parameter case also starts and ends with reset globals.
class gravityAndDimensionTest : public globalsTest, public ::testing::WithParamInterface<dimensionCase> {};

TEST_P(gravityAndDimensionTest, reducesToModelComponents) {
    setFromCase(GetParam().setup);
    EXPECT_EQ(globals::m_dimensionNumber, GetParam().dim);
    ASSERT_EQ(globals::m_g.size(), GetParam().g.size());
    for (std::size_t i = 0; i < GetParam().g.size(); ++i) EXPECT_DOUBLE_EQ(globals::m_g[i], GetParam().g[i]) << i;
    EXPECT_EQ(globals::m_dimMap, GetParam().dimMap);
    EXPECT_EQ(matrixOp::l2Norm, GetParam().norm);
}

const std::vector<double> identity3 = {1, 0, 0, 0, 1, 0, 0, 0, 1};

// A single gravity number scales 9.81 downwards along the last model axis, so 0.5 gives 0.5 *
// -9.81 = -4.905. In two dimensions dimMap picks the global x and z, so (1, 2, 3) becomes {1, 3};
// in one dimension only x is kept. Without a gravity key the vector stays all zeros.
INSTANTIATE_TEST_SUITE_P(
    cases, gravityAndDimensionTest,
    ::testing::Values(
        dimensionCase{"gravity = 1\n", 3, {0, 0, -9.81}, identity3, matrixOp::l2Norm3D},
        dimensionCase{"gravity = 0.5\n", 3, {0, 0, -4.905}, identity3, matrixOp::l2Norm3D},
        dimensionCase{"gravity = [0 0 -10]\n", 3, {0, 0, -10}, identity3, matrixOp::l2Norm3D},
        dimensionCase{"dimensionNumber = 2\ngravity = 1\n", 2, {0, -9.81}, {1, 0, 0, 0, 0, 1}, matrixOp::l2Norm2D},
        dimensionCase{"dimensionNumber = 2\ngravity = (1, 2, 3)\n", 2, {1, 3}, {1, 0, 0, 0, 0, 1}, matrixOp::l2Norm2D},
        dimensionCase{"dimensionNumber = 2\n", 2, {0, 0}, {1, 0, 0, 0, 0, 1}, matrixOp::l2Norm2D},
        dimensionCase{"dimensionNumber = 1\ngravity = [1 2 3]\n", 1, {1}, {1, 0, 0}, matrixOp::l2Norm1D}),
    [](const ::testing::TestParamInfo<dimensionCase>& info) { return test::paramName(info.index, info.param.setup); });

// The second set prints the redefinition warning and changes nothing. std::cout is redirected only
// around that call and is restored before any check can print.
TEST_F(globalsTest, secondSetWarnsAndKeepsTheFirstValues) {
    globals::set(2, {1, 2, 3}, 1025, 1.2, 0.0);

    std::ostringstream captured;
    std::streambuf* const original = std::cout.rdbuf(captured.rdbuf());
    globals::set(3, {0, 0, -9.81}, 1000, 1.0, 5.0);
    std::cout.rdbuf(original);

    EXPECT_EQ(captured.str(), redefinition);
    EXPECT_EQ(globals::m_dimensionNumber, 2);
    // The first set's two-dimensional reduction of {1, 2, 3} is what stays.
    EXPECT_EQ(globals::m_g, (std::vector<double>{1, 3}));
    EXPECT_EQ(globals::m_rhoWater, 1025.0);
    EXPECT_EQ(globals::m_stillWaterLevel, 0.0);
    EXPECT_EQ(matrixOp::l2Norm, &matrixOp::l2Norm2D);
}

// After reset, gravity and dimMap are all zeros, unlike the identity dimMap that set produces
// without keys.
TEST_F(globalsTest, resetRestoresTheValuesBeforeSet) {
    globals::set(1, {1, 2, 3}, 1025, 1.2, 0.0);
    globals::reset();
    EXPECT_FALSE(globals::m_isSet);
    EXPECT_EQ(globals::m_dimensionNumber, 3);
    EXPECT_EQ(globals::m_rhoWater, 1000.0);
    EXPECT_EQ(globals::m_rhoAir, 1.0);
    EXPECT_EQ(globals::m_stillWaterLevel, 1e32);
    EXPECT_EQ(globals::m_g, (std::vector<double>(3, 0.0)));
    EXPECT_EQ(globals::m_dimMap, (std::vector<double>(9, 0.0)));
    EXPECT_EQ(matrixOp::l2Norm, &matrixOp::l2Norm3D);
}

struct rejectionCase {
    const char* setup;
    std::string message;
};

class rejectionTest : public globalsTest, public ::testing::WithParamInterface<rejectionCase> {};

TEST_P(rejectionTest, stopsWithAMessageNamingTheKey) {
    // runInChild keeps the fatal exit of set from ending the test process.
    const auto result = runInChild([this] { setFromCase(GetParam().setup); });
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.output, errorFrame + GetParam().message + closing);
}

const std::string gravityText =
    "The input gravity takes one number (a factor on 9.81 m/s^2 downwards) or three numbers (the vector x y z). Found ";

// A vector gravity must hold exactly three numbers, so two, four and none are all rejected, and
// the count found is part of the message.
INSTANTIATE_TEST_SUITE_P(
    cases, rejectionTest,
    ::testing::Values(rejectionCase{"gravity = [0 -9.81]\n", gravityText + "2 numbers."},
                      rejectionCase{"gravity = [0 0 -9.81 1]\n", gravityText + "4 numbers."},
                      rejectionCase{"gravity = []\n", gravityText + "0 numbers."},
                      rejectionCase{"dimensionNumber = 4\n", "The input dimensionNumber must be 1, 2 or 3. Found 4."},
                      rejectionCase{"dimensionNumber = 0\n", "The input dimensionNumber must be 1, 2 or 3. Found 0."}),
    [](const ::testing::TestParamInfo<rejectionCase>& info) { return test::paramName(info.index, info.param.setup); });

// This overload checks the gravity size through fatalCheckSize, whose size line comes before the
// frame and whose frame carries no message of its own.
TEST_F(globalsTest, directSetNeedsAThreeComponentGravity) {
    const auto result = runInChild([] { globals::set(3, {0, -9.81}, 1000, 1, 0); });
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.output, "Expected vector of size 3 for input gravity. Found length 2\n" + errorFrame + closing);
}

}  // namespace
}  // namespace kelva
