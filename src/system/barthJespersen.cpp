/*
 * Marks the Barth-Jespersen limiter active; the base constructor reads the strain flag.
 */
#include "system/barthJespersen.h"

namespace kelva {

barthJespersen::barthJespersen(reader& r) : limiter(r) { m_active = true; }

}  // namespace kelva
