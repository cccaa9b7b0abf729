// Axial constitutive law of a cable type: tension from axial strain and strain
// rate, plus the bending stiffness. The base law is linear elastic with linear
// damping; the derived laws change how tension follows strain. Constants are
// switched between physical and scaled units together with their cable.
#pragma once

#include <string>

namespace kelva {

class reader;

class materialModel {
public:
    // Reads <prefix>.EA (required), <prefix>.EI and <prefix>.xi.
    materialModel(reader& r, const std::string& prefix);
    virtual ~materialModel() = default;
    materialModel(const materialModel&) = delete;
    materialModel& operator=(const materialModel&) = delete;

    virtual void getForce(const double& strain, const double& strainRate, double& tension) const;
    // Point-wise evaluation of n points; time is there for laws with memory.
    virtual void getForce(const int& n, const double& time, const double* strain, const double* strainRate,
                          double* tension) const;
    // Hooks for laws with memory; the laws here keep none.
    virtual void init(int n, const double& time, const double* strain, const double* strainRate);
    virtual void update(const double& time, const double* strain, const double* strainRate);
    // Switch the force-carrying constants to scaled units and back. Each acts
    // only when the constants are in the other unit system, so repeated calls
    // in one direction scale once. Both return whether the constants are now
    // physical.
    virtual bool makeNonDim(const double& forceScale, const double& timeScale, const double& lengthScale);
    virtual bool makeDim(const double& forceScale, const double& timeScale, const double& lengthScale);
    virtual double dTdEpsilon(const double& strain) const;
    // Smallest strain the law can represent: at -1 the cable element has no length left.
    virtual double minStrain() const;

    const double& EA() const { return m_EA; }
    const double& EI() const { return m_EI; }
    const double& xi() const { return m_xi; }
    bool isDimensional() const { return m_dimensional; }

protected:
    // Switches the law's own force constants to scaled units (toScaled) or back
    // to physical ones; each law scales them the way its own definition does.
    virtual void scaleForceConstants(double forceScale, bool toScaled);

    double m_EA = 0.0;
    double m_xi = 0.0;
    double m_EI = 0.0;
    bool m_dimensional = true;
};

}  // namespace kelva
