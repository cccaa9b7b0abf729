// Physical properties of a kind of line: density, mass per unit length,
// diameter and cross-section area, hydrodynamic coefficients and the axial
// material law. Every cable is a cable type and reads its own copy from the
// keys cableType<typeNumber>.* of the case.
#pragma once

#include <memory>
#include <string>

#include "materials/materialModel.h"

namespace kelva {

class reader;

class cableType {
public:
    // Reads the type named by <cableName>.typeNumber and derives the missing
    // ones of rho, gamma0, area and diameter from those given.
    cableType(reader& r, const std::string& cableName);
    virtual ~cableType() = default;
    cableType(const cableType&) = delete;
    cableType& operator=(const cableType&) = delete;

    const std::string& typeKey() const { return m_typeKey; }
    const std::string& typeName() const { return m_typeName; }
    const double& diameter() const { return m_diameter; }
    const double& area() const { return m_area; }
    const double& rho() const { return m_rho; }
    const double& gamma0() const { return m_gamma0; }
    const double& wetGamma0() const { return m_wetGamma0; }
    const double& CDn() const { return m_CDn; }
    const double& CDt() const { return m_CDt; }
    const double& CDnLinear() const { return m_CDnLinear; }
    const double& CDtLinear() const { return m_CDtLinear; }
    const double& CMn() const { return m_CMn; }
    const double& CMt() const { return m_CMt; }
    const materialModel& material() const { return *m_material; }
    materialModel& material() { return *m_material; }

protected:
    std::string m_typeKey;
    std::string m_typeName;
    double m_diameter = 0.0;
    double m_area = 0.0;
    double m_rho = 0.0;
    double m_gamma0 = 0.0;
    double m_wetGamma0 = 0.0;  // mass per unit length less that of the displaced water
    double m_CDn = 0.0;
    double m_CDt = 0.0;
    double m_CDnLinear = 0.0;
    double m_CDtLinear = 0.0;
    double m_CMn = 0.0;
    double m_CMt = 0.0;
    std::unique_ptr<materialModel> m_material;

private:
    // Which of the four mass and size keys the case gives.
    struct givenKeys {
        bool rho, gamma0, area, diameter;
    };
    void readCoefficients(reader& r);
    void deriveMassAndSize(const givenKeys& given);
};

}  // namespace kelva
