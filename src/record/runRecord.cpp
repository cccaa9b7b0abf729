/*
 * Gathers what a run leaves behind into run.json. start() fixes the start time and command line
 * and begins catching console warnings; commands add the design check's rows and any campaign
 * merge through the note calls; finish() then decides where the record belongs, collects inputs,
 * the writer's outputs and the warnings, and writes it. All of this lives in one process-wide
 * state reached through state().
 */
#include "record/runRecord.h"

#include <chrono>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>

#include "options/runOptions.h"
#include "output/outputFile.h"
#include "output/writtenFiles.h"
#include "record/buildInfo.h"
#include "record/consoleWarnings.h"
#include "record/runDocument.h"

namespace kelva {

namespace {

namespace fs = std::filesystem;
using json = runDocument::json;

struct campaignNote {
    std::string outputFolder;
    std::vector<std::string> caseFolders;
};

struct runState {
    std::chrono::system_clock::time_point started = std::chrono::system_clock::now();
    std::vector<std::string> commandLine;
    std::unique_ptr<consoleWarnings> warnings;
    std::optional<std::vector<designCheck::row>> check;
    std::optional<campaignNote> campaign;
};

runState& state() {
    static runState s;
    return s;
}

// A path lies under folder when its relative path is neither empty nor "." and does not begin with
// "..": "processed/a.dat" counts, "../a.dat" and the folder itself do not.
bool isUnder(const std::string& path, const std::string& folder) {
    const std::string relative = runDocument::relative(path, folder);
    return !relative.empty() && relative != "." && relative.rfind("..", 0) != 0;
}

bool wroteInto(const std::string& folder) {
    for (const std::string& w : writtenFiles::all())
        if (isUnder(w, folder)) return true;
    return false;
}

// The folder run.json goes in and the folder its paths are relative to; none
// for a run that wrote into no processed/ nor merged a campaign.
struct place {
    std::string folder;
    std::string base;
};

std::optional<place> placeOf(const runOptions& options) {
    // A noted campaign merge puts the record in its output folder, with paths relative to it.
    if (state().campaign) return place{state().campaign->outputFolder, state().campaign->outputFolder};
    // Other campaign runs, those without a noted merge, get no record.
    if (options.asks("-campaign") || options.merge || options.caseIndex) return std::nullopt;
    const std::string processed = options.target + "/processed";
    if (!wroteInto(processed)) return std::nullopt;
    // The record lies in processed/ but its paths are relative to the results folder, as in
    // "processed/ends.dat".
    return place{processed, options.target};
}

json inputsOf(const runOptions& options, const std::string& base) {
    json inputs = json::array();
    const auto add = [&](const json& more) {
        for (const json& file : more) inputs.push_back(file);
    };
    if (state().campaign) {
        inputs.push_back(runDocument::input(options.target, "campaign", base));
        for (const std::string& folder : state().campaign->caseFolders) add(runDocument::folderInputs(folder, base));
    } else {
        add(runDocument::folderInputs(options.target, base));
    }
    if (options.asks("-check")) inputs.push_back(runDocument::input(options.valueOf("-check"), "design", base));
    // The time list's file is found the same way options() reports it: the value after -timeList.
    const json timeList = runDocument::options(options)["time_list"];
    if (timeList.is_string()) inputs.push_back(runDocument::input(timeList.get<std::string>(), "time list", base));
    return inputs;
}

}  // namespace

void runRecord::start(int argc, char** argv) {
    runState& s = state();
    s.started = std::chrono::system_clock::now();
    s.commandLine.assign(argv, argv + argc);
    // Warnings are caught from std::cout only, from this call on.
    s.warnings = std::make_unique<consoleWarnings>(std::cout);
}

void runRecord::noteCheck(const std::vector<designCheck::row>& rows) { state().check = rows; }

void runRecord::noteCampaign(const std::string& outputFolder, const std::vector<std::string>& caseFolders) {
    state().campaign = campaignNote{outputFolder, caseFolders};
}

// Empty before start().
std::vector<std::string> runRecord::warnings() {
    return state().warnings ? state().warnings->lines() : std::vector<std::string>{};
}

std::string runRecord::finish(const runOptions& options, int exitCode) {
    const std::optional<place> where = placeOf(options);
    // Nothing is written, and "" returned, when placeOf finds no place for the record.
    if (!where) return "";
    const runState& s = state();
    json record;
    record["program"] = "kelvaPost";
    record["version"] = buildInfo::version();
    record["commit"] = buildInfo::commit();
    record["command_line"] = s.commandLine;
    record["started"] = runDocument::utcTime(s.started);
    record["base"] = fs::absolute(where->base).lexically_normal().string();
    record["options"] = runDocument::options(options);
    record["inputs"] = inputsOf(options, where->base);
    // The outputs are taken before run.json itself is written, so the record does not list itself.
    record["outputs"] = runDocument::outputs(writtenFiles::all(), where->base);
    record["warnings"] = warnings();
    // check is null when no design check was noted in this run.
    record["check"] = s.check ? runDocument::checkRows(*s.check) : json(nullptr);
    record["exit_code"] = exitCode;
    record["ended"] = runDocument::utcTime(std::chrono::system_clock::now());
    const std::string path = where->folder + "/run.json";
    // A name that is not UTF-8 (a folder's bytes) is written with U+FFFD, so the file stays JSON.
    outputFile::writeText(path, record.dump(2, ' ', false, json::error_handler_t::replace) + "\n");
    return path;
}

}  // namespace kelva
