// A condition that oscillates sinusoidally around a centre value, per
// direction, with the shared start ramp.
#pragma once

#include "conditions/boundaryCondition.h"

namespace kelva {

class sineBC : public boundaryCondition {
public:
    sineBC(reader& r, const std::string& name);

    void evaluate(const double& t) override;
    void setCoefficients(const double& t, const double* location) override;

    const std::vector<double>& amplitude() const { return m_amplitude; }
    const std::vector<double>& phase() const { return m_phase; }
    const std::vector<double>& frequency() const { return m_frequency; }
    const std::vector<double>& centerValue() const { return m_centerValue; }

private:
    std::vector<double> m_amplitude;
    std::vector<double> m_phase;      // radians
    std::vector<double> m_frequency;  // radians per time unit
    std::vector<double> m_centerValue;
    bool m_hasCenterValue = false;
};

}  // namespace kelva
