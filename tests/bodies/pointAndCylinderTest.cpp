// Hydrodynamic constants, sizes, messages and probe points of point and cylinder bodies.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "bodies/bodyCase.h"
#include "bodies/rigidBodyFactory.h"
#include "bodies/rigidCylinder.h"
#include "bodies/rigidPoint.h"
#include "numerics/basis.h"

namespace kelva {
namespace {

using std::numbers::pi;
using test::bodyCase;

constexpr double rho = 1025.0;  // the water density of bodyTest

// Builds the named body from a case whose keys begin with vertex 1, then moves ownership from the
// factory's base pointer to a pointer of the requested type. release comes before the new
// unique_ptr is made, so the object has one owner. A failed cast is reported with the keys that
// produced it.
template <class T>
std::unique_ptr<T> make(const std::string& keys) {
    bodyCase c("rigidBody1.vertex = 1\n" + keys);
    auto body = rigidBodyFactory::create(*c.r, "rigidBody1");
    auto* typed = dynamic_cast<T*>(body.get());
    EXPECT_NE(typed, nullptr) << keys;
    body.release();
    return std::unique_ptr<T>(typed);
}

class rigidPointBody : public test::bodyTest {};

TEST_F(rigidPointBody, dragAndInertiaConstants) {
    struct caseRow {
        std::string keys;
        double drag, inertiaCoeff, invMass;
    };
    // Each row uses mass 1000. With volume 2 and no CM the inertia coefficient is rho * 2 and the
    // inverse mass 1 / 1000. CM = 0.5 makes the coefficient rho * 2 * 1.5 = 3 rho and adds 0.5 *
    // rho * 2 = rho to the mass. With no CD the drag constant is 0. With CD 1.2 it is 0.5 * rho *
    // 1.2 times an area: 2 when given, pi when absent.
    const caseRow rows[] = {
        {"rigidBody1.mass = 1000\nrigidBody1.volume = 2\nrigidBody1.area = 5\n", 0.0, 2 * rho, 1e-3},
        {"rigidBody1.mass = 1000\nrigidBody1.volume = 2\nrigidBody1.CM = 0.5\n", 0.0, 3 * rho, 1 / (1000 + rho)},
        {"rigidBody1.mass = 1000\nrigidBody1.volume = 3.141592653589793\nrigidBody1.CD = 1.2\n", 0.6 * pi * rho,
         pi * rho, 1e-3},
        {"rigidBody1.mass = 1000\nrigidBody1.volume = 3.141592653589793\nrigidBody1.CD = 1.2\nrigidBody1.area = 2\n",
         1.2 * rho, pi * rho, 1e-3},
    };
    for (const auto& row : rows) {
        auto body = make<rigidPoint>(row.keys);
        EXPECT_NEAR(body->dragConstant(), row.drag, 1e-9) << row.keys;
        EXPECT_NEAR(body->inertiaCoeff(), row.inertiaCoeff, 1e-9) << row.keys;
        EXPECT_NEAR(body->invMass(), row.invMass, 1e-15) << row.keys;
    }
}

TEST_F(rigidPointBody, dragGrowsWithTheSquareOfTheRelativeFlow) {
    // The drag constant is 0.5 * rho * 1 * 2 = rho. The flow (2, 1, 0) less the body velocity (0,
    // 1, 0) leaves (2, 0, 0), so the force is rho * 2 * 2 along x and nothing along y.
    auto body = make<rigidPoint>("rigidBody1.mass = 1\nrigidBody1.volume = 1\nrigidBody1.CD = 1\nrigidBody1.area = 2\n"
                                 "rigidBody1.initialState.v = [0 1 0]\n");
    const double flow[3] = {2, 1, 0};
    double F[3];
    body->dragForce(flow, F);
    EXPECT_DOUBLE_EQ(F[0], rho * 2 * 2);
    EXPECT_DOUBLE_EQ(F[1], 0.0);
}

const std::string cylinder = "rigidBody1.type = cylinder\nrigidBody1.mass = 1000\n";

class rigidCylinderBody : public test::bodyTest {};

TEST_F(rigidCylinderBody, solidInertiaIsAnnouncedAndTheInverseMassMatrixPrinted) {
    const std::string keys = cylinder + "rigidBody1.volume = 3.141592653589793\nrigidBody1.d = 1\n";
    // Construction runs in a child so its printed warning and matrix can be compared whole. Volume
    // pi and diameter 1 give height pi / (pi / 4) = 4. The solid values are then 1000 * (3 * 0.25
    // + 16) / 12 = 1395.83 and 1000 * 0.25 / 2 = 125. Their inverses, 0.000716418 and 0.008,
    // appear beside 1 / 1000 on the diagonal.
    const auto result = test::runInChild([&] { make<rigidCylinder>(keys); });
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.output,
              " Warning, no rigidBody1.momentOfInertia specified. Assuming solid cylinder values of:\n"
              " Printing 6 by 6 matrix \n-----\n"
              "\t0.001\t0\t0\t0\t-0\t0\n"
              "\t0\t0.001\t0\t0\t0\t0\n"
              "\t0\t0\t0.001\t0\t0\t0\n"
              "\t0\t0\t0\t0.000716418\t0\t0\n"
              "\t-0\t0\t0\t0\t0.000716418\t0\n"
              "\t0\t0\t0\t0\t0\t0.008\n\n");
    auto body = make<rigidCylinder>(keys);
    EXPECT_DOUBLE_EQ(body->height(), 4.0);
    EXPECT_NEAR(body->inertia()[0], 1395.8333333333333, 1e-9);
    EXPECT_DOUBLE_EQ(body->inertia()[1], 125.0);
}

TEST_F(rigidCylinderBody, sizeFromHeightOrDiameter) {
    struct caseRow {
        std::string keys;
        double D, h;
    };
    // Volume pi / 2 with h = 2 gives diameter 1, and the reverse. A height key wins over d. d wins
    // over diameter, so the fourth row's height is pi / (pi * 4 / 4) = 1.
    const caseRow rows[] = {
        {"rigidBody1.volume = 1.5707963267948966\nrigidBody1.h = 2\n", 1, 2},
        {"rigidBody1.volume = 1.5707963267948966\nrigidBody1.height = 2\nrigidBody1.d = 7\n", 1, 2},
        {"rigidBody1.volume = 3.141592653589793\nrigidBody1.diameter = 1\n", 1, 4},
        {"rigidBody1.volume = 3.141592653589793\nrigidBody1.d = 2\nrigidBody1.diameter = 1\n", 2, 1},
    };
    for (const auto& row : rows) {
        auto body = make<rigidCylinder>(cylinder + row.keys + "rigidBody1.I = [1 1]\n");
        EXPECT_NEAR(body->diameter(), row.D, 1e-14) << row.keys;
        EXPECT_NEAR(body->height(), row.h, 1e-14) << row.keys;
        EXPECT_EQ(body->inertia(), (std::vector<double>{1, 1}));
    }
}

TEST_F(rigidCylinderBody, inverseMassMatrixInvertsTheAddedMassCoupling) {
    auto body = make<rigidCylinder>(cylinder +
                                    "rigidBody1.volume = 2\nrigidBody1.h = 3\nrigidBody1.cob = -1.5\n"
                                    "rigidBody1.centreOfBuoyancy = 9\nrigidBody1.momentOfInertia = [2000 300]\n"
                                    "rigidBody1.CM = [0.8 0.3]\n");
    EXPECT_EQ(body->cob(), -1.5);
    // mA and mAx are the two CM values times the displaced mass rho * 2. c is the cob value, which
    // wins over centreOfBuoyancy. hh is h^2 / 12 for h = 3.
    const double m = 1000, mA = 0.8 * rho * 2, mAx = 0.3 * rho * 2, c = -1.5, hh = 9.0 / 12.0;
    EXPECT_DOUBLE_EQ(body->inertiaCoeffs()[0], 2 * rho + mA);
    EXPECT_DOUBLE_EQ(body->inertiaCoeffs()[1], 2 * rho + mAx);
    // Body-axis mass matrix with the transverse added mass at the cylinder's centre.
    std::vector<double> M(36, 0.0);
    auto at = [&M](int i, int j) -> double& { return M[i * 6 + j]; };
    at(0, 0) = at(1, 1) = m + mA;
    at(2, 2) = m + mAx;
    at(3, 3) = at(4, 4) = 2000 + mA * (c * c + hh);
    at(5, 5) = 300;
    at(0, 4) = at(4, 0) = mA * c;
    at(1, 3) = at(3, 1) = -mA * c;
    const auto& inv = body->invMassMatrix();
    // The stored inverse times M must give the identity to 1e-12, which checks every coupling term
    // without restating the inverse.
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 6; ++j) {
            double sum = 0;
            for (int k = 0; k < 6; ++k) sum += inv[i * 6 + k] * M[k * 6 + j];
            EXPECT_NEAR(sum, i == j ? 1.0 : 0.0, 1e-12) << i << "," << j;
        }
}

TEST_F(rigidCylinderBody, dragConstants) {
    auto body = make<rigidCylinder>(cylinder + "rigidBody1.volume = 3.141592653589793\nrigidBody1.d = 1\n"
                                               "rigidBody1.I = [1 1]\nrigidBody1.CD = [1 2 3]\n");
    // With d = 1 and h = 4, the second constant is 0.5 rho times (pi / 4 * d^2 times the second
    // CD, plus d * h times the third).
    EXPECT_DOUBLE_EQ(body->dragConstants()[0], 0.5 * rho);
    EXPECT_DOUBLE_EQ(body->dragConstants()[1], 0.5 * rho * (pi / 4 * 2 + 4 * 3));
    EXPECT_DOUBLE_EQ(body->dragConstants()[2], 3 * 4 / 8.0);
}

TEST_F(rigidCylinderBody, sevenProbePointsAlongTheAxis) {
    auto body = make<rigidCylinder>(cylinder + "rigidBody1.volume = 1.5707963267948966\nrigidBody1.h = 2\n"
                                               "rigidBody1.cob = 1\nrigidBody1.I = [1 1]\n"
                                               "rigidBody1.initialState.r = [0 0 -10]\n");
    const basis rule(5, 7, 0);
    ASSERT_EQ(body->nQuad(), 7);
    // The seven points are the rule's nodes shifted by cob = 1. The nodes run from -1 to 1, so the
    // ends land at 0 and at the height 2.
    for (int k = 0; k < 7; ++k) EXPECT_NEAR(body->quadPoints()[k], 1 + rule.z[k], 1e-15);
    EXPECT_NEAR(body->quadPoints().front(), 0.0, 1e-15);
    EXPECT_NEAR(body->quadPoints().back(), 2.0, 1e-15);
    EXPECT_EQ(body->quadWeights(), rule.w);
    // There is one probe more than quadrature points. The fluid state is sized for all eight, with
    // zero velocity and density rho.
    EXPECT_EQ(body->nProbes(), 8);
    const fluidState& fluid = *body->getFluid();
    EXPECT_EQ(fluid.n, 8);
    EXPECT_EQ(fluid.positions.size(), 24u);  // x, y, z of 8 probes
    EXPECT_EQ(fluid.velocity, std::vector<double>(24, 0.0));
    EXPECT_EQ(fluid.density, std::vector<double>(8, rho));

    std::vector<double> points(24);
    EXPECT_EQ(body->getQuadPoints(points.data()), 8);
    EXPECT_NEAR(points[3 * 7 + 2], -10 + 2, 1e-14);  // last probe point, on the axis above r
}

TEST_F(rigidCylinderBody, missingOrMisshapenKeysEndTheRun) {
    struct caseRow {
        std::string keys;
        std::string expected;
    };
    const std::string example = "[I1 I2]; % inertia matrix to be set to [I1 0 0; 0 I1 0; 0 0 I2] (kgm^2)";
    const std::string sized = "rigidBody1.volume = 1\nrigidBody1.h = 1\n";
    const caseRow rows[] = {
        {"rigidBody1.volume = 1\n",
         test::fatalFrame("Can't find parameter height or diameter for cylinder type body rigidBody1. One has to be "
                          "specified.")},
        {sized + "rigidBody1.momentOfInertia = [1 2 3]\n", test::notFoundFatal("rigidBody1.momentOfInertia", example)},
        {sized + "rigidBody1.I = [1]\n", test::notFoundFatal("rigidBody1.momentOfInertia", example)},
        {sized + "rigidBody1.I = [1 1]\nrigidBody1.CM = 1\n", test::sizeFatal(1, 2, "rigidBody1.CM")},
    };
    for (const auto& row : rows) {
        bodyCase c("rigidBody1.vertex = 1\n" + cylinder + row.keys);
        const auto result = test::runInChild([&] { rigidBodyFactory::create(*c.r, "rigidBody1"); });
        EXPECT_EQ(result.exitCode, 1) << row.keys;
        EXPECT_EQ(result.output, row.expected) << row.keys;
    }
    // Other output may come before this failure, so only the end of the output is compared with
    // the size error.
    bodyCase c("rigidBody1.vertex = 1\n" + cylinder + sized + "rigidBody1.I = [1 1]\nrigidBody1.CD = [1 2]\n");
    const auto result = test::runInChild([&] { rigidBodyFactory::create(*c.r, "rigidBody1"); });
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.output.ends_with(test::sizeFatal(2, 3, "rigidBody1.CD"))) << result.output;
}

}  // namespace
}  // namespace kelva
