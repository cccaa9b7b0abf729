// The Gumbel fit of the seeds' maxima against hand-computed figures.
#include "statistics/gumbelFit.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kelva {
namespace {

TEST(gumbelFitTest, momentsOfTheSeedsMaxima) {
    // Hand-computed: mean 13, s = sqrt(13/2) = 3.605551, beta = s sqrt(6) / pi = 2.811237,
    // MPM = 13 - 0.5772156649 beta = 11.377310.
    const gumbelFit fit = gumbelFit::ofMaxima({10.0, 17.0, 12.0});
    EXPECT_EQ(fit.seeds, 3);
    EXPECT_NEAR(fit.meanMax, 13.0, 1e-12);
    EXPECT_NEAR(fit.stdMax, 3.605551275463989, 1e-12);
    EXPECT_NEAR(fit.beta, 2.811236796163273, 1e-12);
    EXPECT_NEAR(fit.mpm, 11.37731008351127, 1e-12);
    EXPECT_EQ(fit.largest, 17.0);
    const gumbelFit single = gumbelFit::ofMaxima({4.0});
    EXPECT_TRUE(std::isnan(single.mpm));
    EXPECT_EQ(single.largest, 4.0);
}

}  // namespace
}  // namespace kelva
