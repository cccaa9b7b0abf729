// T-N curves: the named curves, pairs and mean-load curves given by the
// user, the mean-load factor, and the texts that are none of these.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "statistics/tnCurve.h"

namespace kelva {
namespace {

TEST(tnCurve, readsNamesAndPairs) {
    struct good {
        std::string text;
        std::string name;
        double aD;
        double m;
    };
    const std::vector<good> cases = {
        {"chain-studless", "chain-studless", 6.0e10, 3.0}, {"chain-studlink", "chain-studlink", 1.2e11, 3.0},
        {"wire-stranded", "wire-stranded", 3.4e14, 4.0},   {"wire-spiral", "wire-spiral", 1.7e17, 4.8},
        {"(1e12,5)", "(1e+12,5)", 1e12, 5.0},              {" ( 2.5e9 ; 3.5 ) ", "(2.5e+09,3.5)", 2.5e9, 3.5},
        {"7e10,3", "(7e+10,3)", 7e10, 3.0},
    };
    for (const good& c : cases) {
        const std::optional<tnCurve> curve = tnCurve::parse(c.text);
        ASSERT_TRUE(curve.has_value()) << c.text;
        EXPECT_EQ(curve->name(), c.name);
        EXPECT_EQ(curve->aD(), c.aD) << c.text;
        EXPECT_EQ(curve->m(), c.m) << c.text;
    }
    EXPECT_EQ(tnCurve::standard().name(), "chain-studless");
    EXPECT_EQ(tnCurve::standard().describe(), "chain-studless (aD 6e+10, m 3)");
}

TEST(tnCurve, rejectsWhatIsNeitherANameNorAPairOfPositiveNumbers) {
    for (const std::string text : {"", "chain", "Chain-Studless", "(1e12)", "(1e12,5,2)", "(0,3)", "(1e12,-5)",
                                   "(nan,3)", "(inf,3)", "(1e12,5)x", "(1e12,five)", "meanload(6e10,3,-0.05)",
                                   "meanload(6e10,3,-0.05,1e7,1)", "meanload(6e10,3,-0.05,0)", "meanload(6e10,3,nan,1e7)",
                                   "meanload(6e10,3,inf,1e7)", "meanload(0,3,-0.05,1e7)", "meanload(6e10,3,-0.05,1e7",
                                   "Meanload(6e10,3,-0.05,1e7)", "meanload 6e10,3,-0.05,1e7", "meanload(6e10,3,b,1e7)"})
        EXPECT_FALSE(tnCurve::parse(text).has_value()) << text;
}

// aD(T) = aD 10^(b (100 T / MBS - 20)): aD itself at 20 % of the MBS, ten
// times aD where b (100 T / MBS - 20) = 1, and 1 for every mean on a plain curve.
TEST(tnCurve, meanLoadCurvesScaleAdWithTheMean) {
    const std::optional<tnCurve> curve = tnCurve::parse("meanload( 6e10 ; 3 ; -0.0519 ; 7.4e6 )");
    ASSERT_TRUE(curve.has_value());
    EXPECT_EQ(curve->name(), "meanload(6e+10,3,-0.0519,7.4e+06)");
    EXPECT_EQ(curve->aD(), 6e10);
    EXPECT_EQ(curve->m(), 3.0);
    EXPECT_EQ(curve->meanLoad().b, -0.0519);
    EXPECT_EQ(curve->meanLoad().mbs, 7.4e6);
    EXPECT_EQ(curve->describe(),
              "meanload(6e+10,3,-0.0519,7.4e+06) (aD 6e+10 at a mean of 20 % MBS, m 3, b -0.0519 per % MBS, MBS "
              "7.4e+06 N)");
    const tnCurve::meanLoadTerm& term = curve->meanLoad();
    EXPECT_NEAR(term.factor(0.2 * 7.4e6), 1.0, 1e-12);
    EXPECT_NEAR(term.factor(0.3 * 7.4e6), std::pow(10.0, -0.519), 1e-12);
    EXPECT_NEAR(term.factor(0.0), std::pow(10.0, 20 * 0.0519), 1e-9);
    // b = 0 leaves aD as it is, whatever the mean.
    EXPECT_EQ(tnCurve::parse("meanload(6e10,3,0,7.4e6)")->meanLoad().factor(5e6), 1.0);
    for (const char* plain : {"chain-studless", "(1e12,5)"}) {
        EXPECT_FALSE(tnCurve::parse(plain)->meanLoad().present()) << plain;
        EXPECT_EQ(tnCurve::parse(plain)->meanLoad().factor(5e6), 1.0) << plain;
    }
}

}  // namespace
}  // namespace kelva
