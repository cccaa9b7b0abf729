/*
 * Decides whether a folder is a results folder and ends the run when it is not. problem checks the
 * argument, then whether the path exists and is a folder, then setup.txt and time.dat in that
 * order, and returns the first reason it finds. require turns a non-empty reason into reportNot's
 * fatal message. Anything present under either name that is not a regular file is handed to
 * storedFile::require, which ends the run naming that file.
 */
#include "results/resultsFolder.h"

#include <filesystem>
#include <utility>

#include "input/printer.h"
#include "results/storedFile.h"

namespace kelva {

namespace {

namespace fs = std::filesystem;

// Why the named file of a results folder cannot serve, or "" when it can.
std::string missingFile(const std::string& folder, const std::string& name, const std::string& role) {
    const std::string path = folder + "/" + name;
    std::error_code ignored;
    // symlink_status counts a dangling link as present, so it ends the run through storedFile
    // ("the file is missing") rather than getting the "holds no" answer.
    if (fs::exists(fs::symlink_status(path, ignored))) storedFile::require(path);
    // Errors are ignored, so a path that cannot be checked reads as having no such file.
    if (!fs::is_regular_file(path, ignored)) return "it holds no " + name + " (" + role + ").";
    return "";
}

}  // namespace

std::string resultsFolder::problem(const std::string& folder) {
    if (folder.empty()) return "the first argument is empty (an unset variable?).";
    std::error_code error;
    const fs::file_status status = fs::status(folder, error);
    if (!fs::exists(status)) return "it does not exist.";
    if (!fs::is_directory(status)) return "it is not a folder.";
    for (const auto& [name, role] : {std::pair<std::string, std::string>{"setup.txt", "the stored case"},
                                     std::pair<std::string, std::string>{"time.dat", "the stored times"}}) {
        std::string why = missingFile(folder, name, role);
        if (!why.empty()) return why;
    }
    return "";
}

void resultsFolder::require(const std::string& folder) {
    const std::string why = problem(folder);
    if (!why.empty()) reportNot(folder, why);
}

void resultsFolder::reportNot(const std::string& folder, const std::string& why) {
    printer::fatalMessage("FATAL ERROR: \"" + folder + "\" is not a results folder: " + why + " Exiting kelvaPost.x");
}

}  // namespace kelva
