// The up-crossings of a level by a series taken one value at a time, and the
// global maxima between them. An up-crossing lies between values k and k + 1
// when T_k < level <= T_{k+1}; between two successive up-crossings the peak is
// the largest of T_{k_i + 1} ... T_{k_{i+1}} less the level (never negative).
// Values before the first and after the last up-crossing make no peak. Fed
// the full series or only its reversals, it finds the same crossings and
// peaks.
#pragma once

#include <vector>

namespace kelva {

class levelCrossings {
public:
    explicit levelCrossings(double level) : m_level(level) {}

    void add(double value);

    long upCrossings() const { return m_upCrossings; }
    // One peak between each two successive up-crossings, in the order of the series.
    const std::vector<double>& peaks() const { return m_peaks; }

private:
    double m_level;
    double m_previous = 0.0;
    double m_highest = 0.0;  // since the last up-crossing
    bool m_started = false;
    long m_upCrossings = 0;
    std::vector<double> m_peaks;
};

}  // namespace kelva
