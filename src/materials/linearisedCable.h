// Law linearised about a reference strain eps0: T = EA * eps0 * (1 + strain).
// Strain rate and compression play no part.
#pragma once

#include "materials/materialModel.h"

namespace kelva {

class linearisedCable : public materialModel {
public:
    // Reads <prefix>.eps0 (default 1) after the base keys.
    linearisedCable(reader& r, const std::string& prefix);

    using materialModel::getForce;
    void getForce(const double& strain, const double& strainRate, double& tension) const override;

    const double& eps0() const { return m_eps0; }

private:
    double m_eps0 = 1.0;
};

}  // namespace kelva
