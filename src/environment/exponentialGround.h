// Seabed whose reaction grows exponentially with penetration, with friction along it.
#pragma once

#include "environment/groundModel.h"

namespace kelva {

class exponentialGround : public groundModel {
public:
    // Reads the contact parameters after the base keys.
    explicit exponentialGround(reader& r);

    const contactParameters& contact() const { return m_contact; }

private:
    contactParameters m_contact;
};

}  // namespace kelva
