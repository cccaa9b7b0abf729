// The parts of run.json, each made from what the run was given, read or
// wrote. Paths are written relative to the record's base folder (the
// results folder, or the campaign's output folder), so that
// `cd <base> && sha256sum <path>` checks an output against its record.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "design/designCheck.h"

namespace kelva {

class runOptions;

class runDocument {
public:
    using json = nlohmann::ordered_json;

    // Every option as the commands read it, defaults included.
    static json options(const runOptions& options);
    // A file read whole: its path, role, size and SHA-256.
    static json input(const std::string& path, const std::string& role, const std::string& base);
    // A results folder's setup.txt and time.dat as inputs, then every record
    // file (the other .dat files beside them) with its size and modification
    // time: hashing gigabytes of records would cost more than the run.
    static json folderInputs(const std::string& folder, const std::string& base);
    // Each output's path, size and SHA-256 as it is now.
    static json outputs(const std::vector<std::string>& paths, const std::string& base);
    // Each row's line, limit state, group, utilisation (null when it could
    // not be worked out) and result.
    static json checkRows(const std::vector<designCheck::row>& rows);

    // UTC, ISO 8601, to the millisecond: 2024-05-01T12:34:56.789Z.
    static std::string utcTime(std::chrono::system_clock::time_point time);
    // path relative to base ("../x" when outside it).
    static std::string relative(const std::string& path, const std::string& base);
};

}  // namespace kelva
