/*
 * Any nonzero slopeLimiter.strain turns on strain limiting; the base limit1stOrder changes
 * nothing.
 */
#include "system/limiter.h"

#include "input/reader.h"

namespace kelva {

limiter::limiter(reader& r) : m_limitStrain(reader::read(r.m_input, "slopeLimiter.strain", 0) != 0) {}

void limiter::limit1stOrder(const double&, const double&, double&, const double&) {}

}  // namespace kelva
