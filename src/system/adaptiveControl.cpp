/*
 * Reads the mesh adaptivity keys of the case into the members, using the default written in each
 * call when a key is absent. Refine and merge tolerances first try their own h or p key, then the
 * shared adaptivity key, then its default.
 */
#include "system/adaptiveControl.h"

#include "input/reader.h"

namespace kelva {

double adaptiveControl::refineTolSq(reader& r, const char* key) {
    const double shared = reader::read(r.m_input, "adaptivity.tol", 0.0001);
    const double tol = reader::read(r.m_input, key, shared);
    // Stored as the square: the shared default 0.0001 gives 1e-8, the same as the member
    // initialisers.
    return tol * tol;
}

double adaptiveControl::mergeTol(reader& r, const char* key) {
    const double shared = reader::read(r.m_input, "adaptivity.mergeTol", 0.01);
    return reader::read(r.m_input, key, shared);
}

void adaptiveControl::initialise(reader& r) {
    m_hMaxLevel = reader::read(r.m_input, "adaptivity.hMaxLevel", 5);
    m_pMaxLevel = reader::read(r.m_input, "adaptivity.pMaxLevel", 12);
    m_pMinLevel = reader::read(r.m_input, "adaptivity.pMinLevel", 1);
    m_hDifference = reader::read(r.m_input, "adaptivity.hDifference", 1);
    m_pDifference = reader::read(r.m_input, "adaptivity.pDifference", 1);
    m_hRefineTolSq = refineTolSq(r, "adaptivity.hRefineTol");
    m_hMergeTol = mergeTol(r, "adaptivity.hMergeTol");
    m_pRefineTolSq = refineTolSq(r, "adaptivity.pRefineTol");
    m_pMergeTol = mergeTol(r, "adaptivity.pMergeTol");
    m_minTension = reader::read(r.m_input, "adaptivity.minTension", 1.0);
    m_shocks = reader::read(r.m_input, "adaptivity.shocks", 1);
}

}  // namespace kelva
