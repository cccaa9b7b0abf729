// kelvaPost.x --version names the program and its version and reads nothing.
#include <gtest/gtest.h>

#include "support/testSupport.h"

namespace kelva {
namespace {

TEST(version, printsTheVersionAndExitsCleanly) {
    test::tempFolder empty("kelva_version");  // no results folder anywhere near
    const test::runResult result = test::runProgram({"--version"}, empty.str());
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.output, std::string("kelvaPost ") + KELVA_VERSION + "\n");
    EXPECT_TRUE(std::filesystem::is_empty(empty.path()));
}

}  // namespace
}  // namespace kelva
