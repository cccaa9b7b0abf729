// Every command of a run goes one way through a results folder: the case and
// the stored times are read once (and hashed once for the record), the
// statistics share one walk over one system (so the globals are set once),
// and the options are read once with every value checked, -dt's lax reading
// included.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/commandCase.h"

namespace kelva {
namespace {

using namespace test;

resultsFolder storedEverySecond() {
    resultsFolder f;
    f.times = {0.0, 1.0, 2.0, 3.0, 4.0};
    f.modal = strainPerRecord(f, {0.01, 0.03, 0.02, 0.04, 0.01});
    return f;
}

// How often the run opened each watched file, by its name.
std::map<std::string, int> opensOf(const commandCase& c, const std::vector<std::string>& options) {
    tempFolder logs("kelva_opens");
    const std::string log = logs.file("opens.txt");
    const runResult result = runPrepared(c.dir.str(), options, [&] {
        ::setenv("LD_PRELOAD", KELVA_OPEN_LOG_HOOK, 1);
        const char* asan = std::getenv("ASAN_OPTIONS");
        ::setenv("ASAN_OPTIONS", (std::string(asan ? asan : "") + ":verify_asan_link_order=0").c_str(), 1);
        ::setenv("KELVA_HOOK_OPEN_LOG", log.c_str(), 1);
    });
    EXPECT_EQ(result.exitCode, 0) << result.output;
    std::map<std::string, int> opens;
    for (const std::string& path : readLines(log)) ++opens[path.substr(path.rfind('/') + 1)];
    return opens;
}

// Once to read them, and once more to hash them for the run's record and
// report (which share the digest).
TEST(oneWalk, aStatisticsRunReadsTheCaseAndTheTimesOnce) {
    const commandCase c(storedEverySecond());
    for (const std::vector<std::string>& options :
         {std::vector<std::string>{"-fatigue", "-area", "1e-4"}, {"-range", "-fatigue", "-area", "1e-4", "-dt", "0.5"},
          {"-xdmf", "-range"}}) {
        const std::map<std::string, int> opens = opensOf(c, options);
        EXPECT_EQ(opens, (std::map<std::string, int>{{"setup.txt", 2}, {"time.dat", 2}})) << options.front();
    }
}

// The statistics share the system: the globals are set once, and every
// warning of the walk comes before the closing lines.
TEST(oneWalk, statisticsTogetherSetTheGlobalsOnce) {
    const commandCase c(storedEverySecond());
    const runResult result = c.run({"-f", "-r", "-area", "1e-4", "-tn", "(1e10,3)"});
    EXPECT_EQ(result.exitCode, 0);
    const std::string folder = c.dir.str() + "/processed";
    EXPECT_EQ(result.output, "Printed range statistics over 5 output times of all cables in folder " + folder +
                                 "\nPrinted fatigue statistics over 5 output times of all cables in folder " + folder +
                                 "\n");
}

// -dt keeps its lax reading (a value that is no number gives 0, so every
// stored time; a number followed by text gives the number), but says so.
TEST(oneWalk, aStepThatIsNotReadWholeIsWarnedAbout) {
    const commandCase c(storedEverySecond());
    const struct {
        std::string value;
        std::string warning;
        int outputs;
    } cases[] = {
        {"abc", "WARNING: The value \"abc\" given with -dt is not a number; it is read as 0, so every stored time is output.\n", 5},
        {"2x", "WARNING: The value \"2x\" given with -dt is not a number; it is read as 2.\n", 2},
        {"2", "", 2},
    };
    for (const auto& k : cases) {
        const runResult result = c.run({"-r", "-dt", k.value});
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_EQ(result.output, k.warning + "Printed range statistics over " + std::to_string(k.outputs) +
                                     " output times of all cables in folder " + c.dir.str() + "/processed\n")
            << k.value;
    }
}

// Every file under folder/processed by name, the folder's path in it replaced by {F}.
std::map<std::string, std::string> processedOf(const commandCase& c) {
    std::map<std::string, std::string> files = outputsOf(c.file("processed"));
    // The report names the folder's inputs by their digests and repeats the run's warnings.
    files.erase("report.html");
    for (auto& [name, text] : files)
        for (std::size_t at; (at = text.find(c.dir.str())) != std::string::npos;) text.replace(at, c.dir.str().size(), "{F}");
    return files;
}

// A crashed run restarted at t = 1 (records 2 to 4 superseded), not cleaned:
// the statistics take each stored time once, from the record -clean keeps,
// so every table equals the cleaned folder's; one warning says so, and the
// folder stays as it is.
TEST(oneWalk, aRestartedFolderIsWalkedAsItsCleanedCopy) {
    resultsFolder f;
    f.times = {0, 1, 2, 3, 1, 2, 3, 4, 5, 6, 7, 8};
    f.modal = strainPerRecord(f, {0.01, 0.05, 0.02, 0.06, 0.02, 0.04, 0.01, 0.05, 0.02, 0.03, 0.01, 0.04});
    const commandCase restarted(f), cleaned(f);
    ASSERT_EQ(cleaned.run({"-clean"}).exitCode, 0);
    const std::string timesBefore = readText(restarted.file("time.dat"));
    const std::vector<std::string> options = {"-range", "-stats", "-fatigue", "-area", "1e-4", "-tn", "(1e10,3)", "-check"};
    for (const commandCase* c : {&restarted, &cleaned}) {
        writeText(c->file("design.txt"), "line cable1 mbs 1e6\nuls 1 1\nfls 1 1\n");
        std::vector<std::string> run = options;
        run.push_back(c->file("design.txt"));
        const runResult r = c->run(run);
        ASSERT_EQ(r.exitCode, 0) << r.output;
        const std::string warning = "WARNING: The results folder holds the records of a restarted run that was not "
                                    "cleaned (12 records for 9 stored times); each stored time is taken once, from the "
                                    "record -clean keeps. -clean repairs the folder for good.\n";
        const std::size_t at = r.output.find(warning);
        EXPECT_EQ(at != std::string::npos, c == &restarted) << r.output;
        if (at != std::string::npos) {
            EXPECT_EQ(r.output.find(warning, at + 1), std::string::npos) << r.output;
        }
        EXPECT_NE(r.output.find("statistics over 9 output times"), std::string::npos) << r.output;
    }
    EXPECT_EQ(processedOf(restarted), processedOf(cleaned));
    EXPECT_EQ(readText(restarted.file("time.dat")), timesBefore);

    // Times asked for by a step are read from the same records: the repeated
    // times 1 to 3 from the restarted run, not from the run that crashed.
    for (const commandCase* c : {&restarted, &cleaned}) {
        const runResult r = c->run({"-range", "-stats", "-fatigue", "-area", "1e-4", "-tn", "(1e10,3)", "-dt", "0.5"});
        ASSERT_EQ(r.exitCode, 0) << r.output;
        EXPECT_EQ(r.output.find("first record"), std::string::npos) << r.output;
    }
    EXPECT_EQ(processedOf(restarted), processedOf(cleaned));
}

// A failed -clean leaves the restarted folder unrepaired: the run ends
// there with exit code 1, and no command after it reads the folder.
TEST(oneWalk, aFatalErrorOfACommandEndsTheRunBeforeTheCommandsAfterIt) {
    resultsFolder f;
    f.times = {0, 1, 2, 1, 2, 3};
    f.modal = strainPerRecord(f, {0.01, 0.05, 0.02, 0.06, 0.02, 0.04});
    commandCase c(f);
    // A derived file cut inside a record cannot be repaired.
    const std::string strain = c.file("cable1_strain.dat");
    std::filesystem::resize_file(strain, std::filesystem::file_size(strain) - 8);
    writeText(c.file("design.txt"), "line cable1 mbs 1e6\nuls 1 1\n");
    const runResult r = c.run({"-clean", "-stats", "-check", c.file("design.txt"), "-strict"});
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find("FATAL ERROR: No result file was changed"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("The commands after -clean were not run.\n"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("Printed"), std::string::npos) << r.output;
    EXPECT_FALSE(std::filesystem::exists(c.file("processed")));
}

// Our own numbers are read whole, in one message form, before anything is read or written.
TEST(oneWalk, aNumberWithTextAfterItIsRefusedBeforeAnythingIsWritten) {
    const commandCase c(storedEverySecond());
    const struct {
        std::vector<std::string> options;
        std::string message;
    } cases[] = {
        {{"-vtk", "-f", "-diameter", "1x"}, "FATAL ERROR: The flag -diameter expects a positive number (m); found: 1x\n"},
        {{"-vtk", "-r", "-eqFrequency", "0x1"}, "FATAL ERROR: The flag -eqFrequency expects a positive number (Hz); found: 0x1\n"},
    };
    for (const auto& k : cases) {
        const runResult result = c.run(k.options);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.output, k.message);
        EXPECT_FALSE(std::filesystem::exists(c.file("VTK")));
    }
}

}  // namespace
}  // namespace kelva
