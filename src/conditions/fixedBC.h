// A condition that holds its position and ramps a prescribed force or moment
// in smoothly from its start time.
#pragma once

#include "conditions/boundaryCondition.h"

namespace kelva {

class fixedBC : public boundaryCondition {
public:
    fixedBC(reader& r, const std::string& name);

    void evaluate(const double& t) override;
    void setCoefficients(const double& t, const double* location) override;

    bool hasValue() const { return m_hasValue; }

private:
    bool m_hasValue = false;
    std::vector<double> m_initialValue;
    std::vector<double> m_initialRotValue;
};

}  // namespace kelva
