// Inputs found by fuzzing the result-file helpers.
#include <gtest/gtest.h>

#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "input/reader.h"

namespace kelva {
namespace {

// Damaged mesh files whose counts add up beyond the range of int: the totals
// stay at the end of the range they left instead of wrapping around to a
// plausible size.
TEST(ReadMeshSizeRegression, CountsBeyondTheRangeOfIntSaturate) {
    constexpr int most = std::numeric_limits<int>::max();
    constexpr int least = std::numeric_limits<int>::min();
    struct meshCase {
        std::string file;
        int n;
        int elements;
        int modes;
    };
    const std::vector<meshCase> cases = {
        {"0 2000000000 2000000000 100 4 0 0\n0 2000000000 2000000000\n", 3, most, most},
        {"0 2000000000 5 100\n", 2, most, 10},  // a single line standing for two records
        {"0 -2000000000 -2000000000\n0 -2000000000 -2000000000\n", 2, least, least},
        {"0 2000000000 1\n0 -2000000000 1\n0 5 1\n", 3, 5, 3},  // back in range at the end
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        std::istringstream mesh(c.file);
        int modes = 0;
        EXPECT_EQ(reader::readMeshSize(mesh, c.n, modes), c.elements);
        EXPECT_EQ(modes, c.modes);
    }
}

}  // namespace
}  // namespace kelva
