/*
 * Carries out the campaign commands. run builds a campaignRun, which reads and checks the campaign
 * file, and then does one of three things: computes a single case (-case), merges existing partial
 * results (-merge), or reruns every stale case in child processes and merges them. A case is stale
 * unless its partial.txt exists and holds the fingerprint of its campaign line plus the shared
 * option text. Changing a case's line or any shared option therefore forces that case to be
 * recomputed. Children are this same program started with -case K -force and the shared options,
 * rebuilt from the parent's own command line. Merging rereads every partial and stops while any is
 * missing or out of date.
 */
#include "campaign/campaignCommand.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "campaign/campaignFile.h"
#include "campaign/campaignMerge.h"
#include "campaign/campaignReport.h"
#include "campaign/campaignTables.h"
#include "campaign/caseFingerprint.h"
#include "campaign/caseRunner.h"
#include "campaign/caseScheduler.h"
#include "frontend/commandLine.h"
#include "frontend/fatigueOptions.h"
#include "input/printer.h"
#include "input/reader.h"

namespace kelva {

namespace {

namespace fs = std::filesystem;

bool hasFlag(const char* flag, int argc, char** argv) {
    int index = argc;
    return reader::findFlag(flag, argc, argv, index);
}

// A whole number from min up, else a message naming the flag.
int countAfter(const char* flag, int argc, char** argv, int fallback, int min) {
    // A missing value gives fallback. Text that stoi rejects or only partly reads fails here: "-j
    // 4x" stops with used 1 of 2. "-j 0" with min 1 fails as below range.
    std::string text;
    if (!findFlagValue(flag, argc, argv, text)) return fallback;
    std::size_t used = 0;
    // Starting below min means a text that makes stoi throw is still caught by the range test and
    // reported.
    int value = min - 1;
    try {
        value = std::stoi(text, &used);
    } catch (const std::exception&) {
    }
    if (used != text.size() || value < min)
        printer::fatalMessage(std::string("FATAL ERROR: The flag ") + flag + " expects a whole number of at least " +
                              std::to_string(min) + ", not \"" + text + "\". Exiting kelvaPost.x");
    return value;
}

// The options every case is computed with: the command line after the
// campaign file, less the flags that only steer the campaign itself.
std::vector<std::string> caseOptions(int argc, char** argv) {
    std::vector<std::string> options;
    // Index 0 is the program and index 1 the campaign file, which childArguments puts back first.
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        // These flags are left out of m_optionText, so a case computed alone with -case and the
        // same case run by the campaign share a fingerprint. childArguments adds -campaign, -case
        // K and -force itself.
        if (a == "-campaign" || a == "-merge" || a == "-force") continue;
        // -j and -case also consume the value that follows them, e.g. "-j 4" drops both words.
        if (a == "-j" || a == "-case") {
            ++i;
            continue;
        }
        options.push_back(a);
    }
    return options;
}

class campaignRun {
public:
    campaignRun(int argc, char** argv)
        : m_argc(argc), m_argv(argv), m_file(campaignFile::read(argv[1])), m_options(caseOptions(argc, argv)) {
        // At least one analysis is required. Fatigue options are parsed once here and handed to
        // every case computed in this process.
        const bool range = hasFlag("-range", argc, argv) || hasFlag("-r", argc, argv);
        const bool fatigue = hasFlag("-fatigue", argc, argv) || hasFlag("-f", argc, argv);
        if (!range && !fatigue)
            printer::fatalMessage("FATAL ERROR: A campaign needs -range and/or -fatigue. Exiting kelvaPost.x");
        if (fatigue) m_fatigue = fatigueOptions::read(argc, argv);
        // Options {"-range", "-t", "5"} give " -range -t 5". This text feeds every fingerprint.
        for (const std::string& o : m_options) m_optionText += " " + o;
    }

    int computeCase(int k, bool force) const {
        const campaignCase& c = m_file.cases()[k];
        const std::string fingerprint = caseFingerprint::of(c, m_optionText);
        // force only skips the check. The fresh fingerprint is still stored with the partial, so
        // later merges accept it.
        if (!force && isUpToDate(k, fingerprint)) {
            std::cout << "Case " << k << " (" << c.name << ") is up to date." << std::endl;
            return 0;
        }
        casePartial partial = caseRunner::compute(c, m_argc, m_argv, m_fatigue);
        partial.fingerprint = fingerprint;
        // The case folder may not exist yet when a single case is run directly.
        fs::create_directories(m_file.caseFolder(k));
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
        // Folders are made before any child starts, because each child's messages go to log.txt
        // inside its case folder.
        for (const int k : stale) fs::create_directories(m_file.caseFolder(k));
        // Each stale case is started with childArguments, including -force, since the parent has
        // already judged it stale and the child need not check again.
        const caseScheduler scheduler([&](int k) { return childArguments(k); },
                                      [&](int k) { return m_file.caseFolder(k) + "/log.txt"; });
        const std::vector<caseScheduler::outcome> failed = scheduler.run(stale, jobs);
        // Any failure stops the run before merging, after every failed case and its log has been
        // listed.
        if (!failed.empty()) {
            for (const caseScheduler::outcome& f : failed)
                std::cout << "Case " << f.caseIndex << " (" << m_file.cases()[f.caseIndex].name
                          << ") failed with exit code " << f.exitCode << "; its messages are in "
                          << m_file.caseFolder(f.caseIndex) << "/log.txt" << std::endl;
            printer::fatalMessage("FATAL ERROR: " + std::to_string(failed.size()) +
                                  " cases failed, so the campaign was not merged. Exiting kelvaPost.x");
        }
        // merge checks every fingerprint again, so a partial written with other options is still
        // refused.
        return merge();
    }

    int merge() const {
        const auto started = std::chrono::steady_clock::now();
        std::vector<casePartial> partials;
        std::string missing;
        // Every problem is gathered before stopping, so one message names all of them. Partials
        // stay in line order, so position k in partials is case k, as campaignMerge expects.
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
        const campaignMerge merged(m_file, partials);
        const std::string folder = m_file.outputFolder();
        campaignTables(m_file, merged).writeAll(folder);
        campaignReport(m_file, merged).writeAll(folder);
        // The time covers reading the partials through writing the tables and report.
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        std::cout << "Merged " << caseCount() << " cases in " << seconds << " s into " << folder << std::endl;
        return 0;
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
        std::vector<std::string> args = {m_argv[1], "-campaign", "-case", std::to_string(k), "-force"};
        args.insert(args.end(), m_options.begin(), m_options.end());
        return args;
    }

    int m_argc;
    char** m_argv;
    campaignFile m_file;
    std::vector<std::string> m_options;
    std::string m_optionText;
    std::optional<fatigueOptions> m_fatigue;
};

}  // namespace

// Only these three flags select a campaign; -range or -fatigue alone do not.
bool campaignCommand::requested(int argc, char** argv) {
    return hasFlag("-campaign", argc, argv) || hasFlag("-merge", argc, argv) || hasFlag("-case", argc, argv);
}

int campaignCommand::run(int argc, char** argv) {
    const campaignRun campaign(argc, argv);
    // The output folder is made first, so the case folders under it can be created later.
    fs::create_directories(campaign.file().outputFolder());
    const bool force = hasFlag("-force", argc, argv);
    // -case takes precedence over -merge and the full run. A -case without a readable value falls
    // back to case 0.
    if (hasFlag("-case", argc, argv)) {
        const int k = countAfter("-case", argc, argv, 0, 0);
        // countAfter already rejects negatives; this is the upper bound, so 3 cases allow 0 to 2.
        if (k >= campaign.caseCount())
            printer::fatalMessage("FATAL ERROR: -case " + std::to_string(k) + " is beyond the " +
                                  std::to_string(campaign.caseCount()) + " cases (numbered from 0). Exiting kelvaPost.x");
        return campaign.computeCase(k, force);
    }
    if (hasFlag("-merge", argc, argv)) return campaign.merge();
    // hardware_concurrency may report 0 when the count is unknown, so at least one job runs.
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    return campaign.runAll(countAfter("-j", argc, argv, cores, 1), force);
}

}  // namespace kelva
