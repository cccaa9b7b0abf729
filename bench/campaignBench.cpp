// Campaign speed and memory: a campaign of 8 cases of the example mooring
// (irregular motion, two sea states, one hour each) run with -j 1 and -j 2,
// then merged alone. Targets: -j 2 takes at most 0.6 of the time of -j 1,
// the merge under 5 % of the -j 2 run, and the peak memory of any process of
// the campaign (the workers) stays within that of -range -fatigue on one of
// its folders, with 5 % allowed for allocator noise. Prints the figures and
// ends with exit code 1 when a target is missed. Timings are wall clock and
// depend on what else the machine runs.
//
//   bench_campaign [cases [seconds per case [scratch folder]]]
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/testSupport.h"

namespace {

struct measurement {
    double seconds = 0.0;
    long peakKiB = 0;  // largest resident set of the program and of every process it waited for
    int exitCode = -1;
};

// Runs the program with its output discarded. The kernel's peak for the child
// covers every process it waited for, so the campaign's workers too.
measurement run(const std::vector<std::string>& args) {
    kelva::test::runOptions options;
    options.outFile = "/dev/null";
    const auto start = std::chrono::steady_clock::now();
    const kelva::test::runResult done = kelva::test::runArgs(args, options);
    measurement m;
    m.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    m.peakKiB = done.peakKiB;
    m.exitCode = done.exitCode;
    return m;
}

}  // namespace

int main(int argc, char** argv) {
    const int cases = argc > 1 ? std::stoi(argv[1]) : 8;
    const std::string seconds = argc > 2 ? argv[2] : "3600";
    const std::filesystem::path dir = argc > 3 ? argv[3] : std::filesystem::temp_directory_path() / "kelva_campaignbench";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::ofstream campaign(dir / "bench.txt");
    for (int k = 0; k < cases; ++k) {
        const std::string name = "case" + std::to_string(k);
        const std::string factor = k % 2 == 0 ? "1" : "1.5";
        if (run({KELVA_MAKE_EXAMPLE, (dir / name).string(), "irregular", std::to_string(k + 1), seconds, factor})
                .exitCode != 0) {
            std::printf("makeExample failed for %s\n", name.c_str());
            return 1;
        }
        campaign << name << " " << name << " 100 hs" << factor << "\n";
    }
    campaign.close();
    const std::string file = (dir / "bench.txt").string();
    const std::vector<std::string> options = {"-campaign", "-range", "-fatigue", "-diameter", "0.07", "-force"};
    auto campaignRun = [&](const std::string& jobs) {
        std::vector<std::string> args = {KELVA_EXE, file};
        args.insert(args.end(), options.begin(), options.end());
        args.insert(args.end(), {"-j", jobs});
        return run(args);
    };
    const measurement single = run({KELVA_EXE, (dir / "case1").string(), "-range", "-fatigue", "-diameter", "0.07"});
    const measurement one = campaignRun("1");
    const measurement two = campaignRun("2");
    const measurement merge = run({KELVA_EXE, file, "-campaign", "-range", "-fatigue", "-diameter", "0.07", "-merge"});
    std::filesystem::remove_all(dir);

    const double speedRatio = two.seconds / one.seconds;
    const double mergeShare = merge.seconds / two.seconds;
    const double memoryRatio = static_cast<double>(std::max(one.peakKiB, two.peakKiB)) / single.peakKiB;
    std::printf("%d cases of %s s each\n", cases, seconds.c_str());
    std::printf("single folder -range -fatigue: %.3f s, peak %ld KiB\n", single.seconds, single.peakKiB);
    std::printf("campaign -j 1: %.3f s, peak %ld KiB\n", one.seconds, one.peakKiB);
    std::printf("campaign -j 2: %.3f s, peak %ld KiB\n", two.seconds, two.peakKiB);
    std::printf("merge alone:   %.3f s\n", merge.seconds);
    std::printf("-j 2 / -j 1 time: %.3f (target at most 0.6)\n", speedRatio);
    std::printf("merge / -j 2 run: %.4f (target under 0.05)\n", mergeShare);
    std::printf("worker peak / single-folder peak: %.3f (target at most 1.05)\n", memoryRatio);
    const bool ran = single.exitCode == 0 && one.exitCode == 0 && two.exitCode == 0 && merge.exitCode == 0;
    if (!ran) std::printf("a run failed: exit codes %d %d %d %d\n", single.exitCode, one.exitCode, two.exitCode, merge.exitCode);
    const bool ok = ran && speedRatio <= 0.6 && mergeShare < 0.05 && memoryRatio <= 1.05;
    std::printf("campaign: %s\n", ok ? "targets met" : "FAILED");
    return ok ? 0 : 1;
}
