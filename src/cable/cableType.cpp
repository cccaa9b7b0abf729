/*
 * Reads one cable type from the case keys under cableType<typeNumber> and fills in the missing
 * mass and size values. The constructor notes which of rho, gamma0, diameter and area are present
 * and reads the drag and added-mass coefficients. It then builds the material model and only
 * afterwards derives the missing values, because deriveMassAndSize relies on those flags. The wet
 * mass per length is computed last, from the final rho and gamma0.
 */
#include "cable/cableType.h"

#include <cmath>

#include "input/globals.h"
#include "input/printer.h"
#include "input/reader.h"
#include "materials/materialFactory.h"

namespace kelva {

namespace {

constexpr double pi = 3.141592653589793;

// Area of a full circle; circleDiameter below is its inverse, so diameter 0.1 gives area of about
// 0.00785 and back again.
double circleArea(double diameter) { return 0.25 * pi * diameter * diameter; }
double circleDiameter(double area) { return 2.0 * std::sqrt(area / pi); }

}  // namespace

cableType::cableType(reader& r, const std::string& cableName) {
    m_typeKey = "cableType" + reader::read(r.m_input, cableName + ".typeNumber", std::string());
    const std::string& key = m_typeKey;
    // Without a name key, the type takes the cable's own name.
    m_typeName = reader::read(r.m_input, key + ".name", cableName);
    // Each of these reads fills the member when the key is present and reports whether it was
    // found; a missing key leaves the default 0.0.
    givenKeys given{};
    given.rho = reader::read(r.m_input, key + ".rho", m_rho);
    given.gamma0 = reader::read(r.m_input, key + ".gamma0", m_gamma0);
    given.diameter = reader::read(r.m_input, key + ".diameter", m_diameter);
    given.area = reader::read(r.m_input, key + ".area", m_area);
    readCoefficients(r);
    const std::string materialType = reader::read(r.m_input, key + ".materialModel.type", std::string());
    m_material = materialFactory::create(r, materialType, key + ".materialModel");
    deriveMassAndSize(given);
    // Example: if rho were 7800 and the water density 1025, the wet mass per length would be (7800
    // − 1025)/7800, about 0.869 of gamma0.
    m_wetGamma0 = ((m_rho - globals::m_rhoWater) / m_rho) * m_gamma0;
}

void cableType::readCoefficients(reader& r) {
    const std::string& key = m_typeKey;
    m_CDn = reader::read(r.m_input, key + ".CDn", 0.0);
    m_CDt = reader::read(r.m_input, key + ".CDt", 0.0);
    m_CDtLinear = reader::read(r.m_input, key + ".CDtLinear", 0.0);
    m_CDnLinear = reader::read(r.m_input, key + ".CDnLinear", 0.0);
    // CMn falls back to the key CM when CMn is absent, and to 0 when neither key is given.
    if (!reader::read(r.m_input, key + ".CMn", m_CMn)) m_CMn = reader::read(r.m_input, key + ".CM", 0.0);
    m_CMt = reader::read(r.m_input, key + ".CMt", 0.0);
}

// Given values are kept as given, even a diameter that disagrees with a given area.
void cableType::deriveMassAndSize(const givenKeys& given) {
    // These checks ensure a mass is known and, with it, either a density or a size, so the
    // formulas below always have their inputs.
    if (!given.rho && !given.gamma0)
        printer::fatalMessage("FATAL ERROR: EITHER rho AND/OR gamma0 MUST BE DEFINED FOR CABLE TYPE" + m_typeKey);
    if (given.rho && !given.gamma0 && !given.area && !given.diameter)
        printer::fatalMessage(
            "FATAL ERROR: ONLY RHO IS FOUND. NEED AT LEAST ONE OF: gamma0,diameter,area, FOR CABLE TYPE" +
            m_typeKey);
    // gamma0 alone leaves density and size unknown, and with them buoyancy and drag.
    if (!given.rho && !given.area && !given.diameter)
        printer::fatalError("ONLY gamma0 IS FOUND. NEED AT LEAST ONE OF: rho,diameter,area, FOR CABLE TYPE " +
                            m_typeKey);

    // When both rho and gamma0 are given, the area is their ratio, so a given diameter does not
    // set it. Otherwise a diameter must be present, because the checks above rule out the other
    // cases.
    if (!given.area) m_area = given.rho && given.gamma0 ? m_gamma0 / m_rho : circleArea(m_diameter);
    // rho is missing only when gamma0 is given along with a size, so the area has already been
    // set.
    if (!given.rho) m_rho = m_gamma0 / m_area;
    if (!given.gamma0) m_gamma0 = m_area * m_rho;
    // The diameter is only filled in from the area when no diameter key was given.
    if (!given.diameter) m_diameter = circleDiameter(m_area);
}

}  // namespace kelva
