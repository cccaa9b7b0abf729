// Sea states: still-water depth, current and wind, the regular wave's
// dispersion relation and kinematics, the wave registry and the fluid state.
#include <gtest/gtest.h>

#include <cmath>
#include <iomanip>
#include <memory>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include "environment/fluidState.h"
#include "environment/regularWave.h"
#include "environment/waveFactory.h"
#include "input/globals.h"
#include "input/reader.h"
#include "support/caseFixture.h"
#include "support/testSupport.h"

namespace kelva {
namespace {

// Written out to double precision for comparing phases and periods.
const double pi = 3.141592653589793;

struct caseFile : test::caseFile {
    explicit caseFile(const std::string& text) : test::caseFile(text, "kelva_wave") {}
};

// Water density is 1025 and air density 1.25, as the density checks below show; the last argument
// is the still water level.
void setGlobals(int dim, double stillWaterLevel) {
    globals::reset();
    globals::set(dim, {0.0, 0.0, -9.81}, 1025.0, 1.25, stillWaterLevel);
}

// The case file is destroyed when this returns, so every test uses the wave model after its reader
// is gone.
std::unique_ptr<waveModel> makeWave(const std::string& text) {
    caseFile c(text);
    return waveFactory::create(*c.r);
}

// Throws rather than using ASSERT, because gtest's ASSERT macros only work in functions that
// return void.
const regularWave& asRegular(const std::unique_ptr<waveModel>& wave) {
    const auto* regular = dynamic_cast<const regularWave*>(wave.get());
    if (!regular) throw std::runtime_error("not a regular wave");
    return *regular;
}

struct depthCase {
    std::string text;
    bool defaultWaterLevel;
    double depth;
};

TEST(waveModel, depthFollowsFromTheWaterLevelAndTheGround) {
    // Depth is the still water level minus ground.level: 0 - (-50) = 50. wave.depth, when given,
    // takes precedence over the ground (30).
    const depthCase cases[] = {
        {"", false, 1e6},  // ground.level defaults to -1e6 for the sea
        {"", true, 1e32},  // 1e32 + 1e6 rounds to 1e32
        {"ground.level = -50\n", false, 50.0},
        {"ground.level = -50\nwave.depth = 30\n", false, 30.0},
    };
    for (const depthCase& c : cases) {
        globals::reset();
        // The default-water-level case keeps the values left by reset; the others put the still
        // water level at 0.
        if (!c.defaultWaterLevel) setGlobals(3, 0.0);
        const auto wave = makeWave(c.text);
        EXPECT_EQ(typeid(*wave), typeid(waveModel)) << c.text;
        EXPECT_DOUBLE_EQ(wave->depth(), c.depth) << c.text;
        EXPECT_FALSE(wave->waveActive());
    }
}

TEST(waveModel, stillWaterGivesCurrentBelowAndWindAboveTheSurface) {
    setGlobals(3, 0.0);
    const auto wave = makeWave("wave.current.amplitude = [0.5 0.1 0]\nwave.wind.amplitude = [10 0 0]\n");
    EXPECT_TRUE(wave->currentActive());
    EXPECT_TRUE(wave->windActive());
    EXPECT_EQ(wave->current(), (std::vector<double>{0.5, 0.1, 0.0}));

    fluidState state(2);
    // Layout is component by component: x of both points, then y, then z. The z values -5 and 2
    // put the first point below the surface and the second above it.
    state.positions = {0, 0, 0, 0, -5, 2};  // x, y, z of a submerged and an emerged point
    wave->evaluate(0.0, state);
    // So the x velocities are 0.5 (current, first point) and 10 (wind, second point), the y
    // velocities 0.1 and 0, and both z velocities 0.
    EXPECT_EQ(state.velocity, (std::vector<double>{0.5, 10, 0.1, 0, 0, 0}));
    EXPECT_EQ(state.acceleration, std::vector<double>(6, 0.0));
    EXPECT_EQ(state.density, (std::vector<double>{1025.0, 1.25}));
    EXPECT_TRUE(state.hasVelocity);
    // Steady current and wind give no acceleration, so only hasVelocity is set.
    EXPECT_FALSE(state.hasAcceleration);

    const auto calm = makeWave("");
    EXPECT_FALSE(calm->currentActive());
    EXPECT_FALSE(calm->windActive());
    EXPECT_TRUE(calm->current().empty());
    fluidState still(2);
    still.positions = {0, 0, 0, 0, -5, 2};
    calm->evaluate(0.0, still);
    // With neither current nor wind, evaluate leaves hasVelocity false.
    EXPECT_FALSE(still.hasVelocity);
}

// Seventeen significant digits make the text parse back to the same double, which the nextafter
// case depends on.
std::string precise(double value) {
    std::ostringstream out;
    out << std::setprecision(17) << value;
    return out.str();
}

struct dispersionCase {
    std::string label;
    double k1, k2, depth;
    bool deep;
};

TEST(regularWave, dispersionRelationAndDeepWaterSwitch) {
    const double a = 2.0;
    // For k = 0.5 one wave length is 2pi / 0.5 = 4pi, about 12.566 m.
    const double exactlyOneWaveLength = 2.0 * pi / 0.5;
    const dispersionCase cases[] = {
        {"deep", 0.1, 0.0, 1000.0, true},
        {"finite", 0.1, 0.0, 50.0, false},
        {"oblique", 0.3, 0.4, 5.0, false},
        // Deep water starts strictly beyond one wave length.
        {"oneWaveLength", 0.5, 0.0, exactlyOneWaveLength, false},
        {"justBeyond", 0.5, 0.0, std::nextafter(exactlyOneWaveLength, 100.0), true},
    };
    setGlobals(3, 0.0);
    for (const dispersionCase& c : cases) {
        // The oblique case has |k| = hypot(0.3, 0.4) = 0.5, so its direction is (0.6, 0.8).
        const auto wave = makeWave("wave.type = regular\nwave.amplitude = 2\nwave.k = [" + precise(c.k1) + " " +
                                   precise(c.k2) + "]\nwave.depth = " + precise(c.depth) + "\n");
        const regularWave& w = asRegular(wave);
        const double kn = std::hypot(c.k1, c.k2);
        // Dispersion relation: for k = 0.1 at depth 1000, tanh(100) = 1, so omega = sqrt(0.981),
        // about 0.99045, the value checked in the next test.
        const double omega = std::sqrt(9.81 * kn * std::tanh(kn * c.depth));
        EXPECT_TRUE(w.waveActive()) << c.label;
        EXPECT_DOUBLE_EQ(w.waveNumber(), kn) << c.label;
        EXPECT_DOUBLE_EQ(w.direction()[0], c.k1 / kn) << c.label;
        EXPECT_DOUBLE_EQ(w.direction()[1], c.k2 / kn) << c.label;
        EXPECT_DOUBLE_EQ(w.omega(), omega) << c.label;
        EXPECT_DOUBLE_EQ(w.period(), 2 * pi / omega) << c.label;
        // In deep water the model stores depth 0, uses deepWater for both profiles, and drops the
        // sinh from the velocity amplitude.
        if (c.deep) {
            EXPECT_EQ(w.depth(), 0.0) << c.label;
            EXPECT_DOUBLE_EQ(w.velocityAmplitude(), omega * a) << c.label;
            EXPECT_EQ(w.verticalProfile(), &regularWave::deepWater) << c.label;
            EXPECT_EQ(w.horizontalProfile(), &regularWave::deepWater) << c.label;
        } else {
            EXPECT_DOUBLE_EQ(w.depth(), c.depth) << c.label;
            // At finite depth the amplitude is divided by sinh(k d); the vertical profile is sinh
            // and the horizontal one cosh.
            EXPECT_DOUBLE_EQ(w.velocityAmplitude(), omega * a / std::sinh(kn * c.depth)) << c.label;
            EXPECT_EQ(w.verticalProfile(), &regularWave::sinh) << c.label;
            EXPECT_EQ(w.horizontalProfile(), &regularWave::cosh) << c.label;
        }
    }
}

TEST(regularWave, knownDeepWaterValuesAndPhaseInDegrees) {
    setGlobals(3, 0.0);
    const auto wave = makeWave("wave.type = regular\nwave.amplitude = 1\nwave.k = [0.1 0]\nwave.depth = 1000\n"
                               "wave.phase = 90\n");
    const regularWave& w = asRegular(wave);
    EXPECT_NEAR(w.omega(), 0.99045, 1e-5);
    EXPECT_DOUBLE_EQ(w.phase(), pi / 2);
    // deepWater(1) = e: the deep-water profile is the exponential of its argument.
    EXPECT_DOUBLE_EQ(regularWave::deepWater(1.0), std::exp(1.0));

    // On the default depth of a case without ground or depth keys the wave is always deep.
    globals::reset();
    // After reset there are no ground or depth keys, so the depth is the default; the wave is deep
    // and its depth reads 0.
    const auto deflt = makeWave("wave.type = regular\nwave.amplitude = 1\nwave.k = [0.01 0]\n");
    EXPECT_EQ(deflt->depth(), 0.0);
    EXPECT_EQ(asRegular(deflt).verticalProfile(), &regularWave::deepWater);
}

// Velocity and acceleration of the water at (x, z) in two dimensions.
struct pointMotion {
    double u, w, du, dw, density;
};

// A single point in two dimensions, so positions hold x then z, and index 0 of each vector is
// horizontal and index 1 vertical.
pointMotion motionAt(const waveModel& wave, double t, double x, double z) {
    fluidState state(1);
    state.positions = {x, z};
    wave.evaluate(t, state);
    return {state.velocity[0], state.velocity[1], state.acceleration[0], state.acceleration[1], state.density[0]};
}

TEST(regularWave, kinematicsFollowTheSurfaceAndTheSeabed) {
    // Still water stands at z = 10 and the depth is 50, so the seabed is at z = -40.
    setGlobals(2, 10.0);
    const auto wave = makeWave("wave.type = regular\nwave.amplitude = 0.5\nwave.k = [0.1 0]\nwave.depth = 50\n"
                               "wave.phase = 30\nwave.wind.amplitude = [7 0]\n");
    // A time at which the wave phase at x is pi/4: the surface stands above the still water level.
    const double x = 12.0, h = 1e-5;
    // A phase of 30 degrees is pi/6. Solving 0.1 x + pi/6 - omega t = pi/4 for t makes the surface
    // stand at 0.5 cos(pi/4), about 0.354 m above still water.
    const double t = (0.1 * x + pi / 6 - pi / 4) / asRegular(wave).omega();
    const double xs[] = {x};
    auto eta = [&](double time) {
        double e = 0;
        wave->eta(time, 1, xs, nullptr, &e);
        return e;
    };
    EXPECT_NEAR(eta(t), 0.5 * std::cos(pi / 4), 1e-12);
    // Vertical water velocity at the still water level is the surface's rate of rise.
    const pointMotion surface = motionAt(*wave, t, x, 10.0);
    // A central difference with h = 1e-5 approximates the surface's rate of rise at the still
    // water level.
    EXPECT_NEAR(surface.w, (eta(t + h) - eta(t - h)) / (2 * h), 1e-6);
    EXPECT_EQ(surface.density, 1025.0);
    // No flow through the seabed.
    EXPECT_NEAR(motionAt(*wave, t, x, -40.0).w, 0.0, 1e-12);
    // Accelerations are the time derivatives of the velocities.
    for (double z : {-30.0, 5.0}) {
        // The points z = -30 and z = 5 both lie in water, since the surface stands at about 10.354
        // there.
        const pointMotion m = motionAt(*wave, t, x, z);
        const pointMotion before = motionAt(*wave, t - h, x, z), after = motionAt(*wave, t + h, x, z);
        EXPECT_NEAR(m.du, (after.u - before.u) / (2 * h), 1e-6) << z;
        EXPECT_NEAR(m.dw, (after.w - before.w) / (2 * h), 1e-6) << z;
    }
    // Above the crest there is only wind in air.
    const pointMotion air = motionAt(*wave, t, x, 10.6);
    EXPECT_EQ(air.u, 7.0);
    EXPECT_EQ(air.w, 0.0);
    EXPECT_EQ(air.density, 1.25);
}

TEST(regularWave, missingAmplitudeOrMalformedWaveNumberEndTheRun) {
    setGlobals(3, 0.0);
    // Without wave.amplitude, the reader's fatal message ends the child with exit code 1.
    const auto missing = test::runInChild([] { makeWave("wave.type = regular\nwave.k = [0.1 0]\n"); });
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(missing.output,
              "* * * FATAL ERROR * * * \n\tCannot find value of wave.amplitude in input file. \n\n"
              "* * * Terminating kelva simulation * * * \n\n\n");

    // Each pair is a wave.k line and the length reported: three components, no key at all (0), or
    // a scalar (1).
    const std::pair<std::string, int> malformed[] = {{"wave.k = [0.1 0 0]\n", 3}, {"", 0}, {"wave.k = 0.1\n", 1}};
    for (const auto& [line, found] : malformed) {
        // The init-capture is needed because a structured binding cannot be captured by a lambda
        // before C++20.
        const auto result =
            test::runInChild([&line = line] { makeWave("wave.type = regular\nwave.amplitude = 1\n" + line); });
        EXPECT_EQ(result.exitCode, 1) << line;
        EXPECT_EQ(result.output, "Expected vector of size 2 for input wave.k. Found length " + std::to_string(found) +
                                     "\n* * * * * * * * * * * A FATAL ERROR HAS OCCURED * * * * * * * * * * *\n\n\t"
                                     "\n\n\n* * * Terminating kelva simulation * * * \n\n\n")
            << line;
    }
}

TEST(waveFactory, unknownWaveTypeListsTheChoices) {
    setGlobals(3, 0.0);
    // Type names are case sensitive: Regular is rejected, and the message lists regular as the
    // only choice.
    const auto result = test::runInChild([] { makeWave("wave.type = Regular\nwave.amplitude = 1\n"); });
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.output, "FATAL ERROR: No wave model type named Regular\nChoices are: \n\tregular\n");
}

TEST(fluidState, sizedForTheGlobalDimensionWithWaterDensity) {
    setGlobals(2, 0.0);
    // Four points in two dimensions give 8 entries per vector, each point starting with water
    // density.
    const fluidState state(4);
    EXPECT_EQ(state.n, 4);
    EXPECT_EQ(state.positions, std::vector<double>(8, 0.0));
    EXPECT_EQ(state.velocity, std::vector<double>(8, 0.0));
    EXPECT_EQ(state.acceleration, std::vector<double>(8, 0.0));
    EXPECT_EQ(state.density, std::vector<double>(4, 1025.0));
    EXPECT_FALSE(state.hasVelocity);
    EXPECT_FALSE(state.hasAcceleration);

    setGlobals(3, 0.0);
    EXPECT_EQ(fluidState(3).velocity.size(), 9u);
    // A default fluidState holds no points and no storage.
    const fluidState empty;
    EXPECT_EQ(empty.n, 0);
    EXPECT_TRUE(empty.positions.empty());
    EXPECT_TRUE(empty.density.empty());
}

}  // namespace
}  // namespace kelva
