// Flux weights, slope limiter and adaptivity controls read with the case.
#include <gtest/gtest.h>

#include <memory>

#include "input/globals.h"
#include "input/reader.h"
#include "numerics/numLib.h"
#include "support/testSupport.h"
#include "system/barthJespersen.h"
#include "system/generalisedMinMod.h"
#include "system/numericalSettings.h"
#include "system/riemannSolver.h"
#include "system/sineLim.h"

namespace kelva {
namespace {

// dir is declared before r, so the folder exists when the reader opens setup.txt and is removed
// only after the reader is destroyed.
struct settingsCase {
    test::tempFolder dir{"kelva_settings"};
    std::unique_ptr<reader> r;
    explicit settingsCase(const std::string& text) {
        test::writeText(dir.file("setup.txt"), text);
        r = std::make_unique<reader>(dir.str());
    }
};

enum class limiterKind { base, minMod, barthJespersen, sine };

// A limiter that is none of the three named classes counts as base.
limiterKind kindOf(const limiter* l) {
    if (dynamic_cast<const generalisedMinMod*>(l)) return limiterKind::minMod;
    if (dynamic_cast<const barthJespersen*>(l)) return limiterKind::barthJespersen;
    if (dynamic_cast<const sineLim*>(l)) return limiterKind::sine;
    return limiterKind::base;
}

// The rows show that the word must match exactly: MinMod with a capital falls back to the inactive
// base limiter, while a short and a long word both reach each class. A nonzero
// slopeLimiter.strain, 1 or 2 here, turns limitStrain on, even for the base limiter.
TEST(slopeLimiterChoice, wordUnderTypeChoosesTheClass) {
    struct caseRow {
        std::string keys;
        limiterKind kind;
        bool active, limitStrain;
    };
    const caseRow rows[] = {
        {"", limiterKind::base, false, false},
        {"slopeLimiter.type = empty\nslopeLimiter.strain = 1\n", limiterKind::base, false, true},
        {"slopeLimiter.type = MinMod\n", limiterKind::base, false, false},
        {"slopeLimiter.type = minMod\n", limiterKind::minMod, true, false},
        {"slopeLimiter.type = generalisedMinMod\nslopeLimiter.strain = 0\n", limiterKind::minMod, true, false},
        {"slopeLimiter.type = bj\nslopeLimiter.strain = 2\n", limiterKind::barthJespersen, true, true},
        {"slopeLimiter.type = barthJespersen\n", limiterKind::barthJespersen, true, false},
        {"slopeLimiter.type = sin\n", limiterKind::sine, true, false},
        {"slopeLimiter.type = sineLim\n", limiterKind::sine, true, false},
    };
    for (const auto& row : rows) {
        settingsCase c(row.keys);
        const auto l = numericalSettings::limiterFactory(*c.r);
        EXPECT_EQ(kindOf(l.get()), row.kind) << row.keys;
        EXPECT_EQ(l->active(), row.active) << row.keys;
        EXPECT_EQ(l->limitStrain(), row.limitStrain) << row.keys;
    }
}

// Without keys, the minMod limiter takes M = 0 and theta = 1; given keys replace both values.
TEST(slopeLimiterChoice, minModConstants) {
    for (const auto& [keys, M, theta] : {std::tuple{std::string(""), 0.0, 1.0},
                                         std::tuple{std::string("slopeLimiter.M = 50\nslopeLimiter.theta = 1.5\n"), 50.0,
                                                    1.5}}) {
        settingsCase c("slopeLimiter.type = minMod\n" + keys);
        const auto l = numericalSettings::limiterFactory(*c.r);
        const auto& minMod = dynamic_cast<const generalisedMinMod&>(*l);
        EXPECT_EQ(minMod.M(), M);
        EXPECT_EQ(minMod.theta(), theta);
    }
}

// The refinement tolerances come back squared. The default gives 1e-8, which is 1e-4 squared.
// adaptivity.tol = 0.001 gives 1e-6 for both, and hRefineTol = 0.01 then overrides only the h
// tolerance, with 1e-4. The merge tolerances stay 0.01 unless mergeTol or pMergeTol sets them.
TEST(adaptivitySettings, tolerancesFallBackOnTheSharedKeys) {
    struct caseRow {
        std::string keys;
        double hRefineSq, pRefineSq, hMerge, pMerge;
    };
    const caseRow rows[] = {
        {"", 1e-8, 1e-8, 0.01, 0.01},
        {"adaptivity.tol = 0.001\n", 1e-6, 1e-6, 0.01, 0.01},
        {"adaptivity.tol = 0.001\nadaptivity.hRefineTol = 0.01\n", 1e-4, 1e-6, 0.01, 0.01},
        {"adaptivity.pRefineTol = 0.1\nadaptivity.mergeTol = 0.2\nadaptivity.pMergeTol = 0.3\n", 1e-8, 1e-2, 0.2, 0.3},
    };
    for (const auto& row : rows) {
        settingsCase c(row.keys);
        adaptiveControl control;
        control.initialise(*c.r);
        EXPECT_DOUBLE_EQ(control.hRefineTolSq(), row.hRefineSq) << row.keys;
        EXPECT_DOUBLE_EQ(control.pRefineTolSq(), row.pRefineSq) << row.keys;
        EXPECT_DOUBLE_EQ(control.hMergeTol(), row.hMerge) << row.keys;
        EXPECT_DOUBLE_EQ(control.pMergeTol(), row.pMerge) << row.keys;
    }
}

// Keys that are not given keep their defaults: pMaxLevel 12 and both level differences 1.
TEST(adaptivitySettings, levelsAndTheirDefaults) {
    settingsCase c("adaptivity.hMaxLevel = 3\nadaptivity.pMinLevel = 2\nadaptivity.minTension = 0.5\n"
                   "adaptivity.shocks = 0\n");
    adaptiveControl control;
    control.initialise(*c.r);
    EXPECT_EQ(control.hMaxLevel(), 3);
    EXPECT_EQ(control.pMaxLevel(), 12);
    EXPECT_EQ(control.pMinLevel(), 2);
    EXPECT_EQ(control.hDifference(), 1);
    EXPECT_EQ(control.pDifference(), 1);
    EXPECT_EQ(control.minTension(), 0.5);
    EXPECT_EQ(control.shocks(), 0);
}

// Before initialise there are no cables and no limiter. Afterwards the list's data pointer equals
// that of the caller's vector, so the settings refer to that storage rather than a copy, and the
// vector must outlive them.
TEST(numericalSettings, initialiseKeepsTheCablesAndReadsLimiterAndControl) {
    numericalSettings settings;
    EXPECT_EQ(settings.nCables(), 0);
    EXPECT_EQ(settings.slopeLimiter(), nullptr);
    settingsCase c("slopeLimiter.type = bj\nadaptivity.hMaxLevel = 2\n");
    std::vector<cable*> cables(3, nullptr);
    settings.initialise(*c.r, cables);
    EXPECT_EQ(settings.nCables(), 3);
    EXPECT_EQ(settings.cableList().data(), cables.data());
    EXPECT_EQ(kindOf(settings.slopeLimiter()), limiterKind::barthJespersen);
    EXPECT_EQ(settings.control().hMaxLevel(), 2);
}

// The count of variables is three per dimension: 9 in the default three dimensions and 6 in two.
// The default flux weights are 1, 0 and 1. globals::set makes the second case's dimension visible
// before init re-reads it, and the final reset keeps that two-dimensional setting from reaching
// later tests.
TEST(riemannSolver, fluxWeightsAndVariableCountFollowTheCase) {
    const numLib lib(2, 0, 2);
    settingsCase defaults("");
    globals::reset();
    riemannSolver solver(lib, *defaults.r);
    EXPECT_EQ(solver.nVars(), 9);
    EXPECT_EQ(solver.betaFactor1(), 1.0);
    EXPECT_EQ(solver.betaFactor2(), 0.0);
    EXPECT_EQ(solver.betaFactor3(), 1.0);

    settingsCase given("dimensionNumber = 2\nbetaFactor1 = 0.5\nbetaFactor2 = 0.25\nbetaFactor3 = 2\n");
    globals::set(*given.r);
    solver.init(*given.r);
    EXPECT_EQ(solver.nVars(), 6);
    EXPECT_EQ(solver.betaFactor1(), 0.5);
    EXPECT_EQ(solver.betaFactor2(), 0.25);
    EXPECT_EQ(solver.betaFactor3(), 2.0);
    globals::reset();
}

}  // namespace
}  // namespace kelva
