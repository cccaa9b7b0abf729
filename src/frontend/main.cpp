// kelvaPost.x <resultFolder> -keywordFlag [moreOptions]: runs the requested
// commands on a results folder, always in the order -vtk, -print, -clean,
// -range, -fatigue.
// Ends with exit code 1 when the cleaning could not repair every file.
// kelvaPost.x --version prints the version and does nothing else.
#include <iostream>
#include <memory>
#include <optional>
#include <string_view>

#include "campaign/campaignCommand.h"
#include "frontend/fatigueOptions.h"
#include "frontend/kelvaPost.h"
#include "input/reader.h"

namespace kelva {
namespace {

bool hasFlag(const char* flag, int argc, char** argv) {
    int index = argc;
    return reader::findFlag(flag, argc, argv, index);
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
    // A campaign file is not a results folder; its cases are read by children of their own.
    if (kelva::campaignCommand::requested(argc, argv)) return kelva::campaignCommand::run(argc, argv);
    auto caseReader = std::make_unique<kelva::reader>(argv[1]);
    // Checked before any command runs, so a bad fatigue option leaves no file written.
    std::optional<kelva::fatigueOptions> fatigue;
    if (kelva::hasFlag("-fatigue", argc, argv) || kelva::hasFlag("-f", argc, argv))
        fatigue = kelva::fatigueOptions::read(argc, argv);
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
    if (fatigue) {
        kelva::printFatigue(argc, argv, *caseReader, *fatigue);
        done = true;
    }
    caseReader.reset();
    if (!done) kelva::printUsage();
    return status;
}
