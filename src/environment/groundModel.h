// The seabed: a plane at a given level. The base model exerts no contact
// force; the contact laws derive from it and keep their parameters here.
#pragma once

namespace kelva {

class cable;
class reader;

// Parameters shared by the seabed contact laws.
struct contactParameters {
    // Reads ground.stiffness, ground.dampingCoeff, ground.frictionCoeff and ground.vc.
    static contactParameters read(reader& r);

    double stiffness = 0.0;
    double dampingCoeff = 1.0;
    double frictionCoeff = 0.0;
    double vc = 0.001;  // velocity over which friction builds up
};

class groundModel {
public:
    // Reads ground.level (default -1e32, out of reach) and ground.averageN (default 0).
    explicit groundModel(reader& r);
    virtual ~groundModel() = default;
    groundModel(const groundModel&) = delete;
    groundModel& operator=(const groundModel&) = delete;

    // Adds the seabed contact forces of one cable; a seabed without contact adds none.
    virtual void evaluate(cable* c, const double* positions, const double* velocities, double* forces,
                          const int& dimensionNumber) const;

    const double& level() const { return m_level; }
    const int& averageN() const { return m_averageN; }

protected:
    double m_level = -1e32;
    int m_averageN = 0;
};

}  // namespace kelva
