/*
 * Builds the base limiter from the reader and marks it active.
 */
#include "system/sineLim.h"

namespace kelva {

sineLim::sineLim(reader& r) : limiter(r) { m_active = true; }

}  // namespace kelva
