// A regular (linear, single-frequency) wave on top of still water, current
// and wind. The frequency follows from the given wave-number vector through
// the linear dispersion relation; in water deeper than one wave length the
// orbital motion is taken as that of infinitely deep water.
#pragma once

#include <array>
#include <vector>

#include "environment/waveModel.h"

namespace kelva {

class regularWave : public waveModel {
public:
    using profile = double (*)(const double&);

    // Reads the still-water keys, then wave.amplitude (required), wave.k
    // (required, two entries) and wave.phase (degrees, default 0).
    explicit regularWave(reader& r);

    using waveModel::evaluate;
    void evaluate(const double& time, int n, const double* positions, double* velocity, double* acceleration,
                  double* density) const override;
    void eta(const double& time, int n, const double* x, const double* y, double* elevation) const override;
    void print() const override;

    static double sinh(const double& x);
    static double cosh(const double& x);
    static double deepWater(const double& x);

    const double& period() const { return m_period; }
    const double& omega() const { return m_omega; }
    const double& amplitude() const { return m_amplitude; }
    const std::vector<double>& k() const { return m_k; }
    const double& waveNumber() const { return m_waveNumber; }
    const double& phase() const { return m_phase; }
    const double& velocityAmplitude() const { return m_velocityAmplitude; }
    const std::array<double, 2>& direction() const { return m_direction; }
    profile verticalProfile() const { return m_verticalProfile; }
    profile horizontalProfile() const { return m_horizontalProfile; }

private:
    void setDispersion();
    double phaseAt(const double& time, const double& x, const double& y) const;
    // Adds the orbital velocity and acceleration of point i.
    void addOrbitalMotion(const double& time, int n, int i, const double* positions, double* velocity,
                          double* acceleration) const;

    double m_period = 0.0;
    double m_omega = 0.0;
    double m_amplitude = 0.0;
    std::vector<double> m_k;
    double m_waveNumber = 0.0;
    double m_phase = 0.0;
    double m_velocityAmplitude = 0.0;
    std::array<double, 2> m_direction{};
    profile m_verticalProfile = &regularWave::sinh;
    profile m_horizontalProfile = &regularWave::cosh;
};

}  // namespace kelva
