/*
 * Reads M and theta from the case, defaulting to 0 and 1, and marks the limiter active.
 */
#include "system/generalisedMinMod.h"

#include "input/reader.h"

namespace kelva {

generalisedMinMod::generalisedMinMod(reader& r) : limiter(r) {
    m_active = true;
    m_M = reader::read(r.m_input, "slopeLimiter.M", 0.0);
    m_theta = reader::read(r.m_input, "slopeLimiter.theta", 1.0);
}

}  // namespace kelva
