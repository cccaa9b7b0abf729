/*
 * Checks how argumentList splits a command line against a table of known spellings, formed from a
 * small command list plus runOptions' shaping options. The line helper keeps argument strings
 * alive and hands their pointers over as argv. A value option takes the next argument as its value
 * even when it starts with a dash, and flags not in the table are collected as unknown. Help is
 * found anywhere except where it is consumed as a value, and requireValues ends the process when a
 * value option is last.
 */
#include "options/argumentList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "options/runOptions.h"
#include "support/testSupport.h"

namespace kelva {
namespace {

// -print can also be written -p and takes no value, while -check takes a value labelled FILE.
const std::vector<optionSpelling> commands = {{"-print", "-p", "", ""}, {"-check", "", "FILE", ""}};

class line {
public:
    // m_argv points into the strings of m_args, which are never resized afterwards, so the
    // pointers stay valid for the object's life.
    explicit line(std::vector<std::string> args) : m_args(std::move(args)) {
        for (auto& a : m_args) m_argv.push_back(a.data());
    }
    argumentList arguments() {
        std::vector<optionSpelling> known = commands;
        // The known spellings are the commands above followed by every shaping option of
        // runOptions.
        known.insert(known.end(), runOptions::shaping().begin(), runOptions::shaping().end());
        return argumentList(static_cast<int>(m_argv.size()), m_argv.data(), known);
    }

private:
    std::vector<std::string> m_args;
    std::vector<char*> m_argv;
};

TEST(argumentList, takesTheArgumentAfterAValueOptionAsItsValueEvenWithADash) {
    line l({"kelvaPost.x", "results", "-p", "-var", "(1,4)", "-dt", "-vtk", "-tn", "a=1", "-tn", "b=2", "-vkt",
            "-check", "design.txt"});
    const argumentList args = l.arguments();
    EXPECT_EQ(args.target(), "results");
    EXPECT_TRUE(args.has("-print")) << "given by its alias";
    EXPECT_FALSE(args.has("-times"));
    EXPECT_EQ(args.value("-var"), "(1,4)");
    // -dt takes "-vtk" as its value, so -vtk is not read as a flag of its own.
    EXPECT_EQ(args.value("-dt"), "-vtk");
    EXPECT_EQ(args.values("-tn"), (std::vector<std::string>{"a=1", "b=2"}));
    EXPECT_EQ(args.value("-check"), "design.txt");
    // Only -vkt is unknown, because every other dash argument is either known or consumed as a
    // value.
    EXPECT_EQ(args.unknown(), (std::vector<std::string>{"-vkt"}));
    EXPECT_FALSE(args.helpAsked());
}

TEST(argumentList, findsTheHelpAnywhereButAsAValue) {
    EXPECT_TRUE(line({"kelvaPost.x", "--help"}).arguments().helpAsked());
    EXPECT_TRUE(line({"kelvaPost.x", "results", "-p", "-h"}).arguments().helpAsked());
    // Here -h is consumed as the value of -var, so no help is asked for.
    EXPECT_FALSE(line({"kelvaPost.x", "results", "-var", "-h"}).arguments().helpAsked());
}

TEST(argumentList, aValueOptionGivenLastEndsTheRunNamingIt) {
    for (const std::string flag : {"-times", "-timeList", "-dt", "-var", "-j", "-check"}) {
        const auto result = test::runInChild([&flag] {
            line l({"kelvaPost.x", "results", "-p", flag});
            // The flag is last and has no value after it, so requireValues ends the child process
            // with exit code 1.
            l.arguments().requireValues();
        });
        EXPECT_EQ(result.exitCode, 1) << flag;
        EXPECT_EQ(result.output, "FATAL ERROR: The flag " + flag + " expects a value after it.\n") << flag;
    }
}

}  // namespace
}  // namespace kelva
