#include "commands/campaignCommand.h"

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "campaign/campaignFile.h"
#include "campaign/campaignMerge.h"
#include "campaign/campaignReport.h"
#include "campaign/campaignTables.h"
#include "campaign/caseFingerprint.h"
#include "campaign/caseProgress.h"
#include "campaign/caseScheduler.h"
#include "commands/campaignCheck.h"
#include "commands/caseRunner.h"
#include "commands/checkCommand.h"
#include "commands/walkPipeline.h"
#include "input/printer.h"
#include "options/runOptions.h"
#include "output/outputFile.h"
#include "record/runRecord.h"

namespace kelva {

namespace {

namespace fs = std::filesystem;

// The options every case is computed with: the arguments after the
// campaign file, less those that only steer the campaign itself. The design
// check judges the merged figures, so the cases compute the statistics it
// needs instead, and a change to the design file leaves them up to date.
std::vector<std::string> caseOptions(const runOptions& options) {
    std::vector<std::string> kept;
    const std::vector<std::string>& a = options.arguments;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] == "-campaign" || a[i] == "-merge" || a[i] == "-force" || a[i] == "-strict") continue;
        if (a[i] == "-check" && !options.asks("-stats")) kept.push_back("-stats");
        if (a[i] == "-j" || a[i] == "-case" || a[i] == "-check") {
            ++i;
            continue;
        }
        kept.push_back(a[i]);
    }
    return kept;
}

// The design of -check, read and checked against the campaign's groups
// before any case runs; nothing without -check.
std::optional<designFile> designOf(const runOptions& options, const campaignFile& file) {
    if (!options.asks("-check")) return std::nullopt;
    designFile design = checkCommand::designOf(options);
    design.requireGroups(file.groups());
    design.requireStates(file.groups());
    return design;
}

// Files of an earlier merge that this one did not write (a group or cable no
// longer in the file, fatigue tables after a -range run) would pass for its own.
void warnOfLeftovers(const std::string& folder, const std::vector<std::string>& written) {
    std::vector<std::string> names;
    for (const std::string& w : written) names.push_back(fs::path(w).filename().string());
    std::vector<std::string> left;
    std::error_code error;
    for (const fs::directory_entry& e : fs::directory_iterator(folder, error)) {
        const std::string name = e.path().filename().string();
        // run.json, the record of the run, is written after the merge.
        if (name.front() == '.' || name == "run.json" || !e.is_regular_file(error)) continue;
        if (std::find(names.begin(), names.end(), name) == names.end()) left.push_back(name);
    }
    std::sort(left.begin(), left.end());
    for (const std::string& name : left)
        std::cout << "WARNING: " << folder << "/" << name
                  << " is left from an earlier merge; this merge did not write it." << std::endl;
}

// The seeds' durations and the target duration the report's maxima are of.
campaignReport::durations spansOf(const std::vector<casePartial>& partials, double target) {
    campaignReport::durations d{partials.front().duration(), partials.front().duration(), target};
    for (const casePartial& p : partials) {
        d.shortestSeed = std::min(d.shortestSeed, p.duration());
        d.longestSeed = std::max(d.longestSeed, p.duration());
    }
    return d;
}

class campaignRun {
public:
    campaignRun(const runOptions& options, const std::vector<consumerMaker>& statistics)
        : m_run(options), m_statistics(statistics), m_file(campaignFile::read(options.target)),
          m_design(designOf(options, m_file)), m_options(caseOptions(options)) {
        for (const std::string& o : m_options) m_optionText += " " + o;
        m_optionText += caseFingerprint::namedFiles(m_options);
        // Every case is fitted alike; the fit is named even when it is the default.
        std::ostringstream fit;
        fit << "\nfit " << peakModel::name(options.extremes.fit.kind) << " threshold " << options.extremes.fit.threshold;
        m_optionText += fit.str();
    }

    int computeCase(int k, bool force) const {
        const campaignCase& c = m_file.cases()[k];
        const std::string fingerprint = caseFingerprint::of(c, m_optionText);
        if (!force && isUpToDate(k, fingerprint)) {
            std::cout << "Case " << k << " (" << c.name << ") is up to date." << std::endl;
            return 0;
        }
        fs::create_directories(m_file.caseFolder(k));
        casePartial partial = caseRunner::compute(c, m_run, m_statistics, m_file.caseFolder(k));
        partial.fingerprint = fingerprint;
        partial.write(partialPath(k));
        std::cout << "Case " << k << " (" << c.name << "): partial results in " << partialPath(k) << std::endl;
        return 0;
    }

    int runAll(int jobs, bool force) const {
        std::vector<int> stale;
        for (int k = 0; k < caseCount(); ++k)
            if (force || !isUpToDate(k, caseFingerprint::of(m_file.cases()[k], m_optionText))) stale.push_back(k);
        std::cout << "Campaign " << m_file.path() << ": " << caseCount() << " cases, "
                  << caseCount() - static_cast<int>(stale.size()) << " up to date, " << stale.size()
                  << " to run, " << jobs << " at once." << std::endl;
        for (const int k : stale) fs::create_directories(m_file.caseFolder(k));
        caseScheduler scheduler([&](int k) { return childArguments(k); },
                                [&](int k) { return m_file.caseFolder(k) + "/log.txt"; });
        caseProgress progress(static_cast<int>(stale.size()), jobs);
        scheduler.onFinished([&](int k, int exitCode, double seconds) {
            std::cout << progress.finished(m_file.cases()[k].name, exitCode, seconds) << std::endl;
        });
        const std::vector<caseScheduler::outcome> failed = scheduler.run(stale, jobs);
        if (!failed.empty()) {
            for (const caseScheduler::outcome& f : failed)
                std::cout << "Case " << f.caseIndex << " (" << m_file.cases()[f.caseIndex].name
                          << ") failed with exit code " << f.exitCode << "; its messages are in "
                          << m_file.caseFolder(f.caseIndex) << "/log.txt" << std::endl;
            printer::fatalMessage("FATAL ERROR: " + std::to_string(failed.size()) +
                                  " cases failed, so the campaign was not merged. Exiting kelvaPost.x");
        }
        return merge();
    }

    int merge() const {
        const auto started = std::chrono::steady_clock::now();
        std::vector<casePartial> partials;
        std::string missing;
        for (int k = 0; k < caseCount(); ++k) {
            std::optional<casePartial> p = casePartial::read(partialPath(k));
            const campaignCase& c = m_file.cases()[k];
            if (p && p->fingerprint == caseFingerprint::of(c, m_optionText)) {
                partials.push_back(std::move(*p));
                continue;
            }
            missing += "\n  case " + std::to_string(k) + " (" + c.name + ", line " + std::to_string(c.line) + "): " +
                       (p ? "out of date (its results folder or the options changed)" : "missing");
        }
        if (!missing.empty())
            printer::fatalMessage("FATAL ERROR: The campaign cannot be merged; partial results are not ready for:" +
                                  missing + "\nRun them with -campaign (or -case K). Exiting kelvaPost.x");
        const campaignMerge merged(m_file, partials, m_run.extremes.confidence, m_run.extremes.resamples);
        std::vector<std::string> cableNames;
        for (const campaignMerge::cableFigures& c : merged.cables()) cableNames.push_back(c.name);
        m_file.checkGroupNames(cableNames);
        if (m_design) m_design->requireCables(cableNames);
        const std::optional<designCheck> check =
            m_design ? std::optional(campaignCheck::of(*m_design, m_run.duration, m_run.asks("-fatigue"), m_file,
                                                            partials, merged))
                     : std::nullopt;
        const std::string folder = m_file.outputFolder();
        // Every output is complete before any is put in place: a merge that
        // fails half-way leaves the previous outputs whole.
        outputFile::batch outputs;
        campaignTables(m_file, merged).writeAll(folder);
        if (check) outputFile::writeText(folder + "/check.dat", check->table("the campaign " + m_file.path()));
        campaignReport(m_file, merged, check ? check->html() : "", spansOf(partials, m_run.duration)).writeAll(folder);
        warnOfLeftovers(folder, outputs.commitAll());
        if (check) runRecord::noteCheck(check->rows());
        std::vector<std::string> caseFolders;
        for (const campaignCase& c : m_file.cases()) caseFolders.push_back(c.folder);
        runRecord::noteCampaign(folder, caseFolders);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        std::cout << "Merged " << caseCount() << " cases in " << caseProgress::duration(seconds) << " into " << folder
                  << std::endl;
        if (!check) return 0;
        std::cout << check->console() << std::flush;
        return check->exitStatus(m_run.strict);
    }

    int caseCount() const { return static_cast<int>(m_file.cases().size()); }
    const campaignFile& file() const { return m_file; }

private:
    std::string partialPath(int k) const { return m_file.caseFolder(k) + "/partial.txt"; }

    bool isUpToDate(int k, const std::string& fingerprint) const {
        const std::optional<casePartial> p = casePartial::read(partialPath(k));
        return p && p->fingerprint == fingerprint;
    }

    std::vector<std::string> childArguments(int k) const {
        std::vector<std::string> args = {m_run.target, "-campaign", "-case", std::to_string(k), "-force"};
        args.insert(args.end(), m_options.begin(), m_options.end());
        return args;
    }

    const runOptions& m_run;
    std::vector<consumerMaker> m_statistics;
    campaignFile m_file;
    std::optional<designFile> m_design;
    std::vector<std::string> m_options;
    std::string m_optionText;
};

}  // namespace

int campaignCommand::run(const runOptions& options, const std::vector<consumerMaker>& statistics) {
    if (statistics.empty())
        printer::fatalMessage("FATAL ERROR: A campaign needs -range, -fatigue, -stats and/or -spectral. Exiting kelvaPost.x");
    const campaignRun campaign(options, statistics);
    // The cases select their times in processes of their own; the warning belongs here.
    if (!options.caseIndex) options.times.warnStep();
    // Checked before the output folder is made, so a wrong case number leaves nothing behind.
    if (options.caseIndex && *options.caseIndex >= campaign.caseCount())
        printer::fatalMessage("FATAL ERROR: -case " + std::to_string(*options.caseIndex) + " is beyond the " +
                              std::to_string(campaign.caseCount()) + " cases (numbered from 0). Exiting kelvaPost.x");
    fs::create_directories(campaign.file().outputFolder());
    if (options.caseIndex) return campaign.computeCase(*options.caseIndex, options.force);
    if (options.merge) return campaign.merge();
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    const int jobs = options.jobs.value_or(cores);
    // Each case is a process of its own: with a case per core already, a
    // second thread in each case's walk would only make them take turns.
    // A value set by the user stands.
    if (2 * jobs > cores) ::setenv(walkPipeline::threadsVariable, "1", 0);
    return campaign.runAll(jobs, options.force);
}

}  // namespace kelva
