// A condition that moves along a quadratic path in time. Positioned at start
// on its vertex's listed location, it holds that location at rest.
#pragma once

#include "conditions/boundaryCondition.h"
#include "conditions/quadraticPath.h"

namespace kelva {

class quadraticInterpolationBC : public boundaryCondition {
public:
    quadraticInterpolationBC(reader& r, const std::string& name);

    void evaluate(const double& t) override;
    void setCoefficients(const double& t, const double* location) override;
    // Takes the path through the dim-value samples x0, x1, x2 at t0 < t1 < t2,
    // followed from t0 and held from t2 on.
    void setCoefficients(const double& t0, const double& t1, const double& t2, double* x0, double* x1,
                         double* x2) override;

    const std::vector<double>& startValue() const { return m_path.m_startValue; }
    const std::vector<double>& startVelocity() const { return m_path.m_startVelocity; }
    const std::vector<double>& acceleration() const { return m_path.m_acceleration; }

private:
    // Three values under key; absent gives zeros.
    static std::vector<double> readThree(reader& r, const std::string& key);

    quadraticPath m_path;
};

}  // namespace kelva
