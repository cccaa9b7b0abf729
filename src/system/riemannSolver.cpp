/*
 * Reads the three beta flux weights, which default to 1, 0 and 1, and sizes nVars from the global
 * dimension.
 */
#include "system/riemannSolver.h"

#include "input/globals.h"
#include "input/reader.h"

namespace kelva {

riemannSolver::riemannSolver(const numLib& lib, reader& r) : m_lib(lib) { init(r); }

void riemannSolver::init(reader& r) {
    // Three variables per direction: a 3-D case gives 9.
    m_nVars = 3 * globals::m_dimensionNumber;
    m_betaFactor1 = reader::read(r.m_input, "betaFactor1", 1.0);
    m_betaFactor2 = reader::read(r.m_input, "betaFactor2", 0.0);
    m_betaFactor3 = reader::read(r.m_input, "betaFactor3", 1.0);
}

}  // namespace kelva
