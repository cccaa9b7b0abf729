// Polynomial law T = C1 strain + C2 strain^2 + ... + Cn strain^n plus damping
// in tension, no force in compression. The coefficients are forces.
#pragma once

#include <vector>

#include "materials/materialModel.h"

namespace kelva {

class polynomialCable : public materialModel {
public:
    // Reads <prefix>.C (required, at least one coefficient) after the base keys.
    polynomialCable(reader& r, const std::string& prefix);

    using materialModel::getForce;
    void getForce(const double& strain, const double& strainRate, double& tension) const override;
    double dTdEpsilon(const double& strain) const override;

    const std::vector<double>& C() const { return m_C; }
    int n() const { return m_n; }

protected:
    void scaleForceConstants(double forceScale, bool toScaled) override;

private:
    [[noreturn]] static void reportMissingCoefficients(const std::string& prefix);

    std::vector<double> m_C;
    int m_n = 0;
};

}  // namespace kelva
