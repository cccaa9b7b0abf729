// The quadratic path in time that the interpolating conditions follow:
// value = start + rate*d + quadCoeff*accel*d^2 for an elapsed time d, one
// entry per value. Each condition decides how the elapsed time is clamped.
#pragma once

#include <vector>

namespace kelva {

class quadraticPath {
public:
    // Holds the n values x at rest.
    void holdAt(int n, const double* x);
    // The path through the n-value samples x0, x1, x2 at t0 < t1 < t2, expanded
    // about t0. Times that do not increase give no curve: the path then holds
    // x2 at rest.
    void fit(int n, const double& t0, const double& t1, const double& t2, const double* x0, const double* x1,
             const double* x2);
    // Value and velocity of every entry after the elapsed time d.
    void evaluate(double d, double* value, double* velocity) const;

    std::vector<double> m_startValue;
    std::vector<double> m_startVelocity;
    std::vector<double> m_acceleration;
    double m_quadCoeff = 0.5;
};

}  // namespace kelva
