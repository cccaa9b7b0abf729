#include "materials/biLinearCable.h"

#include "input/reader.h"

namespace kelva {

biLinearCable::biLinearCable(reader& r, const std::string& prefix) : materialModel(r, prefix) {
    m_compressionScale = reader::read(r.m_input, prefix + ".compressionScale", 0.0);
}

void biLinearCable::getForce(const double& strain, const double& strainRate, double& tension) const {
    tension = m_EA * strain + m_xi * strainRate;
    // Damping is scaled with the elastic part, so a slack cable carries nothing.
    if (strain < 0.0) tension = m_compressionScale * tension;
}

}  // namespace kelva
