// kelvaPost.x <resultFolder> -keywordFlag [moreOptions]: runs the requested
// commands on a results folder, always in the order of the command table
// (-vtk, -xdmf, -print, -clean, then the statistics in one walk); or, on a
// campaign file, -campaign with the statistics commands over every case.
// The options are read once, before anything is read or written, and every
// command runs inside one guard: an exception that escapes a command ends
// the run with a fatal message and exit code 1, never an abort.
// Ends with exit code 1 when the cleaning could not repair every file, and
// with 2 when an unknown option was given. A run that wrote into processed/,
// or merged a campaign, writes its record (run.json) last.
// kelvaPost.x --version prints the version, --help (or -h) the help, and
// nothing else is done.
#include <iostream>
#include <string>
#include <string_view>

#include "frontend/commandTable.h"
#include "frontend/kelvaPost.h"
#include "options/runOptions.h"
#include "record/runRecord.h"

namespace kelva {
namespace {

// A typo such as -vkt would otherwise pass as silently as no option at all.
void warnUnknownOptions(const runOptions& options) {
    for (const std::string& option : options.unknown)
        std::cout << "WARNING: Unknown option " << option << " is ignored (kelvaPost.x --help lists the options)."
                  << std::endl;
}

int dispatch(int argc, char** argv, std::string& doing) {
    const runOptions options = runOptions::parse(argc, argv, commandTable::spellings());
    if (options.help) {
        printHelp();
        return 0;
    }
    warnUnknownOptions(options);
    const int status = commandTable::run(options, doing);
    doing = "writing the record of the run";
    runRecord::finish(options, status);
    return status;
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
    kelva::runRecord::start(argc, argv);
    std::string doing = std::string("reading the options for ") + argv[1];
    try {
        return kelva::dispatch(argc, argv, doing);
    } catch (...) {
        kelva::reportEscapedError(doing);
    }
}
