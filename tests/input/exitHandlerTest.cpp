// The process end shared by every fatal report, and the handler through which
// a harness (the fuzz targets) can outlive fatal reports.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "input/kelvaIO.h"
#include "input/printer.h"
#include "numerics/matrixOp.h"
#include "support/testSupport.h"

namespace kelva {
namespace {

// Thrown by throwEnded so that a fatal path leaves through the installed handler with its exit
// code, and the catch in the child can check that code.
struct ended {
    int code;
};

void throwEnded(int code) { throw ended{code}; }
void returnAtOnce(int) {}

struct fatalPath {
    const char* name;
    std::function<void()> call;
    int code;
};

// Each entry pairs one fatal path with the code it must hand to the exit handler; a semicolon
// right after = ends with 0, every other path here with 1.
const std::vector<fatalPath> fatalPaths = {
    {"fatalExit", [] { printer::fatalExit(); }, 1},
    {"fatalError", [] { printer::fatalError("x"); }, 1},
    {"fatalNotFound", [] { printer::fatalNotFound("key", "1"); }, 1},
    {"fatalCheckSize", [] { printer::fatalCheckSize(2, 3, "gravity"); }, 1},
    {"fatalMessage", [] { printer::fatalMessage("FATAL ERROR: x"); }, 1},
    {"keyWithSemicolon", [] {
         std::istringstream in("gravity =; 9.81\n");
         kelvaIO::findKey(in, "gravity");
     }, 0},
    {"keyCutOffAtEndOfFile", [] {
         std::istringstream in("gravity =");
         kelvaIO::findKey(in, "gravity");
     }, 1},
    {"singularMatrix", [] {
         std::vector<double> m = {1, 2, 2, 4};
         matrixOp::invert(m, 2);
     }, 1},
};

TEST(ExitHandler, EveryFatalReportReachesTheInstalledHandlerWithItsCode) {
    for (const auto& path : fatalPaths) {
        SCOPED_TRACE(path.name);
        const auto result = test::runInChild([&] {
            printer::setExitHandler(throwEnded);
            try {
                path.call();
            } catch (const ended& e) {
                // 42 marks that the handler was reached with the expected code and 43 that it was
                // reached with a wrong one; any other exit code fails the expectation below.
                std::exit(e.code == path.code ? 42 : 43);
            }
        });
        EXPECT_EQ(result.exitCode, 42);
    }
}

TEST(ExitHandler, AHandlerThatReturnsDoesNotKeepTheProcessAlive) {
    for (const auto& path : fatalPaths) {
        SCOPED_TRACE(path.name);
        const auto result = test::runInChild([&] {
            printer::setExitHandler(returnAtOnce);
            // returnAtOnce hands control straight back, so the matching exit code shows that each
            // fatal path still ends the process itself with its own code.
            path.call();
        });
        EXPECT_EQ(result.exitCode, path.code);
    }
}

}  // namespace
}  // namespace kelva
