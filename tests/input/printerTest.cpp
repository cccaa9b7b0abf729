/*
 * Tests the fatal reports and the tab-separated writers of printer. Each fatal report runs in a
 * child process, so its exit code and all printed text can be compared exactly, built from the
 * shared closing line and error frame. A size check with matching sizes prints nothing, and the
 * child then finishes normally with 0.
 */
#include "input/printer.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "support/testSupport.h"

namespace kelva {
namespace {

const std::string closing = "* * * Terminating kelva simulation * * * \n\n\n";
const std::string errorFrame = "* * * * * * * * * * * A FATAL ERROR HAS OCCURED * * * * * * * * * * *\n\n\t";

struct fatalCase {
    const char* name;
    std::function<void()> call;
    std::string output;
    int exitCode;
};

class fatalFrameTest : public ::testing::TestWithParam<fatalCase> {};

TEST_P(fatalFrameTest, printsItsFrameAndEnds) {
    const auto result = test::runInChild(GetParam().call);
    EXPECT_EQ(result.exitCode, GetParam().exitCode);
    EXPECT_EQ(result.output, GetParam().output);
}

// fatalNotFound adds the example line only when an example value is given, and fatalMessage prints
// its text alone, without frame or closing.
INSTANTIATE_TEST_SUITE_P(
    frames, fatalFrameTest,
    ::testing::Values(
        fatalCase{"exit", [] { printer::fatalExit(); }, closing, 1},
        fatalCase{"error", [] { printer::fatalError("Bad value of x."); }, errorFrame + "Bad value of x.\n\n\n" + closing,
                  1},
        fatalCase{"notFoundNoExample", [] { printer::fatalNotFound("cable1.length", ""); },
                  "* * * FATAL ERROR * * * \n\tCannot find value of cable1.length in input file. \n\n" + closing, 1},
        fatalCase{"notFoundWithExample", [] { printer::fatalNotFound("cable1.length", "50"); },
                  "* * * FATAL ERROR * * * \n\tCannot find value of cable1.length in input file. \n\n"
                  "Expected input of format : \n\tcable1.length = 50\n\n\n" +
                      closing,
                  1},
        fatalCase{"checkSizeUnequal", [] { printer::fatalCheckSize(2, 3, "gravity"); },
                  "Expected vector of size 3 for input gravity. Found length 2\n" + errorFrame + "\n\n\n" + closing, 1},
        fatalCase{"checkSizeEqual", [] { printer::fatalCheckSize(3, 3, "gravity"); }, "", 0},
        fatalCase{"message", [] { printer::fatalMessage("FATAL ERROR: plain text"); }, "FATAL ERROR: plain text\n",
                  1}),
    [](const auto& info) { return std::string(info.param.name); });

// The time comes first, then the first n values times the scale. With n = 3 and scale 2, the
// values 1, 2.5 and 1.23456789 give 2, 5 and 2.46914 at six significant digits; n = 0 prints the
// time alone.
TEST(printLine, timeThenScaledValues) {
    const double values[] = {1.0, 2.5, 1.23456789};
    std::ostringstream none, scaled;
    printer::printLine(none, 0, 1.5, 2.0, values);
    printer::printLine(scaled, 3, 0.5, 2.0, values);
    EXPECT_EQ(none.str(), "1.5\n");
    EXPECT_EQ(scaled.str(), "0.5\t2\t5\t2.46914\n");
}

// Every value is preceded by a tab and every row ends with a newline. The pointer and vector
// overloads read the same row-major data, and zero rows print nothing.
TEST(printMatrix, rowAfterRowEachValueAfterATab) {
    const std::vector<double> values = {1, 2, 3, 4, 5, 6};
    std::ostringstream fromPointer, fromList, empty;
    printer::printMatrix(fromPointer, 2, 3, values.data());
    printer::printMatrix(fromList, 3, 2, values);
    printer::printMatrix(empty, 0, 3, values.data());
    EXPECT_EQ(fromPointer.str(), "\t1\t2\t3\n\t4\t5\t6\n");
    EXPECT_EQ(fromList.str(), "\t1\t2\n\t3\t4\n\t5\t6\n");
    EXPECT_EQ(empty.str(), "");
}

}  // namespace
}  // namespace kelva
