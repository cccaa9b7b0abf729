/*
 * Extends the rigid body with a cylinder shape. After the base constructor has read mass, volume
 * and state, it derives height or diameter from the volume, then the inertia, an inverse 6x6 mass
 * matrix with added mass, drag constants and seven probe points along the axis. The read order
 * matters: the size needs m_volume, the default inertia needs the size and m_cob, the mass matrix
 * needs the inertia, and the drag and probes need the size.
 */
#include "bodies/rigidCylinder.h"

#include <algorithm>
#include <cmath>
#include <iostream>

#include "input/globals.h"
#include "input/printer.h"
#include "input/reader.h"
#include "numerics/basis.h"
#include "numerics/mMatrix.h"
#include "numerics/matrixOp.h"

namespace kelva {

namespace {

constexpr double pi = 3.141592653589793;

// A number under key, else under alternative; false when neither is present.
bool readEither(reader& r, const std::string& key, const std::string& alternative, double& out) {
    return reader::read(r.m_input, key, out) || reader::read(r.m_input, alternative, out);
}

}  // namespace

rigidCylinder::rigidCylinder(reader& r, const std::string& name) : dynamicRigidBody(r, name) {
    const double centre = reader::read(r.m_input, name + ".centreOfBuoyancy", 0.0);
    // .cob overrides .centreOfBuoyancy, which defaults to 0.
    m_cob = reader::read(r.m_input, name + ".cob", centre);
    m_decoupledDrag = reader::read(r.m_input, name + ".decoupledDrag", 0) != 0;
    readSize(r);
    readInertia(r);
    readAddedMass(r);
    readDrag(r);
    setProbePoints();
}

void rigidCylinder::readSize(reader& r) {
    if (readEither(r, m_name + ".h", m_name + ".height", m_height)) {
        // With height given, D = 2 sqrt(V/(pi h)); V = pi and h = 4 give D = 1.
        m_diameter = 2.0 * std::sqrt(m_volume / (pi * m_height));
    } else if (readEither(r, m_name + ".d", m_name + ".diameter", m_diameter)) {
        // With diameter given, h = V/(pi D^2/4); V = pi and D = 1 give h = 4.
        m_height = m_volume / (0.25 * m_diameter * m_diameter * pi);
    } else {
        printer::fatalError("Can't find parameter height or diameter for cylinder type body " + m_name +
                            ". One has to be specified.");
    }
}

void rigidCylinder::readInertia(reader& r) {
    const std::string key = m_name + ".momentOfInertia";
    if (reader::read(r.m_input, key, m_inertia) || reader::read(r.m_input, m_name + ".I", m_inertia)) {
        // Any length other than two ends with a not-found report that shows the expected form.
        if (m_inertia.size() != 2)
            printer::fatalNotFound(key, "[I1 I2]; % inertia matrix to be set to [I1 0 0; 0 I1 0; 0 0 I2] (kgm^2)");
        return;
    }
    std::cout << " Warning, no " << key << " specified. Assuming solid cylinder values of:" << std::endl;
    setSolidInertia();
}

void rigidCylinder::setSolidInertia() {
    const double D = m_diameter;
    const double h = m_height;
    // I1 = m(3D^2/4 + h^2)/12 + m cob^2/4 and I2 = m D^2/8; with m = 12, D = 2, h = 2 and cob = 0
    // these give I1 = 7 and I2 = 6.
    m_inertia.push_back(m_mass * (3.0 * D * D / 4.0 + h * h) / 12.0 + m_mass * m_cob * m_cob / 4.0);
    m_inertia.push_back(m_mass * D * D / 8.0);
}

void rigidCylinder::readAddedMass(reader& r) {
    const std::string key = m_name + ".CM";
    const std::vector<double> CM = reader::read(r.m_input, key, std::vector<double>{0.0, 0.0});
    printer::fatalCheckSize(static_cast<int>(CM.size()), 2, key);
    const double rhoV = globals::m_rhoWater * m_volume;
    // CM[0] scales the transverse added mass and CM[1] the axial one, both by the displaced water
    // mass rho V.
    const double addedMass = CM[0] * rhoV;
    const double axialAddedMass = CM[1] * rhoV;
    m_inertiaCoeffs = {rhoV + addedMass, rhoV + axialAddedMass};
    buildInverseMassMatrix(addedMass, axialAddedMass);
    mMatrix::print(mMatrix(6, 6, m_invMassMatrix.data()));
}

// Inverse of the body-axis mass matrix in which the transverse added mass acts
// at the cylinder's centre, a distance cob along the axis from the reference point.
void rigidCylinder::buildInverseMassMatrix(double addedMass, double axialAddedMass) {
    const double m = m_mass;
    const double mA = addedMass;
    const double I1 = m_inertia[0];
    const double hh = m_height * m_height / 12.0;
    const double c = m_cob;
    // Each transverse plane couples one translation with one rotation through the block [[m+mA, mA
    // c], [mA c, I1 + mA(c^2 + h^2/12)]]. det is its determinant, and the entries below are its
    // inverse, with opposite coupling signs for the pairs (0,4) and (1,3).
    const double det = mA * hh * (m + mA) + I1 * m + (m * c * c + I1) * mA;
    auto at = [this](int i, int j) -> double& { return m_invMassMatrix[i * 6 + j]; };
    m_invMassMatrix.assign(36, 0.0);
    at(0, 0) = at(1, 1) = (mA * (c * c + hh) + I1) / det;
    at(2, 2) = 1.0 / (m + axialAddedMass);
    at(3, 3) = at(4, 4) = (m + mA) / det;
    at(5, 5) = 1.0 / m_inertia[1];
    at(0, 4) = at(4, 0) = -mA * c / det;
    at(1, 3) = at(3, 1) = mA * c / det;
}

void rigidCylinder::readDrag(reader& r) {
    const std::string key = m_name + ".CD";
    const std::vector<double> CD = reader::read(r.m_input, key, std::vector<double>{0.0, 0.0, 0.0});
    printer::fatalCheckSize(static_cast<int>(CD.size()), 3, key);
    const double rho = globals::m_rhoWater;
    const double D = m_diameter;
    const double h = m_height;
    m_dragConstants[0] = 0.5 * rho * D * CD[0];
    // The axial term uses V/h, the end area, and the transverse term uses h D; the rotational
    // constant below carries no rho.
    m_dragConstants[1] = 0.5 * rho * (m_volume / h * CD[1] + h * D * CD[2]);
    m_dragConstants[2] = CD[2] * h * D * D * D * D / 8.0;
}

void rigidCylinder::setProbePoints() {
    m_nQuad = 7;
    const basis rule(5, m_nQuad, 0);
    m_quadPoints.resize(m_nQuad);
    // Each node z is placed at m_cob + h z/2 along the axis; with cob 0 and h 4, z = 1 lands at 2.
    for (int k = 0; k < m_nQuad; ++k) m_quadPoints[k] = m_cob + 0.5 * m_height * rule.z[k];
    m_quadWeights = rule.w;

    // The probe count becomes 1 + 7 = 8, the reference point plus the axial points, and the fluid
    // arrays are sized for all of them.
    m_nProbes += m_nQuad;
    const std::size_t n = static_cast<std::size_t>(m_nProbes);
    const std::size_t values = n * static_cast<std::size_t>(globals::m_dimensionNumber);
    m_fluid.n = m_nProbes;
    m_fluid.positions.resize(values, 0.0);
    m_fluid.density.assign(n, globals::m_rhoWater);
    m_fluid.velocity.assign(values, 0.0);
    m_fluid.acceleration.assign(values, 0.0);
}

int rigidCylinder::getQuadPoints(double* points) {
    dynamicRigidBody::getQuadPoints(points);
    for (int k = 0; k < m_nQuad; ++k) {
        // Probe k+1 is r + R(0,0,z_k), written after the reference point that the base call put
        // first.
        const double axial[3] = {0.0, 0.0, m_quadPoints[k]};
        double* p = points + 3 * (k + 1);
        std::copy_n(m_state.state(), 3, p);
        matrixOp::MVadd(3, 3, 1.0, m_R.data(), axial, p);
    }
    return m_nProbes;
}

}  // namespace kelva
