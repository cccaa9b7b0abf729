#include "frontend/kelvaPost.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "frontend/commandTable.h"
#include "support/commandCase.h"
#include "support/paramName.h"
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
    "\n\n\n"
    "Other commands: -xdmf, -range, -fatigue, -stats, -spectral, -check FILE, -campaign (kelvaPost.x --help describes "
    "them all).\n";

// The layout's lines stay word for word; the line after them names every
// other command of the table, so a new command cannot be left out of it.
TEST(program, usageNamesEveryCommand) {
    const auto result = runProgram({});
    for (const optionSpelling& c : commandTable::spellings())
        EXPECT_NE(result.output.find(c.name), std::string::npos) << c.name;
    EXPECT_EQ(result.output, usageText);
}

TEST(program, printsUsageWhenNothingIsAsked) {
    tempFolder folder("kelva_front");
    test::writeText(folder.file("setup.txt"), "print.format = ascii\n");
    const std::vector<std::vector<std::string>> calls = {
        {}, {folder.str()}, {folder.str(), "-times", "(0,1)"}, {folder.str() + "/missing"}, {folder.str(), "-dt", "-h"}};
    for (const auto& args : calls) {
        const auto result = runProgram(args);
        EXPECT_EQ(result.exitCode, 0) << args.size();
        EXPECT_EQ(result.output, usageText) << args.size();
    }
}

std::string unknownWarning(const std::string& option) {
    return "WARNING: Unknown option " + option + " is ignored (kelvaPost.x --help lists the options).\n";
}

// A typo must not pass for a call that asks for nothing: warned, and exit
// code 2 when no command ran. Values of value flags are no options, even
// when they start with a dash.
TEST(program, warnsAboutUnknownOptions) {
    const test::commandCase c{test::resultsFolder{}};
    const std::string folder = c.dir.str();
    auto result = runProgram({folder, "-vkt"});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.output, unknownWarning("-vkt") + usageText);

    result = runProgram({folder, "vtk", "-times", "(0)", "--vtk"});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.output, unknownWarning("vtk") + unknownWarning("--vtk") + usageText);

    // A command ran: the warning stays, the exit code is the command's.
    result = runProgram({folder, "-vtk", "-Vtk"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.output.rfind(unknownWarning("-Vtk") + "Printed 3 VTK files", 0), 0u) << result.output;

    result = runProgram({folder, "-p", "-var", "-1,4", "-timeList", "-c", "-dt", "-2", "-r"});
    EXPECT_EQ(result.exitCode, 1);  // no file named -c
    EXPECT_EQ(result.output.find("WARNING: Unknown"), std::string::npos) << result.output;
}

// A misspelt -strict would let a failing design end with exit code 0: with
// -check an unknown option, and -strict without -check, stop the run with
// exit code 2 before any command writes.
TEST(program, aGuessedOptionOfTheCheckStopsBeforeAnythingIsWritten) {
    const test::commandCase c{test::resultsFolder{}};
    const std::string folder = c.dir.str();
    const std::string design = c.file("design.txt");
    test::writeText(design, "line cable1 mbs 1\nuls 1 1\n");  // every line fails
    const std::string notMade = "The design check was not made, because of the unknown option above.\n";
    const std::string strictAlone = "-strict only applies to -check, which was not given; nothing was done.\n";
    const struct {
        std::vector<std::string> args;
        std::string output;
    } cases[] = {
        {{folder, "-vtk", "-check", design, "--strict"}, unknownWarning("--strict") + notMade},
        {{folder, "-check", design, "-Strict", "-range"}, unknownWarning("-Strict") + notMade},
        {{folder, "-vtk", "-range", "-strict"}, strictAlone},
        {{folder, "-strict"}, strictAlone},
    };
    for (const auto& k : cases) {
        const auto result = runProgram(k.args);
        EXPECT_EQ(result.exitCode, 2) << k.args[2];
        EXPECT_EQ(result.output, k.output);
        EXPECT_FALSE(std::filesystem::exists(c.file("VTK"))) << k.args[2];
        EXPECT_FALSE(std::filesystem::exists(c.file("processed"))) << k.args[2];
    }
    // Spelt right, the failing line ends the run with exit code 3.
    EXPECT_EQ(runProgram({folder, "-check", design, "-strict"}).exitCode, 3);
}

std::string helpOf(const std::vector<std::string>& args) {
    const auto result = runProgram(args);
    EXPECT_EQ(result.exitCode, 0);
    return result.output;
}

// Runs one line with the shell's own syntax check only.
bool shellAccepts(const std::string& line) {
    const auto result = test::runInChild([&line] {
        ::execl("/bin/sh", "sh", "-n", "-c", line.c_str(), static_cast<char*>(nullptr));
    });
    return result.exitCode == 0;
}

// --help names every command and option, and its example lines paste into a
// shell as they are (an unquoted list in parentheses would not).
TEST(program, helpListsEverythingWithExamplesThatPasteIntoAShell) {
    const std::string help = helpOf({"--help"});
    for (const std::string name : {"-vtk", "-print, -p", "-clean, -c", "-range, -r", "-times LIST", "-timeList FILE",
                                   "-dt STEP", "-var LIST", "--version", "--help, -h", "endPointValues", "sPlot"})
        EXPECT_NE(help.find(name), std::string::npos) << name;
    EXPECT_EQ(help.rfind("kelvaPost " KELVA_VERSION ": ", 0), 0u) << help;
    std::istringstream lines(help);
    int examples = 0;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("  kelvaPost.x ", 0) != 0) continue;
        ++examples;
        EXPECT_TRUE(shellAccepts(line)) << line;
    }
    EXPECT_GE(examples, 5);
    EXPECT_FALSE(shellAccepts("kelvaPost.x results -p -var (1,2,3)"));  // the check itself can fail
    // -h is the same, wherever it stands, and nothing else is done.
    tempFolder folder("kelva_help");
    EXPECT_EQ(helpOf({"-h"}), help);
    EXPECT_EQ(helpOf({folder.str(), "-vtk", "-h"}), help);
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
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
                      switchCase{"", {false, false, false, false, false, false, false, false}}),
    [](const ::testing::TestParamInfo<switchCase>& info) {
        return test::paramName(info.index, *info.param.text ? info.param.text : "empty");
    });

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
