// Law whose tension rises smoothly from zero slope at zero strain to the
// linear slope EA beyond the strain scale delta (the offset):
// T = k (strain - delta tanh(strain / delta)), with k reduced by the
// compression scale when shortened; damping acts in tension only.
#pragma once

#include "materials/materialModel.h"

namespace kelva {

class asymptoticCable : public materialModel {
public:
    // Reads <prefix>.compressionScale (default 0) and <prefix>.offset
    // (default 1/EA in physical units) after the base keys.
    asymptoticCable(reader& r, const std::string& prefix);

    using materialModel::getForce;
    void getForce(const double& strain, const double& strainRate, double& tension) const override;

    const double& compressionScale() const { return m_compressionScale; }
    const double& offset() const { return m_offset; }

private:
    double m_compressionScale = 0.0;
    double m_offset = 1.0;
};

}  // namespace kelva
