// Slope limiter chosen in the case for the cable equations. Post-processing
// only reads it with the case: stored states are taken as they are, so no
// slope is ever limited here. The base class is the inactive limiter.
#pragma once

namespace kelva {

class reader;

class limiter {
public:
    limiter() = default;
    explicit limiter(reader& r);
    virtual ~limiter() = default;

    // Time-integration hook; post-processing never calls it, and the base
    // leaves the slope as it is.
    virtual void limit1stOrder(const double& left, const double& right, double& slope, const double& h);

    bool active() const { return m_active; }
    bool limitStrain() const { return m_limitStrain; }

protected:
    bool m_active = false;
    bool m_limitStrain = false;
};

}  // namespace kelva
