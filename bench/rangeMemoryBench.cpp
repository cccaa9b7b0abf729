// Memory of -range, -fatigue, -xdmf and -spectral against the number of output times: the
// statistics are updated one time at a time, and the rainflow counters keep
// only their open reversals, the XDMF series writes each time as it comes and
// the spectra keep one Welch segment a point, so the peak memory of a run must not grow with
// the number of stored times. Writes results folders of 1000 to 40000 stored
// times with an irregular tension, runs each command on each, and prints the
// peak resident memory and the run time of each run. Fails (exit code 1) when
// the largest run of a command needs more than `allowedGrowthKiB` beyond its
// smallest one, or when the rainflow counters of -fatigue add more than
// `allowedCountingGrowthKiB` to that growth: both commands walk the times the
// same way, so what -fatigue needs beyond -range at the same number of times
// is its counting memory.
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "support/resultsWriter.h"
#include "support/testSupport.h"

namespace {

using namespace kelva::test;

// Allocator noise is a few hundred KiB; keeping the values of every time would
// add 128 bytes per time here, 5 MB over the range measured.
constexpr long allowedGrowthKiB = 1024;
// Counters that kept the history would hold 8 points * 8 bytes per time here,
// 2.5 MB over the range measured.
constexpr long allowedCountingGrowthKiB = 512;

struct measurement {
    std::string command;
    int times = 0;
    long peakKiB = 0;
    double seconds = 0.0;
    int exitCode = -1;
};

// One cable of two quadratic elements, strain jumping irregularly among
// eight levels from record to record, so that the counters see every kind of
// cycle and residue.
resultsFolder folderWith(const std::string& path, int times) {
    resultsFolder f;
    f.folder = path;
    f.printMode = 0;  // only the modal records are read; the derived files would only cost disk
    f.cables[0].mesh = std::vector<storedElement>(2, storedElement{2, 0, 0});
    f.times.clear();
    for (int k = 0; k < times; ++k) f.times.push_back(0.1 * k);
    std::vector<modalRecordFn> lines;
    for (const double strain : {0.01, 0.02, 0.03, 0.015, 0.025, 0.012, 0.028, 0.02})
        lines.push_back(straightLines(f, {straightLine{{0, 0, 0}, {1, 0, 0}, strain, {}, 100.0}}));
    f.modal = [lines](int cable, int record, double time) {
        return lines[(static_cast<unsigned>(record) * 2654435761u) >> 29](cable, record, time);
    };
    return f;
}

// -spectral with segments of 1024 samples: past 1024 times its buffers stop
// growing; one that kept every time would hold 8 bytes a point more per time.
const std::vector<std::vector<std::string>> commands = {
    {"-range"}, {"-fatigue", "-area", "0.01"}, {"-xdmf"}, {"-spectral", "-area", "0.01", "-segment", "1024"}};

// kelvaPost.x <folder> <command> with its output discarded; peak memory from the kernel's accounting of the child.
measurement run(const std::string& folder, int times, const std::vector<std::string>& command) {
    measurement m;
    m.command = command.front();
    m.times = times;
    std::vector<std::string> args = {KELVA_EXE, folder};
    args.insert(args.end(), command.begin(), command.end());
    runOptions options;
    options.outFile = "/dev/null";
    const auto start = std::chrono::steady_clock::now();
    const runResult r = runArgs(args, options);
    m.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    m.peakKiB = r.peakKiB;
    m.exitCode = r.exitCode;
    return m;
}

}  // namespace

int main() {
    std::vector<std::vector<measurement>> results(commands.size());
    for (const int times : {1000, 10000, 40000}) {
        tempFolder dir("kelva_bench");
        writeResults(folderWith(dir.str(), times));
        for (std::size_t c = 0; c < commands.size(); ++c) results[c].push_back(run(dir.str(), times, commands[c]));
    }
    std::printf("%10s %12s %14s %10s\n", "command", "times", "peak KiB", "seconds");
    bool ok = true;
    for (const std::vector<measurement>& runs : results) {
        for (const measurement& m : runs) {
            std::printf("%10s %12d %14ld %10.3f\n", m.command.c_str(), m.times, m.peakKiB, m.seconds);
            if (m.exitCode != 0) {
                std::printf("%s over %d times ended with exit code %d\n", m.command.c_str(), m.times, m.exitCode);
                ok = false;
            }
        }
        const long growth = runs.back().peakKiB - runs.front().peakKiB;
        std::printf("%s: growth of peak memory from %d to %d times: %ld KiB (allowed %ld)\n",
                    runs.front().command.c_str(), runs.front().times, runs.back().times, growth, allowedGrowthKiB);
        if (growth > allowedGrowthKiB) ok = false;
    }
    const std::vector<measurement>& range = results[0];
    const std::vector<measurement>& fatigue = results[1];
    const long counting =
        (fatigue.back().peakKiB - range.back().peakKiB) - (fatigue.front().peakKiB - range.front().peakKiB);
    std::printf("-fatigue beyond -range: growth from %d to %d times: %ld KiB (allowed %ld)\n", range.front().times,
                range.back().times, counting, allowedCountingGrowthKiB);
    if (counting > allowedCountingGrowthKiB) ok = false;
    std::printf("%s\n", ok ? "peak memory of -range, -fatigue, -xdmf and -spectral: independent of the number of times"
                            : "peak memory of -range, -fatigue, -xdmf and -spectral: FAILED");
    return ok ? 0 : 1;
}
