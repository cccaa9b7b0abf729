// A first argument that is no results folder (empty, missing, a file, a
// folder without the stored case or without stored times) stops every
// command before it creates anything, with one message naming the folder and
// what is missing.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "support/commandCase.h"

namespace kelva {
namespace {

using namespace test;

// Every file and folder below root with its size, to see that nothing was created or changed.
std::map<std::string, std::uintmax_t> snapshot(const std::filesystem::path& root) {
    std::map<std::string, std::uintmax_t> entries;
    for (const auto& e : std::filesystem::recursive_directory_iterator(root))
        entries[e.path().string()] = e.is_regular_file() ? e.file_size() : 0;
    return entries;
}

struct folderCase {
    const char* name;
    // Damages the written results folder and returns the first argument to give.
    std::function<std::string(const commandCase&)> firstArgument;
    std::string why;  // the end of the message
};

struct checkCase {
    folderCase folder;
    std::string command;
};

class resultsFolderCheckTest : public ::testing::TestWithParam<checkCase> {};

TEST_P(resultsFolderCheckTest, stopsFirstNamingTheFolderAndWhatIsMissing) {
    const checkCase& k = GetParam();
    tempFolder work("kelva_cwd");  // where an empty first argument would lead relative paths
    const commandCase c{resultsFolder{}};
    const std::string folder = k.folder.firstArgument(c);
    const auto before = snapshot(c.dir.path());
    const runResult result = runProgram({folder, k.command}, work.str());
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.output, "FATAL ERROR: \"" + folder + "\" is not a results folder: " + k.folder.why +
                                 " Exiting kelvaPost.x\n");
    EXPECT_EQ(snapshot(c.dir.path()), before);
    EXPECT_TRUE(std::filesystem::is_empty(work.path()));
}

const std::vector<folderCase> folderCases = {
    {"emptyArgument", [](const commandCase&) { return std::string(); },
     "the first argument is empty (an unset variable?)."},
    {"missing", [](const commandCase& c) { return c.file("missing"); }, "it does not exist."},
    {"aFile", [](const commandCase& c) { return c.file("setup.txt"); }, "it is not a folder."},
    {"noCase",
     [](const commandCase& c) {
         std::filesystem::remove(c.file("setup.txt"));
         return c.dir.str();
     },
     "it holds no setup.txt (the stored case)."},
    {"noTimeFile",
     [](const commandCase& c) {
         std::filesystem::remove(c.file("time.dat"));
         return c.dir.str();
     },
     "it holds no time.dat (the stored times)."},
    // A time.dat that is a folder, a FIFO or a device is named as such: see the table of notRegularFiles.
    {"noStoredTime",
     [](const commandCase& c) {
         writeText(c.file("time.dat"), " \n\n");
         return c.dir.str();
     },
     "its time.dat holds no time."},
};

std::vector<checkCase> allCases() {
    std::vector<checkCase> cases;
    for (const folderCase& f : folderCases)
        for (const std::string command : {"-vtk", "-print", "-clean", "-range"}) cases.push_back({f, command});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(everyCommand, resultsFolderCheckTest, ::testing::ValuesIn(allCases()),
                         [](const ::testing::TestParamInfo<checkCase>& info) {
                             return std::string(info.param.folder.name) + "_" + info.param.command.substr(1);
                         });

// Several commands in one call: the first stops the run, once.
TEST(resultsFolderCheck, severalCommandsGiveOneMessage) {
    tempFolder dir("kelva_nocase");
    const runResult result = runProgram({dir.str(), "-vtk", "-p", "-c", "-r"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.output, "FATAL ERROR: \"" + dir.str() +
                                 "\" is not a results folder: it holds no setup.txt (the stored case). Exiting "
                                 "kelvaPost.x\n");
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

}  // namespace
}  // namespace kelva
