// A solid cylinder along the body's third axis: transverse, axial and
// rotational drag constants, transverse and axial added mass, its inverse
// mass matrix, and seven fluid probe points along its axis.
#pragma once

#include <vector>

#include "bodies/dynamicRigidBody.h"

namespace kelva {

class rigidCylinder : public dynamicRigidBody {
public:
    rigidCylinder(reader& r, const std::string& name);

    // Reference point, then the seven axial probe points, in global axes.
    int getQuadPoints(double* points) override;

    // Appends I1 (transverse) and I2 (axial) of a solid cylinder to the inertia.
    void setSolidInertia();
    // Reads the added-mass coefficients and builds the inertia factors and the inverse mass matrix.
    void readAddedMass(reader& r);

    const std::vector<double>& dragConstants() const { return m_dragConstants; }
    const std::vector<double>& inertiaCoeffs() const { return m_inertiaCoeffs; }
    double diameter() const { return m_diameter; }
    double height() const { return m_height; }
    double cob() const { return m_cob; }
    const std::vector<double>& quadPoints() const { return m_quadPoints; }
    const std::vector<double>& quadWeights() const { return m_quadWeights; }
    const std::vector<double>& inertia() const { return m_inertia; }
    const std::vector<double>& invMassMatrix() const { return m_invMassMatrix; }
    int nQuad() const { return m_nQuad; }
    bool decoupledDrag() const { return m_decoupledDrag; }

private:
    void readSize(reader& r);
    void readInertia(reader& r);
    void buildInverseMassMatrix(double addedMass, double axialAddedMass);
    void readDrag(reader& r);
    void setProbePoints();

    std::vector<double> m_dragConstants = std::vector<double>(3, 0.0);
    std::vector<double> m_inertiaCoeffs = std::vector<double>(2, 0.0);
    double m_diameter = 0.0;
    double m_height = 0.0;
    double m_cob = 0.0;
    std::vector<double> m_quadPoints;
    std::vector<double> m_quadWeights;
    std::vector<double> m_inertia;
    std::vector<double> m_invMassMatrix = std::vector<double>(36, 0.0);
    int m_nQuad = 7;
    bool m_decoupledDrag = false;
};

}  // namespace kelva
