// The sea without waves: still water of a given depth with an optional
// uniform current below the still water level and a uniform wind above it.
// Wave models derive from it and add their own kinematics.
#pragma once

#include <vector>

namespace kelva {

class reader;
struct fluidState;

class waveModel {
public:
    // Reads wave.depth (default: still water level minus ground.level, whose
    // own default here is -1000000), wave.current.amplitude and wave.wind.amplitude.
    explicit waveModel(reader& r);
    virtual ~waveModel() = default;
    waveModel(const waveModel&) = delete;
    waveModel& operator=(const waveModel&) = delete;

    // Fills velocity, acceleration and density of the state's points.
    virtual void evaluate(const double& time, fluidState& state) const;
    // The same on plain component-major arrays of n points.
    virtual void evaluate(const double& time, int n, const double* positions, double* velocity,
                          double* acceleration, double* density) const;
    // Free-surface elevation above the still water level at n horizontal
    // points; y may be null when there is no second horizontal axis.
    virtual void eta(const double& time, int n, const double* x, const double* y, double* elevation) const;
    // Add the current or the wind at height z to the velocity components
    // velocity[0], velocity[stride], ...; both are uniform over height.
    virtual void addCurrentToPoint(int stride, const double& z, double* velocity) const;
    virtual void addWindToPoint(int stride, const double& z, double* velocity) const;
    virtual void print() const;

    const double& depth() const { return m_depth; }
    const std::vector<double>& current() const { return m_current; }
    const std::vector<double>& wind() const { return m_wind; }
    bool waveActive() const { return m_waveActive; }
    bool currentActive() const { return m_currentActive; }
    bool windActive() const { return m_windActive; }

protected:
    // Whether point i of n component-major positions lies below the free
    // surface; without a vertical axis every point does.
    bool submerged(const double& time, int n, int i, const double* positions) const;
    // Current and wind lines of the report.
    void printFlows() const;
    static void addUniform(const std::vector<double>& values, int stride, double* velocity);

    double m_depth = 0.0;
    std::vector<double> m_current;
    std::vector<double> m_wind;
    bool m_waveActive = false;
    bool m_currentActive = false;
    bool m_windActive = false;
};

}  // namespace kelva
