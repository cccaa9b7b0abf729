/*
 * Tests findFlagValue on built command lines. argumentList turns a list of strings into the argc
 * and argv the function takes. One test checks the value after a flag and that a missing flag
 * leaves the output alone. The other runs a flag with nothing after it in a child process and
 * expects exit code 1 with a message.
 */
#include "frontend/commandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/testSupport.h"

namespace kelva {
namespace {

class argumentList {
public:
    // The char pointers point into the strings of m_args, so m_args must not be resized or
    // reassigned once they are taken.
    explicit argumentList(std::vector<std::string> args) : m_args(std::move(args)) {
        for (auto& a : m_args) m_argv.push_back(a.data());
    }
    int argc() const { return static_cast<int>(m_args.size()); }
    char** argv() { return m_argv.data(); }

private:
    std::vector<std::string> m_args;
    std::vector<char*> m_argv;
};

TEST(findFlagValue, givesTheNextArgumentOrReportsAbsence) {
    argumentList line({"kelvaPost.x", "results", "-p", "-var", "(1,4)", "-dt", "0.5"});
    std::string value = "untouched";
    // A flag that is absent returns false and does not write to value.
    EXPECT_FALSE(findFlagValue("-times", line.argc(), line.argv(), value));
    EXPECT_EQ(value, "untouched");
    EXPECT_TRUE(findFlagValue("-var", line.argc(), line.argv(), value));
    EXPECT_EQ(value, "(1,4)");
    EXPECT_TRUE(findFlagValue("-dt", line.argc(), line.argv(), value));
    EXPECT_EQ(value, "0.5");
}

TEST(findFlagValue, flagGivenLastEndsTheRunNamingIt) {
    for (const std::string flag : {"-times", "-timeList", "-dt", "-var"}) {
        // The call ends the process, so it runs in a child whose exit code and output are
        // captured.
        const auto result = test::runInChild([&flag] {
            argumentList line({"kelvaPost.x", "results", "-p", flag});
            std::string value;
            findFlagValue(flag, line.argc(), line.argv(), value);
        });
        EXPECT_EQ(result.exitCode, 1) << flag;
        EXPECT_EQ(result.output, "FATAL ERROR: The flag " + flag + " expects a value after it.\n") << flag;
    }
}

}  // namespace
}  // namespace kelva
