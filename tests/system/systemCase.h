// Helpers of the mooring-system tests: a results folder written per test with
// the system built on it, what a vertex last handed to a cable end (in
// physical units, oriented away from the end), and the exact fatal frames.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cable/cable.h"
#include "input/globals.h"
#include "input/reader.h"
#include "support/resultsWriter.h"
#include "support/caseFixture.h"
#include "support/testSupport.h"
#include "system/mooringSystem.h"

namespace kelva::test {

// A results folder in three dimensions without cables or bodies; each test adds its own.
class systemTest : public ::testing::Test {
protected:
    tempFolder dir{"kelva_system"};
    resultsFolder folder;
    std::unique_ptr<reader> r;

    void SetUp() override {
        globals::reset();
        folder.folder = dir.str();
        folder.cables.clear();
    }
    void TearDown() override { globals::reset(); }

    // Writes the folder and builds the system at startTime; the global settings
    // are taken from the case each time.
    std::unique_ptr<mooringSystem> build(double startTime = 0.0) {
        globals::reset();
        writeResults(folder);
        r = std::make_unique<reader>(dir.str());
        return std::make_unique<mooringSystem>(*r, startTime);
    }
};

// A cable of two elements of order 4.
inline storedCable cableBetween(const std::string& name, int start, int end, double length) {
    storedCable c;
    c.name = name;
    c.startVertex = start;
    c.endVertex = end;
    c.length = length;
    c.mesh = std::vector<storedElement>(2);
    return c;
}

// A straight line in the stored (scaled) units of a cable of the given length.
inline straightLine lineFrom(std::vector<double> origin, std::vector<double> direction, double strain,
                             double length, std::vector<double> momentum = {}) {
    straightLine l;
    l.origin = std::move(origin);
    l.direction = std::move(direction);
    l.strain = strain;
    l.momentum = std::move(momentum);
    l.lengthScale = length;
    return l;
}

// The values a vertex last handed to the end of a cable at a vertex number.
struct endValues {
    std::vector<double> r, q, v, T, M;
};

inline endValues received(const cable& c, int vertexNumber) {
    const cableBC& end = c.vertices().at(vertexNumber) == 0 ? c.startEnd() : c.farEnd();
    const int D = c.dim();
    const double side = end.side();
    const dimensionMap& map = c.scaling();
    endValues e;
    const auto& work = end.workValues();
    for (int d = 0; d < D; ++d) {
        e.r.push_back(work[d]);
        e.q.push_back(side * work[D + d]);
        e.v.push_back(work[2 * D + d]);
        e.T.push_back(side * end.endTension()[d] * map.forceScale());
        e.M.push_back(side * end.endMoment()[d] * map.forceScale() * map.lengthScale());
    }
    return e;
}

// Physical velocity of a stored momentum per unit length of a cable.
inline double velocityOf(const cable& c, double momentum) {
    return momentum * c.scaling().momentumScale() / c.scaling().gamma();
}

inline void expectNear(const std::vector<double>& actual, const std::vector<double>& expected, double tolerance,
                       const std::string& what) {
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], tolerance) << what << " [" << i << "]";
}

}  // namespace kelva::test
