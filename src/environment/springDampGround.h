// Seabed that pushes back like a spring and damper, with friction along it.
#pragma once

#include "environment/groundModel.h"

namespace kelva {

class springDampGround : public groundModel {
public:
    // Reads the contact parameters, then ground.keepGravity and
    // ground.oneWayDamping as flags (non-zero is true, default false).
    explicit springDampGround(reader& r);

    const contactParameters& contact() const { return m_contact; }
    bool keepGravity() const { return m_keepGravity; }
    bool oneWayDamping() const { return m_oneWayDamping; }

private:
    contactParameters m_contact;
    bool m_keepGravity = false;
    bool m_oneWayDamping = false;
};

}  // namespace kelva
