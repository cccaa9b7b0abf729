// Flux weights of the cable equations as stored with the case. Post-processing
// evaluates no flux; the solver is read so that the case is accepted whole.
#pragma once

namespace kelva {

class numLib;
class reader;

class riemannSolver {
public:
    riemannSolver(const numLib& lib, reader& r);

    // Re-read after the global settings, so that nVars follows the case's dimension.
    void init(reader& r);

    const numLib& lib() const { return m_lib; }
    int nVars() const { return m_nVars; }
    double betaFactor1() const { return m_betaFactor1; }
    double betaFactor2() const { return m_betaFactor2; }
    double betaFactor3() const { return m_betaFactor3; }

private:
    const numLib& m_lib;
    int m_nVars = 0;
    double m_betaFactor1 = 1.0;
    double m_betaFactor2 = 0.0;
    double m_betaFactor3 = 1.0;
};

}  // namespace kelva
