/*
 * Implements still water and the machinery that wave models build on. The constructor reads depth,
 * current and wind. The array evaluate clears each point's velocity and acceleration. It then
 * picks water or air density by comparing the height with the free surface from the virtual eta,
 * and adds current below that surface or wind above it. The fluidState overload forwards the
 * state's arrays and records which fields carry data; derived models steer that through
 * m_waveActive.
 */
#include "environment/waveModel.h"

#include <algorithm>
#include <iostream>

#include "environment/fluidState.h"
#include "input/globals.h"
#include "input/reader.h"

namespace kelva {

waveModel::waveModel(reader& r) {
    const double stillWaterLevel = globals::m_stillWaterLevel;
    const double groundLevel = reader::read(r.m_input, "ground.level", -1000000.0);
    // With still water at 0 and no ground.level, the default depth is 1000000.
    m_depth = reader::read(r.m_input, "wave.depth", stillWaterLevel - groundLevel);
    // The flags hold read's result, which the regular wave also treats as whether a key was found.
    m_currentActive = reader::read(r.m_input, "wave.current.amplitude", m_current);
    m_windActive = reader::read(r.m_input, "wave.wind.amplitude", m_wind);
}

void waveModel::evaluate(const double& time, fluidState& state) const {
    evaluate(time, state.n, state.positions.data(), state.velocity.data(), state.acceleration.data(),
             state.density.data());
    // Velocity counts as set when any source adds to it; acceleration comes only from a wave.
    state.hasVelocity = m_waveActive || m_currentActive || m_windActive;
    state.hasAcceleration = m_waveActive;
}

void waveModel::evaluate(const double& time, int n, const double* positions, double* velocity,
                         double* acceleration, double* density) const {
    const int dim = globals::m_dimensionNumber;
    for (int i = 0; i < n; ++i) {
        // Every component is zeroed first so that derived models add on top and values never carry
        // over between calls.
        for (int d = 0; d < dim; ++d) velocity[d * n + i] = acceleration[d * n + i] = 0.0;
        // Without a vertical axis z is the still water level; the base current and wind ignore z
        // anyway.
        const double z = dim > 1 ? positions[(dim - 1) * n + i] : globals::m_stillWaterLevel;
        const bool wet = submerged(time, n, i, positions);
        density[i] = wet ? globals::m_rhoWater : globals::m_rhoAir;
        // velocity + i with stride n reaches component d of point i at velocity[d·n+i].
        if (wet)
            addCurrentToPoint(n, z, velocity + i);
        else
            addWindToPoint(n, z, velocity + i);
    }
}

bool waveModel::submerged(const double& time, int n, int i, const double* positions) const {
    const int dim = globals::m_dimensionNumber;
    if (dim < 2) return true;
    const double y = dim == 3 ? positions[n + i] : 0.0;
    double elevation = 0.0;
    // eta is asked for one point at a time; positions + i is that point's x.
    eta(time, 1, positions + i, &y, &elevation);
    // A point exactly on the surface counts as wet.
    return positions[(dim - 1) * n + i] <= globals::m_stillWaterLevel + elevation;
}

void waveModel::eta(const double& /*time*/, int n, const double* /*x*/, const double* /*y*/,
                    double* elevation) const {
    std::fill(elevation, elevation + n, 0.0);
}

void waveModel::addCurrentToPoint(int stride, const double& /*z*/, double* velocity) const {
    if (m_currentActive) addUniform(m_current, stride, velocity);
}

void waveModel::addWindToPoint(int stride, const double& /*z*/, double* velocity) const {
    if (m_windActive) addUniform(m_wind, stride, velocity);
}

// The case may give more or fewer components than the model has; extra ones are ignored.
void waveModel::addUniform(const std::vector<double>& values, int stride, double* velocity) {
    // A 3-entry current in a 2-dimensional run adds only its first two entries; a 1-entry current
    // adds to the first component alone.
    const int count = std::min(static_cast<int>(values.size()), globals::m_dimensionNumber);
    for (int d = 0; d < count; ++d) velocity[d * stride] += values[d];
}

namespace {

void printVector(const char* label, const std::vector<double>& values) {
    std::cout << label;
    for (double v : values) std::cout << " " << v;
    std::cout << "\n";
}

}  // namespace

void waveModel::printFlows() const {
    if (m_currentActive) printVector("Current velocity", m_current);
    if (m_windActive) printVector("Wind velocity", m_wind);
    // Flushing makes the report appear before any later output.
    std::cout.flush();
}

void waveModel::print() const {
    std::cout << "Still water, depth " << m_depth << "\n";
    printFlows();
}

}  // namespace kelva
