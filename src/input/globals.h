// Physical settings that hold for the whole run: dimension, densities, still
// water level and gravity, set once from the case. Setting them also fixes the
// map from space axes to model components and the vector-norm kernel.
#pragma once

#include <vector>

namespace kelva {

class reader;

class globals {
public:
    static int m_dimensionNumber;
    static double m_rhoWater;
    static double m_rhoAir;
    static double m_stillWaterLevel;
    static std::vector<double> m_g;
    static std::vector<double> m_dimMap;
    static bool m_isSet;

    static void set(reader& r);
    static void set(int dimensionNumber, const std::vector<double>& gravity, double waterDensity,
                    double airDensity, double stillWaterLevel);

    // Back to the values before the first set (for tests that build several cases).
    static void reset();
};

}  // namespace kelva
