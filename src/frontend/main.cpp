// kelvaPost.x <resultFolder> -keywordFlag [moreOptions]: runs the requested
// commands on a results folder, always in the order -vtk, -print, -clean,
// -range, -fatigue, with -xdmf right after -vtk; or, on a campaign file,
// -campaign with -range and/or -fatigue over every case.
// Ends with exit code 1 when the cleaning could not repair every file, or when
// an exception (such as running out of memory) escapes a command, and with 2
// when an unknown option kept every command from running.
// kelvaPost.x --version prints the version, --help (or -h) the help, and
// nothing else is done.
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "campaign/campaignCommand.h"
#include "frontend/commandLine.h"
#include "frontend/fatigueOptions.h"
#include "frontend/kelvaPost.h"
#include "input/reader.h"
#include "xdmf/xdmfExport.h"

namespace kelva {
namespace {

bool hasFlag(const char* flag, int argc, char** argv) {
    int index = argc;
    return reader::findFlag(flag, argc, argv, index);
}

bool hasCommand(const char* name, const char* alias, int argc, char** argv) {
    return hasFlag(name, argc, argv) || (*alias != '\0' && hasFlag(alias, argc, argv));
}

// A typo such as -vkt would otherwise pass as silently as no option at all.
bool warnUnknownOptions(int argc, char** argv) {
    const std::vector<std::string> unknown = unknownOptions(argc, argv);
    for (const std::string& option : unknown)
        std::cout << "WARNING: Unknown option " << option << " is ignored (kelvaPost.x --help lists the options)."
                  << std::endl;
    return !unknown.empty();
}

// Runs the requested commands in their fixed order; `doing` names the one
// running, for the report of an exception that escapes it.
int runCommands(int argc, char** argv, std::string& doing) {
    const bool unknownOption = warnUnknownOptions(argc, argv);
    // A folder that is not a results folder is named as such before its case is read.
    for (const commandOption& o : knownOptions())
        if (o.command && hasCommand(o.name, o.alias, argc, argv)) {
            requireResultsFolder(argv[1]);
            break;
        }
    auto caseReader = std::make_unique<reader>(argv[1]);
    // Checked before any command runs, so a bad fatigue option leaves no file written.
    std::optional<fatigueOptions> fatigue;
    if (hasCommand("-fatigue", "-f", argc, argv)) fatigue = fatigueOptions::read(argc, argv);
    bool done = false;
    int status = 0;
    const auto run = [&](const char* name, const char* alias, auto command) {
        if (!hasCommand(name, alias, argc, argv)) return;
        doing = std::string("running ") + name + " on " + argv[1];
        command();
        done = true;
    };
    run("-vtk", "", [&] { kelva2VTK(argc, argv, *caseReader); });
    run("-xdmf", "", [&] { kelva2XDMF(argc, argv, *caseReader); });
    run("-print", "-p", [&] { printNodal(argc, argv, *caseReader); });
    run("-clean", "-c", [&] {
        if (!cleanOutput(argc, argv, *caseReader)) status = 1;
    });
    run("-range", "-r", [&] { printRange(argc, argv, *caseReader); });
    run("-fatigue", "-f", [&] { printFatigue(argc, argv, *caseReader, *fatigue); });
    caseReader.reset();
    if (done) return status;
    printUsage();
    return unknownOption ? 2 : 0;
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
    // A campaign file is not a results folder; its cases are read by children of their own.
    if (kelva::campaignCommand::requested(argc, argv)) return kelva::campaignCommand::run(argc, argv);
    std::string doing = std::string("reading the case in ") + argv[1];
    try {
        return kelva::runCommands(argc, argv, doing);
    } catch (...) {
        kelva::reportEscapedError(doing);
    }
}
