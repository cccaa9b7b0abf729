// The scales of one cable: length, mass per unit length and force, the speed,
// momentum and time scales that follow from them, and the cable's physical
// mass per unit length. A cable computes in scaled units and converts here
// whenever values cross its boundary.
#pragma once

#include <vector>

namespace kelva {

class dimensionMap {
public:
    // All scales 1.
    explicit dimensionMap(double gamma);

    void set(double lengthScale, double massScale, double forceScale, const std::vector<double>& referencePoint,
             double gamma);

    // Each conversion changes the n values in place.
    void makeDimPosition(int n, double* values) const;
    void makeNonDimPosition(int n, double* values) const;
    void makeDimForce(int n, double* values) const;
    void makeNonDimForce(int n, double* values) const;
    void makeDimTorque(int n, double* values) const;
    void makeNonDimTorque(int n, double* values) const;
    // Momentum per unit length times s: s = 1/gamma turns scaled momentum into
    // a physical velocity, and s = gamma the other way in the non-dim form.
    void makeDimMomentumAndScale(int n, const double& s, double* values) const;
    void makeNonDimMomentumAndScale(int n, const double& s, double* values) const;

    const double& lengthScale() const { return m_L; }
    const double& massScale() const { return m_m; }
    const double& forceScale() const { return m_F; }
    const std::vector<double>& referencePoint() const { return m_referencePoint; }
    const double& speedScale() const { return m_c; }
    const double& momentumScale() const { return m_momentum; }
    const double& timeScale() const { return m_time; }
    const double& gamma() const { return m_gamma; }

private:
    double m_L = 1.0;
    double m_m = 1.0;
    double m_F = 1.0;
    std::vector<double> m_referencePoint = std::vector<double>(3, 0.0);
    double m_c = 1.0;
    double m_momentum = 1.0;
    double m_time = 1.0;
    double m_gamma = 0.0;
};

}  // namespace kelva
