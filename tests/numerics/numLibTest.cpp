// The basis set by order.
#include <gtest/gtest.h>

#include "numerics/numLib.h"

namespace kelva {
namespace {

TEST(numLibSet, holdsOneBasisPerOrderWithTheAddedPoints) {
    // Order 12, type 0 and 2 added points give 13 bases P = 0..12, each with Q = P + 2.
    const numLib lib(12, 0, 2);
    EXPECT_EQ(lib.pMax(), 12);
    EXPECT_EQ(lib.type(), 0);
    EXPECT_EQ(lib.qPointsAdded(), 2);
    ASSERT_EQ(lib.size(), 13);
    for (int P = 0; P <= 12; ++P) {
        EXPECT_EQ(lib[P].P, P);
        EXPECT_EQ(lib[P].Q, P + 2);
        // get and operator[] return the same stored basis rather than a copy.
        EXPECT_EQ(&lib.get(P), &lib[P]);
    }
}

TEST(numLibSet, orderZeroIsLegendreInABoundaryInteriorSet) {
    // With type 1, order 0 still gets type 0, and each order gets Q = P + 1.
    const numLib lib(3, 1, 1);
    ASSERT_EQ(lib.size(), 4);
    EXPECT_EQ(lib[0].type, 0);
    EXPECT_EQ(lib[0].Q, 1);
    for (int P = 1; P <= 3; ++P) {
        EXPECT_EQ(lib[P].type, 1);
        EXPECT_EQ(lib[P].Q, P + 1);
    }
}

TEST(numLibSet, edgeSizes) {
    const numLib single(0, 0, 3);
    ASSERT_EQ(single.size(), 1);
    EXPECT_EQ(single[0].Q, 3);
    // A highest order of -1 leaves the set empty.
    const numLib none(-1, 0, 2);
    EXPECT_EQ(none.size(), 0);

    // A copy is independent of the set it was taken from.
    numLib rebuilt(2, 0, 2);
    const numLib copy = rebuilt;
    // init rebuilds the set as orders 0..4 with Q = P + 3 (so 7 for order 4), while the copy keeps
    // its 3 bases with Q = 2 + 2.
    rebuilt.init(4, 1, 3);
    EXPECT_EQ(rebuilt.size(), 5);
    EXPECT_EQ(rebuilt[4].Q, 7);
    ASSERT_EQ(copy.size(), 3);
    EXPECT_EQ(copy[2].Q, 4);
    EXPECT_EQ(copy[2].type, 0);
}

}  // namespace
}  // namespace kelva
