/*
 * Turns the wave keys into a linear wave and adds its orbital motion to the still-water
 * kinematics. The constructor reads the amplitude, the wave-number vector and the phase.
 * setDispersion then derives frequency, period, direction and velocity amplitude, and picks the
 * depth profiles. evaluate first lets the base model zero the arrays, set the density and add
 * current or wind. It then adds orbital velocity and acceleration only at points below the free
 * surface that eta gives. setDispersion must run once, after reading, because it converts the
 * phase from degrees to radians in place.
 */
#include "environment/regularWave.h"

#include <algorithm>
#include <cmath>
#include <iostream>

#include "input/globals.h"
#include "input/printer.h"
#include "input/reader.h"

namespace kelva {

namespace {
constexpr double pi = 3.141592653589793;
}

regularWave::regularWave(reader& r) : waveModel(r) {
    // A missing amplitude ends the run; wave.k is checked against two entries before setDispersion
    // indexes both.
    if (!reader::read(r.m_input, "wave.amplitude", m_amplitude)) printer::fatalNotFound("wave.amplitude", "");
    reader::read(r.m_input, "wave.k", m_k);
    m_phase = reader::read(r.m_input, "wave.phase", 0.0);
    printer::fatalCheckSize(static_cast<int>(m_k.size()), 2, "wave.k");
    setDispersion();
}

void regularWave::setDispersion() {
    // The wave number is the length of k; for example k = (0.03, 0.04) gives 0.05 and direction
    // (0.6, 0.8).
    m_waveNumber = std::sqrt(m_k[0] * m_k[0] + m_k[1] * m_k[1]);
    m_direction = {m_k[0] / m_waveNumber, m_k[1] / m_waveNumber};
    // Gravity points down, so g is the negated vertical component.
    const double g = globals::m_g.empty() ? 0.0 : -globals::m_g.back();
    // Linear dispersion ω² = g·k·tanh(k·h): with g 9.81, k 0.05 and depth 20, tanh(1) ≈ 0.7616 and
    // ω ≈ 0.611 rad/s.
    m_omega = std::sqrt(g * m_waveNumber * std::tanh(m_waveNumber * m_depth));
    m_waveActive = true;
    // The example above gives a period of about 10.3 s.
    m_period = 2.0 * pi / m_omega;
    m_velocityAmplitude = m_omega * m_amplitude;
    // Converted in place, so calling this a second time would convert the phase again.
    m_phase = m_phase * pi / 180.0;
    const double waveLength = 2.0 * pi / m_waveNumber;
    // With k 0.05 the wave length is about 125.7 m, so only depths above that switch to the
    // deep-water profile.
    if (m_depth > waveLength) {
        // The seabed is out of the wave's reach: profiles decay from the surface.
        m_depth = 0.0;
        // A zero depth makes the profile argument k·z, so exp decays from 1 at the still water
        // level; print also reports a zero depth as deep water.
        m_verticalProfile = &regularWave::deepWater;
        m_horizontalProfile = &regularWave::deepWater;
    } else {
        // Dividing by sinh(k·h) makes the vertical velocity amplitude at the still water level,
        // ωa·sinh(k·h)/sinh(k·h), equal ωa.
        m_velocityAmplitude /= std::sinh(m_waveNumber * m_depth);
        m_verticalProfile = &regularWave::sinh;
        m_horizontalProfile = &regularWave::cosh;
    }
}

double regularWave::sinh(const double& x) { return std::sinh(x); }
double regularWave::cosh(const double& x) { return std::cosh(x); }
double regularWave::deepWater(const double& x) { return std::exp(x); }

double regularWave::phaseAt(const double& time, const double& x, const double& y) const {
    // The phase falls as time grows, so the crest travels along k.
    return m_k[0] * x + m_k[1] * y - m_omega * time + m_phase;
}

void regularWave::eta(const double& time, int n, const double* x, const double* y, double* elevation) const {
    // A null y puts every point on y = 0.
    for (int i = 0; i < n; ++i) elevation[i] = m_amplitude * std::cos(phaseAt(time, x[i], y ? y[i] : 0.0));
}

void regularWave::evaluate(const double& time, int n, const double* positions, double* velocity,
                           double* acceleration, double* density) const {
    waveModel::evaluate(time, n, positions, velocity, acceleration, density);
    // In one dimension only the still-water values from the base model remain.
    if (globals::m_dimensionNumber < 2) return;  // no vertical axis to carry a wave
    for (int i = 0; i < n; ++i)
        if (submerged(time, n, i, positions)) addOrbitalMotion(time, n, i, positions, velocity, acceleration);
}

void regularWave::addOrbitalMotion(const double& time, int n, int i, const double* positions, double* velocity,
                                   double* acceleration) const {
    const int dim = globals::m_dimensionNumber;
    // Positions are component-major: x of point i at i, y at n+i, and the vertical at (dim-1)·n+i.
    const double y = dim == 3 ? positions[n + i] : 0.0;
    const double theta = phaseAt(time, positions[i], y);
    // Linear theory holds up to the still water level; crests keep its values.
    const double z = std::min(positions[(dim - 1) * n + i] - globals::m_stillWaterLevel, 0.0);
    // For example, a point 5 m below still water in 20 m depth with k 0.05 gives arg 0.75.
    const double arg = m_waveNumber * (z + m_depth);
    const double horizontal = m_velocityAmplitude * m_horizontalProfile(arg);
    const double vertical = m_velocityAmplitude * m_verticalProfile(arg);
    // The horizontal components follow the direction; in two dimensions only its first entry is
    // used.
    for (int d = 0; d < dim - 1; ++d) {
        velocity[d * n + i] += horizontal * m_direction[d] * std::cos(theta);
        // The time derivative of cos(θ) is ω·sin(θ), because θ contains −ω·t.
        acceleration[d * n + i] += horizontal * m_direction[d] * m_omega * std::sin(theta);
    }
    velocity[(dim - 1) * n + i] += vertical * std::sin(theta);
    // The time derivative of sin(θ) is −ω·cos(θ), hence the subtraction.
    acceleration[(dim - 1) * n + i] -= vertical * m_omega * std::cos(theta);
}

void regularWave::print() const {
    // The phase is printed after setDispersion has converted it, so it is in radians.
    std::cout << "Regular wave: amplitude " << m_amplitude << ", period " << m_period << ", wave number "
              << m_waveNumber << ", direction (" << m_direction[0] << ", " << m_direction[1] << "), phase "
              << m_phase << " rad\n";
    if (m_depth > 0.0)
        std::cout << "Finite depth " << m_depth << "\n";
    else
        std::cout << "Deep water\n";
    printFlows();
}

}  // namespace kelva
