#include "frontend/kelvaPost.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/testSupport.h"

namespace kelva {
namespace {

using test::runProgram;
using test::tempFolder;

const std::string usageText =
    "No keyword flag specified. Expected -vtk, -print, or -clean . Nothing to be done.\n"
    "Usage: kelvaPost.x <resultFolder> -keywordFlag [moreOptions] \n"
    "Example of VTK output in present directory: \n\t kelvaPost.x . -vtk -times '(0,0.1,0.2,0.3,0.4,0.5)'\n\n\n"
    "Example of print nodal output in 'results' directory for a given time list: \n\t kelvaPost.x results -p -var "
    "(1,2,3,4,5,6,7) -timeList aTimeListFile.txt\n\n\n"
    "Example of cleaning <results> directory (after crash) to make work with loadRun.m: \n\t kelvaPost.x results -c "
    "\n\n\n";

TEST(program, printsUsageWhenNothingIsAsked) {
    tempFolder folder("kelva_front");
    test::writeText(folder.file("setup.txt"), "print.format = ascii\n");
    const std::vector<std::vector<std::string>> calls = {
        {}, {folder.str()}, {folder.str(), "-times", "(0,1)"}, {folder.str() + "/missing"}, {folder.str(), "-Vtk"}};
    for (const auto& args : calls) {
        const auto result = runProgram(args);
        EXPECT_EQ(result.exitCode, 0) << args.size();
        EXPECT_EQ(result.output, usageText) << args.size();
    }
}

struct switchCase {
    const char* text;
    std::vector<bool> switches;
};

class printSwitchTest : public ::testing::TestWithParam<switchCase> {};

TEST_P(printSwitchTest, parsesVarList) { EXPECT_EQ(getPrintSwitches(GetParam().text), GetParam().switches); }

INSTANTIATE_TEST_SUITE_P(
    lists, printSwitchTest,
    ::testing::Values(switchCase{"(1,4,7)", {true, false, false, true, false, false, true, true}},
                      switchCase{"3", {false, false, true, false, false, false, false, true}},
                      switchCase{"1 2 3 4 5 6 7", {true, true, true, true, true, true, true, true}},
                      switchCase{"'2, 2'", {false, true, false, false, false, false, false, true}},
                      switchCase{"9", {false, false, false, false, false, false, false, false}},
                      switchCase{"(0,8)", {false, false, false, false, false, false, false, false}},
                      switchCase{"(-1,8,5)", {false, false, false, false, true, false, false, true}},
                      switchCase{"1.5,2", {true, false, false, false, false, false, false, true}},
                      switchCase{"(x,1)", {false, false, false, false, false, false, false, false}},
                      switchCase{"", {false, false, false, false, false, false, false, false}}));

TEST(printNodalHelp, listsTheNumberedVariables) {
    const auto result = test::runInChild([] { printNodalHelp(); });
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.output,
              "Ex for selective printing: \n\t kelvaPost.x <resultsFolder> -p -var '1,4,7' \n"
              "\t -var flag expects a following list of integers in [0,7] : \n"
              "\t1 for tension\n\t2 for strain\n\t3 for strainRate\n\t4 for position\n\t5 for velocity\n"
              "\t6 for tangent\n\t7 for endPointValues\n");
}

}  // namespace
}  // namespace kelva
