/*
 * Reads the polynomial coefficients, evaluates tension and its slope from running powers of
 * strain, and rescales the coefficients with the force scale.
 */
#include "materials/polynomialCable.h"

#include <iostream>

#include "input/printer.h"
#include "input/reader.h"

namespace kelva {

polynomialCable::polynomialCable(reader& r, const std::string& prefix) : materialModel(r, prefix) {
    // A missing key and an empty list both end the run; m_n caches the count for the loops.
    if (!reader::read(r.m_input, prefix + ".C", m_C) || m_C.empty()) reportMissingCoefficients(prefix);
    m_n = static_cast<int>(m_C.size());
}

void polynomialCable::reportMissingCoefficients(const std::string& prefix) {
    std::cout << "Polynomial coefficients not defined in polynomialCable." << std::endl
              << "Input example for p=4 polynomial:\n"
              << prefix
              << ".C = [1.0e3 2.0e3 3.0e3 4.0e3]; % gives for strain s: F=C(1)*s+C(2)*s^2+C(3)*s^3+C(4)*s^4\n"
              << std::endl;
    printer::fatalExit();
}

// Powers are built by repeated multiplication: called per point and output time.
void polynomialCable::getForce(const double& strain, const double& strainRate, double& tension) const {
    double sum = 0.0;
    double power = 1.0;
    for (int i = 0; i < m_n; ++i) {
        // The power is raised before use, so C[0] multiplies strain itself: C = [2, 3] at strain
        // 0.1 gives 0.2 + 0.03 = 0.23.
        power *= strain;
        sum += m_C[i] * power;
    }
    sum += m_xi * strainRate;
    // In compression the whole sum, damping included, is multiplied by zero.
    tension = strain < 0.0 ? sum * 0.0 : sum;
}

double polynomialCable::dTdEpsilon(const double& strain) const {
    double slope = 0.0;
    double power = 1.0;
    for (int i = 0; i < m_n; ++i) {
        // Term i contributes (i+1) C[i] strain^i, so C = [2, 3] gives the slope 2 + 6 strain.
        slope += (i + 1) * m_C[i] * power;
        power *= strain;
    }
    return slope;
}

// One reciprocal for all coefficients, then a product each.
void polynomialCable::scaleForceConstants(double forceScale, bool toScaled) {
    const double factor = toScaled ? 1.0 / forceScale : forceScale;
    for (double& c : m_C) c *= factor;
}

}  // namespace kelva
