// Stiffening law for fibre ropes: T = T0 (exp(k strain) - 1) plus damping in
// tension, no force in compression.
#pragma once

#include "materials/materialModel.h"

namespace kelva {

class exponentialCable : public materialModel {
public:
    // Reads <prefix>.T0 (default 1) and <prefix>.expCoeff (default 0) after the base keys.
    exponentialCable(reader& r, const std::string& prefix);

    using materialModel::getForce;
    void getForce(const double& strain, const double& strainRate, double& tension) const override;
    double dTdEpsilon(const double& strain) const override;

    const double& T0() const { return m_T0; }
    const double& expCoeff() const { return m_expCoeff; }

protected:
    void scaleForceConstants(double forceScale, bool toScaled) override;

private:
    double m_T0 = 1.0;
    double m_expCoeff = 0.0;
};

}  // namespace kelva
