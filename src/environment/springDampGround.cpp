/*
 * Builds the spring-damper seabed from the base keys, the contact parameters and two flags.
 */
#include "environment/springDampGround.h"

#include "input/reader.h"

namespace kelva {

springDampGround::springDampGround(reader& r) : groundModel(r), m_contact(contactParameters::read(r)) {
    // Any non-zero integer turns a flag on, so 2 counts as true.
    m_keepGravity = reader::read(r.m_input, "ground.keepGravity", 0) != 0;
    m_oneWayDamping = reader::read(r.m_input, "ground.oneWayDamping", 0) != 0;
}

}  // namespace kelva
