// Rotation quaternions of rigid bodies as plain arrays of four doubles
// (w, x, y, z), scalar part first; rotation matrices are nine doubles,
// row-major, mapping body-frame vectors to the global frame. Angles in radians.
#pragma once

namespace kelva {

class quaternion {
public:
    // q = the unit quaternion of R = Rz(psi) Ry(theta) Rx(phi) for the angles
    // (phi, theta, psi): roll about x, then pitch about y, then yaw about z.
    static void updateFromEuler(const double* angles, double* q);
    // R = the rotation matrix of the unit quaternion q.
    static void setRotationMatrix(const double* q, double* R);
    // Scales q to unit length (a zero quaternion gives NaN components).
    static void unit(double* q);
};

}  // namespace kelva
