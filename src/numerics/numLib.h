// The library of modal bases of one case: a basis for every order 0..pMax,
// all of one type and each with order + qPointsAdded quadrature points, so
// that elements of different orders look their operators up by order.
#pragma once

#include <vector>

#include "numerics/basis.h"

namespace kelva {

class numLib {
public:
    numLib() = default;
    numLib(int pMax, int type, int qPointsAdded);

    void init(int pMax, int type, int qPointsAdded);

    // The basis of order P (no range check: callers ask only for orders of
    // existing elements).
    const basis& operator[](int P) const { return m_bases[P]; }
    const basis& get(int P) const { return m_bases[P]; }

    int pMax() const { return m_pMax; }
    int type() const { return m_type; }
    int qPointsAdded() const { return m_qPointsAdded; }
    int size() const { return static_cast<int>(m_bases.size()); }

private:
    int m_pMax = -1;
    int m_type = 0;
    int m_qPointsAdded = 0;
    std::vector<basis> m_bases;
};

}  // namespace kelva
