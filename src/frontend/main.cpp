// kelvaPost.x <resultFolder> -keywordFlag [moreOptions]: runs the requested
// commands on a results folder, always in the order -vtk, -xdmf, -print,
// -clean, -range.
// Ends with exit code 1 when the cleaning could not repair every file.
// kelvaPost.x --version prints the version and does nothing else.
#include <iostream>
#include <memory>
#include <string_view>

#include "frontend/kelvaPost.h"
#include "input/reader.h"
#include "xdmf/xdmfExport.h"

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
    auto caseReader = std::make_unique<kelva::reader>(argv[1]);
    bool done = false;
    int status = 0;
    if (kelva::hasFlag("-vtk", argc, argv)) {
        kelva::kelva2VTK(argc, argv, *caseReader);
        done = true;
    }
    if (kelva::hasFlag("-xdmf", argc, argv)) {
        kelva::kelva2XDMF(argc, argv, *caseReader);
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
    if (!done) kelva::printUsage();
    return status;
}
