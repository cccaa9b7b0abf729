/*
 * Fills m_bases so that index P holds the basis of order P with P + qPointsAdded quadrature
 * points; init clears first, so calling it again replaces the whole library.
 */
#include "numerics/numLib.h"

namespace kelva {

numLib::numLib(int pMax, int type, int qPointsAdded) { init(pMax, type, qPointsAdded); }

void numLib::init(int pMax, int type, int qPointsAdded) {
    m_pMax = pMax;
    m_type = type;
    m_qPointsAdded = qPointsAdded;
    m_bases.clear();
    for (int P = 0; P <= pMax; ++P) m_bases.emplace_back(P, P + qPointsAdded, type);
}

}  // namespace kelva
