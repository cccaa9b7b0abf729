// The documented random numbers of the bootstrap: the first word of the
// stream of cable 0, point 0 and its mapping, the seeds, and the range.
#include "statistics/bootstrapStream.h"

#include <gtest/gtest.h>

#include <random>

namespace kelva {
namespace {

TEST(bootstrapStream, firstValueOfCableZeroPointZero) {
    std::mt19937_64 raw(bootstrapStream::seedOf(0, 0));
    EXPECT_EQ(raw(), 17629894186805280011ull);
    bootstrapStream stream(bootstrapStream::seedOf(0, 0));
    EXPECT_EQ(stream.next(), 0.95571847890119244);
}

TEST(bootstrapStream, seedsFollowCableAndPoint) {
    EXPECT_EQ(bootstrapStream::seedOf(0, 0), 20261214u);
    EXPECT_EQ(bootstrapStream::seedOf(2, 5), 20261214u + 2u * 1000003u + 5u);
    EXPECT_NE(bootstrapStream(bootstrapStream::seedOf(0, 1)).next(), bootstrapStream(bootstrapStream::seedOf(0, 0)).next());
}

TEST(bootstrapStream, valuesStayStrictlyInsideTheUnitInterval) {
    bootstrapStream stream(1);
    for (int i = 0; i < 100000; ++i) {
        const double v = stream.next();
        ASSERT_GT(v, 0.0);
        ASSERT_LT(v, 1.0);
    }
}

}  // namespace
}  // namespace kelva
