/*
 * Sizes the fluid state of a cable or body for a point count in the current global dimension.
 */
#include "environment/fluidState.h"

#include <algorithm>

#include "input/globals.h"

namespace kelva {

// A negative count gives zero points; with 3 dimensions and 4 points each vector field holds 12
// values.
fluidState::fluidState(int pointCount)
    : n(std::max(pointCount, 0)),
      positions(static_cast<std::size_t>(n) * globals::m_dimensionNumber, 0.0),
      velocity(positions.size(), 0.0),
      acceleration(positions.size(), 0.0),
      density(static_cast<std::size_t>(n), globals::m_rhoWater) {}

}  // namespace kelva
