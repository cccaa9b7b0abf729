// T-N curves: the named curves, pairs given by the user, and the texts that are neither.
#include <gtest/gtest.h>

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
                                   "(nan,3)", "(inf,3)", "(1e12,5)x", "(1e12,five)"})
        EXPECT_FALSE(tnCurve::parse(text).has_value()) << text;
}

}  // namespace
}  // namespace kelva
