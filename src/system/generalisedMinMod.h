// Generalised minmod slope limiter, with its TVB constant M and its
// compression factor theta as stored with the case.
#pragma once

#include "system/limiter.h"

namespace kelva {

class generalisedMinMod : public limiter {
public:
    explicit generalisedMinMod(reader& r);

    double M() const { return m_M; }
    double theta() const { return m_theta; }

private:
    double m_M = 0.0;
    double m_theta = 1.0;
};

}  // namespace kelva
