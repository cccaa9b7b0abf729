// kelvaPost.x <resultFolder> -keywordFlag [moreOptions]: runs the requested
// commands on a results folder, always in the order -vtk, -print, -clean,
// -range.
// Ends with exit code 1 when the cleaning could not repair every file, and
// with 2 when an unknown option kept every command from running.
// kelvaPost.x --version prints the version, --help (or -h) the help, and
// nothing else is done.
#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/commandLine.h"
#include "frontend/kelvaPost.h"
#include "input/reader.h"

namespace kelva {
namespace {

bool hasFlag(const char* flag, int argc, char** argv) {
    int index = argc;
    return reader::findFlag(flag, argc, argv, index);
}

// A typo such as -vkt would otherwise pass as silently as no option at all.
bool warnUnknownOptions(int argc, char** argv) {
    const std::vector<std::string> unknown = unknownOptions(argc, argv);
    for (const std::string& option : unknown)
        std::cout << "WARNING: Unknown option " << option << " is ignored (kelvaPost.x --help lists the options)."
                  << std::endl;
    return !unknown.empty();
}

}  // namespace
}  // namespace kelva

int main(int argc, char** argv) {
    if (argc < 2) {
        kelva::printUsage();
        return 0;
    }
    if (std::string_view(argv[1]) == "--version") {
        std::cout << "kelvaPost " << KELVA_VERSION << std::endl;
        return 0;
    }
    if (kelva::helpAsked(argc, argv)) {
        kelva::printHelp();
        return 0;
    }
    const bool unknownOption = kelva::warnUnknownOptions(argc, argv);
    auto caseReader = std::make_unique<kelva::reader>(argv[1]);
    bool done = false;
    int status = 0;
    if (kelva::hasFlag("-vtk", argc, argv)) {
        kelva::kelva2VTK(argc, argv, *caseReader);
        done = true;
    }
    if (kelva::hasFlag("-print", argc, argv) || kelva::hasFlag("-p", argc, argv)) {
        kelva::printNodal(argc, argv, *caseReader);
        done = true;
    }
    if (kelva::hasFlag("-clean", argc, argv) || kelva::hasFlag("-c", argc, argv)) {
        if (!kelva::cleanOutput(argc, argv, *caseReader)) status = 1;
        done = true;
    }
    if (kelva::hasFlag("-range", argc, argv) || kelva::hasFlag("-r", argc, argv)) {
        kelva::printRange(argc, argv, *caseReader);
        done = true;
    }
    caseReader.reset();
    if (done) return status;
    kelva::printUsage();
    return unknownOption ? 2 : 0;
}
