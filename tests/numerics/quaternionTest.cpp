// Rotation quaternions from Euler angles and their rotation matrices.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "numerics/quaternion.h"

namespace kelva {
namespace {

using Vec = std::vector<double>;

// Builds the row-major matrix that turns a vector by angle about axis 0 (x), 1 (y), or otherwise
// z.
Vec rotation(int axis, double angle) {
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    switch (axis) {
        case 0: return {1, 0, 0, 0, c, -s, 0, s, c};
        case 1: return {c, 0, s, 0, 1, 0, -s, 0, c};
        default: return {c, -s, 0, s, c, 0, 0, 0, 1};
    }
}

// Computes the row-major 3 x 3 product A B.
Vec mul3(const Vec& A, const Vec& B) {
    Vec C(9, 0.0);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k) C[i * 3 + j] += A[i * 3 + k] * B[k * 3 + j];
    return C;
}

TEST(quaternionRotation, zeroAnglesAreTheIdentity) {
    const double angles[3] = {0, 0, 0};
    double q[4];
    double R[9];
    // Zero angles give the scalar-first quaternion (1, 0, 0, 0).
    quaternion::updateFromEuler(angles, q);
    EXPECT_EQ(Vec(q, q + 4), (Vec{1, 0, 0, 0}));
    quaternion::setRotationMatrix(q, R);
    EXPECT_EQ(Vec(R, R + 9), (Vec{1, 0, 0, 0, 1, 0, 0, 0, 1}));
}

TEST(quaternionRotation, quarterTurnAboutZMapsXToY) {
    // A turn of pi/2 about z gives the half-angle quaternion (cos pi/4, 0, 0, sin pi/4).
    const double angles[3] = {0, 0, std::numbers::pi / 2};
    double q[4];
    double R[9];
    quaternion::updateFromEuler(angles, q);
    EXPECT_DOUBLE_EQ(q[0], std::cos(std::numbers::pi / 4));
    EXPECT_EQ(q[1], 0.0);
    EXPECT_EQ(q[2], 0.0);
    EXPECT_DOUBLE_EQ(q[3], std::sin(std::numbers::pi / 4));
    quaternion::setRotationMatrix(q, R);
    // R (1, 0, 0) is the first column.
    EXPECT_NEAR(R[0], 0.0, 1e-15);
    EXPECT_NEAR(R[3], 1.0, 1e-15);
    EXPECT_NEAR(R[6], 0.0, 1e-15);
}

TEST(quaternionRotation, eulerQuaternionIsUnitAndRotatesXThenYThenZ) {
    std::mt19937 generator(3);
    std::uniform_real_distribution<double> angle(-std::numbers::pi, std::numbers::pi);
    for (int trial = 0; trial < 50; ++trial) {
        const double angles[3] = {angle(generator), angle(generator), angle(generator)};
        double q[4];
        double R[9];
        quaternion::updateFromEuler(angles, q);
        // Whatever the angles, the squared entries must sum to 1 within 1e-15.
        EXPECT_NEAR(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3], 1.0, 1e-15);
        quaternion::setRotationMatrix(q, R);
        // The expected matrix is Rz Ry Rx, so applied to a vector the x turn acts first and the z
        // turn last.
        const Vec expected = mul3(rotation(2, angles[2]), mul3(rotation(1, angles[1]), rotation(0, angles[0])));
        for (int i = 0; i < 9; ++i) EXPECT_NEAR(R[i], expected[i], 1e-14) << "trial " << trial << " entry " << i;
    }
}

TEST(quaternionRotation, unitScalesToLengthOne) {
    // unit divides by the length: 2 becomes 1, and (1, -1, 1, -1) of length 2 is halved.
    double q[4] = {2, 0, 0, 0};
    quaternion::unit(q);
    EXPECT_EQ(Vec(q, q + 4), (Vec{1, 0, 0, 0}));
    double r[4] = {1, -1, 1, -1};
    quaternion::unit(r);
    EXPECT_EQ(Vec(r, r + 4), (Vec{0.5, -0.5, 0.5, -0.5}));
    // The zero quaternion has length 0, and 0 / 0 leaves NaN in every entry.
    double zero[4] = {0, 0, 0, 0};
    quaternion::unit(zero);
    for (double x : zero) EXPECT_TRUE(std::isnan(x));
}

}  // namespace
}  // namespace kelva
