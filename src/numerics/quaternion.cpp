/*
 * Converts roll, pitch and yaw angles into a unit quaternion, expands a quaternion into a
 * row-major rotation matrix, and rescales a quaternion to unit length. Every function works only
 * through arrays the caller owns, so the q written by updateFromEuler can be passed straight to
 * setRotationMatrix.
 */
#include "numerics/quaternion.h"

#include <cmath>

namespace kelva {

void quaternion::updateFromEuler(const double* angles, double* q) {
    const double cPhi = std::cos(angles[0] / 2.0);
    const double sPhi = std::sin(angles[0] / 2.0);
    const double cTheta = std::cos(angles[1] / 2.0);
    const double sTheta = std::sin(angles[1] / 2.0);
    const double cPsi = std::cos(angles[2] / 2.0);
    const double sPsi = std::sin(angles[2] / 2.0);
    // With all angles zero, every sine is 0 and every cosine is 1, so q = (1, 0, 0, 0), the
    // identity rotation.
    q[0] = cPhi * cTheta * cPsi + sPhi * sTheta * sPsi;
    q[1] = sPhi * cTheta * cPsi - cPhi * sTheta * sPsi;
    q[2] = cPhi * sTheta * cPsi + sPhi * cTheta * sPsi;
    q[3] = cPhi * cTheta * sPsi - sPhi * sTheta * cPsi;
}

void quaternion::setRotationMatrix(const double* q, double* R) {
    const double w = q[0];
    const double x = q[1];
    const double y = q[2];
    const double z = q[3];
    // Every entry is quadratic in q, so a quaternion of length s yields s² times the rotation
    // matrix; call unit first when q may not have length 1.
    R[0] = w * w + x * x - y * y - z * z;
    R[1] = 2.0 * (x * y - w * z);
    R[2] = 2.0 * (x * z + w * y);
    R[3] = 2.0 * (x * y + w * z);
    R[4] = w * w - x * x + y * y - z * z;
    R[5] = 2.0 * (y * z - w * x);
    R[6] = 2.0 * (x * z - w * y);
    R[7] = 2.0 * (y * z + w * x);
    R[8] = w * w - x * x - y * y + z * z;
}

void quaternion::unit(double* q) {
    // Example: q = (2, 0, 0, 0) has norm 2 and becomes (1, 0, 0, 0).
    const double norm = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3]);
    for (int i = 0; i < 4; ++i) q[i] /= norm;
}

}  // namespace kelva
