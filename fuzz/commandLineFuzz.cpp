// Arbitrary argument lists for the command line: the flag search, the output
// times of -times, -timeList and -dt, the choice of output mode and the -var
// switches. Input: the content of the time-list file list.txt, a separator
// "#--\n", then one argument per line.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "commands/timeKeeper.h"
#include "frontend/kelvaPost.h"
#include "options/argumentList.h"
#include "options/listText.h"
#include "options/runOptions.h"
#include "fuzzSupport.h"
#include "input/reader.h"

namespace kelva::fuzz {
namespace {

constexpr std::size_t maxArguments = 32;

const std::vector<std::string> flags = {"-vtk", "-print", "-p",  "-clean", "-c",
                                        "-times", "-timeList", "-dt", "-var"};

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size() && lines.size() < maxArguments) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

void checkFindFlag(const std::string& flag, int argc, char** argv) {
    int index = argc;
    const bool found = reader::findFlag(flag, argc, argv, index);
    const auto first = std::find(argv, argv + argc, flag);
    if (!found) {
        require(index == argc && first == argv + argc, "findFlag missed " + flag + " or moved the index");
        return;
    }
    require(index >= 0 && index < argc && argv + index == first, "findFlag gave a wrong index for " + flag);
}

// Given as an option after the target, not as another option's value.
bool present(const std::string& flag, int argc, char** argv) {
    return argumentList(argc, argv, runOptions::shaping()).has(flag);
}

void checkOutputTimes(int argc, char** argv, reader& r) {
    timeKeeper keeper;
    try {
        const std::vector<double> times = keeper.getOutputTimes(argc, argv, r);
        require(times == keeper.outputTimes, "getOutputTimes returned another list than it kept");
        const bool listed = present("-times", argc, argv) || present("-timeList", argc, argv);
        require(!listed || !times.empty(), "a time flag gave no time and the run went on");
        require(listed || times.empty(), "times were found without a time flag");
        require(present("-dt", argc, argv) || keeper.dt == -1.0, "dt changed without -dt");
    } catch (const processEnd& end) {
        require(end.code == 1, "the command line ended the run with exit code " + std::to_string(end.code));
        return;
    }
    keeper.chooseOutputMode();
    const bool firstListedTimeValid = !keeper.outputTimes.empty() && keeper.outputTimes.front() >= 0.0;
    const int expected = firstListedTimeValid ? 1 : (keeper.dt > 0.0 ? 2 : 0);
    require(keeper.outputMode == expected, "wrong output mode");
}

void checkSwitches(const std::string& text) {
    const std::vector<bool> switches = getPrintSwitches(text);
    require(switches.size() == 8, "getPrintSwitches did not give 8 switches");
    const bool any = std::find(switches.begin(), switches.begin() + 7, true) != switches.begin() + 7;
    require(switches[7] == any, "the s-plot switch does not follow the other switches");
    // Every number takes at least one character of the text.
    require(parseList<double>(text).size() <= text.size(), "parseList gave more numbers than characters");
}

}  // namespace
}  // namespace kelva::fuzz

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    kelva::fuzz::surviveFatalReports();
    // Time-list files are named relative to the working directory.
    std::filesystem::current_path(kelva::fuzz::freshFolder(kelva::fuzz::scratchFolder() + "/cwd"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kelva::fuzz;
    const std::vector<std::string> parts = inputSections(data, size, 2);
    std::vector<std::string> arguments = {"kelvaPost.x"};
    for (std::string& a : splitLines(parts[1])) {
        // Only the scratch folder may be read: no paths into the rest of the system.
        if (a.find('/') != std::string::npos) return 0;
        arguments.push_back(std::move(a));
    }
    writeFile("list.txt", parts[0]);

    std::vector<char*> argv;
    for (std::string& a : arguments) argv.push_back(a.data());
    argv.push_back(nullptr);
    const int argc = static_cast<int>(arguments.size());

    static kelva::reader caseReader(scratchFolder() + "/noCase");
    for (const std::string& flag : flags) checkFindFlag(flag, argc, argv.data());
    for (const std::string& a : arguments) {
        checkFindFlag(a, argc, argv.data());
        checkSwitches(a);
    }
    checkOutputTimes(argc, argv.data(), caseReader);
    return 0;
}
