// A cable's scales and the conversions between physical and scaled units.
#include <gtest/gtest.h>

#include <vector>

#include "cable/dimensionMap.h"

namespace kelva {
namespace {

TEST(dimensionMap, constructedWithUnitScales) {
    const dimensionMap map(5.0);
    EXPECT_EQ(map.lengthScale(), 1.0);
    EXPECT_EQ(map.massScale(), 1.0);
    EXPECT_EQ(map.forceScale(), 1.0);
    EXPECT_EQ(map.speedScale(), 1.0);
    EXPECT_EQ(map.momentumScale(), 1.0);
    EXPECT_EQ(map.timeScale(), 1.0);
    EXPECT_EQ(map.gamma(), 5.0);
    EXPECT_EQ(map.referencePoint(), std::vector<double>(3, 0.0));

    // With unit scales only the mass per length turns momentum into velocity.
    double momentum[] = {10.0, -5.0};
    map.makeDimMomentumAndScale(2, 1.0 / map.gamma(), momentum);
    EXPECT_DOUBLE_EQ(momentum[0], 2.0);
    EXPECT_DOUBLE_EQ(momentum[1], -1.0);
}

TEST(dimensionMap, derivedScalesAndConversions) {
    dimensionMap map(1.0);
    map.set(100.0, 2.0, 8.0, {1.0, 2.0, 3.0}, 40.0);
    EXPECT_DOUBLE_EQ(map.speedScale(), 2.0);
    EXPECT_DOUBLE_EQ(map.momentumScale(), 4.0);
    EXPECT_DOUBLE_EQ(map.timeScale(), 50.0);
    EXPECT_DOUBLE_EQ(map.gamma(), 40.0);
    EXPECT_EQ(map.referencePoint(), (std::vector<double>{1.0, 2.0, 3.0}));

    struct conversion {
        const char* name;
        void (dimensionMap::*toDim)(int, double*) const;
        void (dimensionMap::*toNonDim)(int, double*) const;
        double factor;  // physical value of a scaled 1
    };
    const conversion conversions[] = {
        {"position", &dimensionMap::makeDimPosition, &dimensionMap::makeNonDimPosition, 100.0},
        {"force", &dimensionMap::makeDimForce, &dimensionMap::makeNonDimForce, 8.0},
        {"torque", &dimensionMap::makeDimTorque, &dimensionMap::makeNonDimTorque, 800.0},
    };
    for (const conversion& c : conversions) {
        double values[] = {1.0, -0.25, 7.0};
        (map.*c.toDim)(2, values);  // the third value lies outside the count
        EXPECT_DOUBLE_EQ(values[0], c.factor) << c.name;
        EXPECT_DOUBLE_EQ(values[1], -0.25 * c.factor) << c.name;
        EXPECT_EQ(values[2], 7.0) << c.name;
        (map.*c.toNonDim)(2, values);
        EXPECT_DOUBLE_EQ(values[0], 1.0) << c.name;
        EXPECT_DOUBLE_EQ(values[1], -0.25) << c.name;
    }

    // Scaled momentum 10 is 40 kg/m * m/s physical; per 40 kg/m that is 1 m/s.
    double v[] = {10.0};
    map.makeDimMomentumAndScale(1, 1.0 / map.gamma(), v);
    EXPECT_DOUBLE_EQ(v[0], 1.0);
    map.makeNonDimMomentumAndScale(1, map.gamma(), v);
    EXPECT_DOUBLE_EQ(v[0], 10.0);
}

}  // namespace
}  // namespace kelva
