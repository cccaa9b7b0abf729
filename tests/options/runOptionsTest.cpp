// The options of one call read into values: a value option given twice and
// an empty value after a command that reads a file are refused naming the
// option, before anything is read.
#include "options/runOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/testSupport.h"

namespace kelva {
namespace {

const std::vector<optionSpelling> commands = {{"-stats", "", "", ""}, {"-check", "", "FILE", ""}};

runOptions parsed(std::vector<std::string> args) {
    args.insert(args.begin(), {"kelvaPost.x", "results"});
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    return runOptions::parse(static_cast<int>(argv.size()), argv.data(), commands);
}

// Whichever value was meant, the run would guess: the first was taken and
// the later ones never even checked.
TEST(runOptions, aValueOptionGivenTwiceIsRefusedNamingIt) {
    const std::vector<std::vector<std::string>> calls = {
        {"-duration", "600", "-duration", "10800"},  {"-duration", "600", "-duration", "abc"},
        {"-segment", "64", "-segment", "17"},        {"-split", "0.05", "-stats", "-split", "-1"},
        {"-check", "good.txt", "-check", "bad.txt"}, {"-eqFrequency", "1", "-eqFrequency", "nan"},
        {"-j", "2", "-case", "1", "-j", "3"},
    };
    for (const std::vector<std::string>& call : calls) {
        const auto r = test::runInChild([&] { parsed(call); });
        EXPECT_EQ(r.exitCode, 1) << call[0];
        EXPECT_EQ(r.output, "FATAL ERROR: The flag " + call[0] + " is given more than once; give it once.\n");
    }
    // Options that take a value per cable may be given once per cable.
    const runOptions o = parsed({"-diameter", "a=0.1", "-diameter", "b=0.2", "-tn", "a=chain-studless", "-tn",
                                 "b=wire-spiral", "-area", "c=1e-3", "-area", "d=1e-3", "-duration", "600"});
    EXPECT_EQ(o.duration, 600.0);
    // The layout's time options keep their first value, as scripts written for them expect.
    EXPECT_EQ(parsed({"-dt", "0.5", "-dt", "2"}).times.dt, 0.5);
}

// An empty argument (a shell variable left unset) names no design file.
TEST(runOptions, anEmptyFileAfterACommandIsRefusedNamingIt) {
    const auto r = test::runInChild([] { parsed({"-check", ""}); });
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.output, "FATAL ERROR: The flag -check expects a FILE after it; found: an empty argument ('')\n");
    EXPECT_EQ(parsed({"-check", "design.txt"}).valueOf("-check"), "design.txt");
}

}  // namespace
}  // namespace kelva
