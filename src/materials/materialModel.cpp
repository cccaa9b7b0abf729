#include "materials/materialModel.h"

#include "input/printer.h"
#include "input/reader.h"

namespace kelva {

materialModel::materialModel(reader& r, const std::string& prefix) {
    // A law without stiffness gives no meaningful tension, so EA is required.
    if (!reader::read(r.m_input, prefix + ".EA", m_EA)) printer::fatalNotFound(prefix + ".EA", "");
    m_EI = reader::read(r.m_input, prefix + ".EI", 0.0);
    m_xi = reader::read(r.m_input, prefix + ".xi", 0.0);
}

void materialModel::getForce(const double& strain, const double& strainRate, double& tension) const {
    tension = m_EA * strain + m_xi * strainRate;
}

void materialModel::getForce(const int& n, const double& /*time*/, const double* strain, const double* strainRate,
                             double* tension) const {
    for (int i = 0; i < n; ++i) getForce(strain[i], strainRate[i], tension[i]);
}

void materialModel::init(int /*n*/, const double& /*time*/, const double* /*strain*/, const double* /*strainRate*/) {}

void materialModel::update(const double& /*time*/, const double* /*strain*/, const double* /*strainRate*/) {}

bool materialModel::makeNonDim(const double& forceScale, const double& timeScale, const double& lengthScale) {
    if (m_dimensional) {
        scaleForceConstants(forceScale, true);
        m_EA /= forceScale;
        // A moment is a force times a length and a curvature is one over a
        // length, so EI = M / curvature carries force times length squared.
        m_EI /= forceScale * lengthScale * lengthScale;
        m_xi /= forceScale * timeScale;
        m_dimensional = false;
    }
    return m_dimensional;
}

bool materialModel::makeDim(const double& forceScale, const double& timeScale, const double& lengthScale) {
    if (!m_dimensional) {
        scaleForceConstants(forceScale, false);
        m_EA *= forceScale;
        m_EI *= forceScale * lengthScale * lengthScale;
        m_xi *= forceScale * timeScale;
        m_dimensional = true;
    }
    return m_dimensional;
}

double materialModel::dTdEpsilon(const double& /*strain*/) const { return m_EA; }

double materialModel::minStrain() const { return -1.0; }

void materialModel::scaleForceConstants(double /*forceScale*/, bool /*toScaled*/) {}

}  // namespace kelva
