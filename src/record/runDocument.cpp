/*
 * Builds the pieces of run.json as ordered JSON, so keys keep the order they are set in. Files are
 * described by path, size and, when read whole, a SHA-256 from fileDigest, each path made relative
 * to the record's base; values that cannot be worked out are written as null.
 */
#include "record/runDocument.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <optional>
#include <thread>

#include "options/runOptions.h"
#include "statistics/peakModel.h"
#include "record/fileDigest.h"
#include "statistics/tnCurve.h"

namespace kelva {

namespace {

namespace fs = std::filesystem;
using json = runDocument::json;

// A value given for every cable is listed under this name.
constexpr const char* everyCable = "all";

// The empty cable name means every cable and is listed as "all".
std::string cableKey(const std::string& cable) { return cable.empty() ? everyCable : cable; }

// Tells which of three ways chose the output times: a list flag with its times, a step dt when it
// is not negative, or every stored time.
json timesOf(const timeSelection& t) {
    json times;
    if (!t.listFlag.empty()) {
        times["by"] = t.listFlag;
        times["list"] = t.times;
    } else if (t.dt >= 0.0) {
        times["by"] = "-dt";
        times["dt"] = t.dt;
    } else {
        times["by"] = "every stored time";
    }
    return times;
}

json fatigueOf(const fatigueOptions& f) {
    json curves = json::object();
    // Without a curve given for every cable the standard one is listed under "all"; one given for
    // every cable takes that key through the loop.
    if (!f.curves().count("")) curves[everyCable] = tnCurve::standard().describe();
    for (const auto& [cable, curve] : f.curves()) curves[cableKey(cable)] = curve.describe();
    json diameters = json::object();
    for (const auto& [cable, d] : f.diameters()) diameters[cableKey(cable)] = d;
    json areas = json::object();
    for (const auto& [cable, a] : f.areas()) areas[cableKey(cable)] = a;
    return {{"tn", curves}, {"diameter_m", diameters}, {"area_m2", areas}, {"eq_frequency_Hz", f.eqFrequency()}};
}

// The value after an option in the arguments as given, or null.
json valueAfter(const std::vector<std::string>& arguments, const std::string& option) {
    // Looks only at the first occurrence: for {"-timeList", "t.txt"} it gives "t.txt", and for an
    // option that is last or absent it gives null.
    const auto at = std::find(arguments.begin(), arguments.end(), option);
    if (at == arguments.end() || at + 1 == arguments.end()) return nullptr;
    return *(at + 1);
}

bool isCampaign(const runOptions& o) { return o.asks("-campaign") || o.merge || o.caseIndex.has_value(); }

template <class T>
json orNull(const std::optional<T>& value) {
    return value ? json(*value) : json(nullptr);
}

fs::path absolute(const std::string& path) {
    std::error_code error;
    const fs::path p = fs::absolute(path, error);
    return (error ? fs::path(path) : p).lexically_normal();
}

json sized(const std::string& path, const std::string& base) {
    std::error_code error;
    // size is null when the file cannot be sized, for example when it is missing.
    const auto size = fs::file_size(path, error);
    return {{"path", runDocument::relative(path, base)}, {"size", error ? json(nullptr) : json(size)}};
}

}  // namespace

json runDocument::options(const runOptions& o) {
    json out;
    out["commands"] = o.commands;
    out["target"] = o.target;
    out["times"] = timesOf(o.times);
    out["var"] = orNull(o.variables);
    out["fatigue"] = fatigueOf(o.fatigue);
    out["duration_s"] = o.duration;
    out["check"] = o.asks("-check") ? json(o.valueOf("-check")) : json(nullptr);
    out["strict"] = o.strict;
    // Without -segment the walk chooses it by the number of output times (the tables' headers say which).
    out["segment"] = o.segment ? json(*o.segment) : json("default");
    out["fit"] = peakModel::name(o.extremes.fit.kind);
    out["threshold"] = o.extremes.fit.threshold;
    out["confidence"] = orNull(o.extremes.confidence);
    out["bootstrap"] = o.extremes.resamples;
    out["split_Hz"] = orNull(o.split);
    if (isCampaign(o)) {
        // hardware_concurrency() may return 0, so at least one core is assumed as the default job
        // count.
        const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
        out["jobs"] = o.jobs.value_or(cores);
        out["case"] = orNull(o.caseIndex);
        out["merge"] = o.merge;
        out["force"] = o.force;
    }
    // Taken from the arguments as given, not from the parsed options.
    out["time_list"] = valueAfter(o.arguments, "-timeList");
    out["unknown"] = o.unknown;
    return out;
}

json runDocument::input(const std::string& path, const std::string& role, const std::string& base) {
    json file = sized(path, base);
    file["role"] = role;
    const std::string digest = fileDigest::sha256Of(path);
    file["sha256"] = digest.empty() ? json(nullptr) : json(digest);
    return file;
}

json runDocument::folderInputs(const std::string& folder, const std::string& base) {
    json inputs = json::array();
    // setup.txt and time.dat are listed even when absent; their size and sha256 are then null.
    inputs.push_back(input(folder + "/setup.txt", "setup", base));
    inputs.push_back(input(folder + "/time.dat", "times", base));
    std::vector<fs::path> records;
    std::error_code error;
    // A folder that cannot be listed gives no record files. Hidden files, non-.dat files, time.dat
    // and anything that is not a regular file are left out.
    for (const fs::directory_entry& e : fs::directory_iterator(folder, error)) {
        const std::string name = e.path().filename().string();
        if (name.front() != '.' && e.path().extension() == ".dat" && name != "time.dat" && e.is_regular_file(error))
            records.push_back(e.path());
    }
    // Sorted by path so the record lists the files in the same order whatever order the directory
    // gives.
    std::sort(records.begin(), records.end());
    for (const fs::path& r : records) {
        json file = sized(r.string(), base);
        file["role"] = "record";
        // A modification time that cannot be read is written as null.
        const auto modified = fs::last_write_time(r, error);
        file["modified"] = error ? json(nullptr)
                                 : json(utcTime(std::chrono::file_clock::to_sys(modified)));
        inputs.push_back(file);
    }
    return inputs;
}

json runDocument::outputs(const std::vector<std::string>& paths, const std::string& base) {
    json files = json::array();
    for (const std::string& p : paths) {
        json file = sized(p, base);
        const std::string digest = fileDigest::sha256Of(p);
        file["sha256"] = digest.empty() ? json(nullptr) : json(digest);
        files.push_back(file);
    }
    return files;
}

json runDocument::checkRows(const std::vector<designCheck::row>& rows) {
    json out = json::array();
    for (const designCheck::row& r : rows)
        out.push_back({{"line", r.line},
                       {"limit_state", r.limitState},
                       {"group", r.group},
                       {"s_m", r.s},
                       {"utilisation", std::isnan(r.utilisation) ? json(nullptr) : json(r.utilisation)},
                       {"result", r.passes() ? "pass" : "fail"}});
    return out;
}

std::string runDocument::utcTime(std::chrono::system_clock::time_point time) {
    using namespace std::chrono;
    const auto millis = duration_cast<milliseconds>(time.time_since_epoch()).count();
    // Seconds are rounded down for times before the epoch: millis = -1 gives seconds -1 and a
    // millisecond field (-1 + 1000) % 1000 = 999, that is 1969-12-31T23:59:59.999Z; millis = 1500
    // gives 1 and 500.
    const std::time_t seconds = static_cast<std::time_t>(millis / 1000 - (millis % 1000 < 0 ? 1 : 0));
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[80];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>((millis % 1000 + 1000) % 1000));
    return text;
}

std::string runDocument::relative(const std::string& path, const std::string& base) {
    // Both sides are made absolute and normalised first, so relative("/r/processed/a.dat", "/r")
    // gives "processed/a.dat"; the result uses forward slashes.
    return absolute(path).lexically_relative(absolute(base)).generic_string();
}

}  // namespace kelva
