// Fluid kinematics and density at the probe points of one cable or body, as
// filled by the wave model. Vector fields are component-major: all first
// components, then all second components, and so on.
#pragma once

#include <vector>

namespace kelva {

struct fluidState {
    fluidState() = default;
    // n points of the current global dimension, zero kinematics, water density.
    explicit fluidState(int n);

    bool hasVelocity = false;
    bool hasAcceleration = false;
    int n = 0;
    std::vector<double> positions;
    std::vector<double> velocity;
    std::vector<double> acceleration;
    std::vector<double> density;
};

}  // namespace kelva
