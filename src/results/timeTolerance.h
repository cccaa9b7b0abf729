// When two stored times are the same time. A restarted run writes a time it
// had stored before again, possibly a few units in the last place apart, while
// distinct stored times are at least one stored step apart, however small that
// step is (a run may store every nanosecond). So the tolerance follows the
// step: a thousandth of the smallest step between neighbouring lines of
// time.dat, and never less than a relative 1e-12 of the time itself (the
// rounding of a time written with 16 digits, and the only tolerance left when
// every stored time is the same).
#pragma once

#include <vector>

namespace kelva {

class timeTolerance {
public:
    // Share of the smallest stored step within which times are the same.
    static constexpr double stepFraction = 1e-3;
    // Relative differences this small are rounding, never a step.
    static constexpr double relativeFloor = 1e-12;

    timeTolerance() = default;
    // From the times of time.dat in file order.
    explicit timeTolerance(const std::vector<double>& times);
    // Takes in one more pair of neighbouring stored times, for readers that
    // walk time.dat once without keeping its times.
    void addStep(double previous, double next);

    // The tolerance around the stored time t: times closer than it are t.
    double at(double t) const;
    // Whether x is the stored time t (closer than at(t)).
    bool same(double x, double t) const;
    double smallestStep() const { return m_step; }

private:
    double m_step = 0.0;  // smallest step above rounding; 0 when there is none
};

}  // namespace kelva
