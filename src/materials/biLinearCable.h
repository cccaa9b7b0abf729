// Linear elastic law with damping whose whole tension is scaled down in
// compression; with the default scale 0 the cable goes slack when shortened.
#pragma once

#include "materials/materialModel.h"

namespace kelva {

class biLinearCable : public materialModel {
public:
    // Reads <prefix>.compressionScale (default 0) after the base keys.
    biLinearCable(reader& r, const std::string& prefix);

    using materialModel::getForce;
    void getForce(const double& strain, const double& strainRate, double& tension) const override;

    const double& compressionScale() const { return m_compressionScale; }

private:
    double m_compressionScale = 0.0;
};

}  // namespace kelva
