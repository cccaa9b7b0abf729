// Memory of -range and -xdmf against the number of output times: the
// statistics are updated one time at a time and the XDMF series writes each
// time as it comes, so the peak memory of a run must not grow with the number
// of stored times. Writes results folders of 1000 to 40000 stored times, runs
// kelvaPost.x -range and kelvaPost.x -xdmf on each, and prints the peak
// resident memory and the run time of each run. Fails (exit code 1) when the
// largest run of a command needs more than `allowedGrowthKiB` beyond its
// smallest one.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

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

struct measurement {
    std::string command;
    int times = 0;
    long peakKiB = 0;
    double seconds = 0.0;
    int exitCode = -1;
};

// One cable of two quadratic elements, strain changing with every record.
resultsFolder folderWith(const std::string& path, int times) {
    resultsFolder f;
    f.folder = path;
    f.printMode = 0;  // only the modal records are read; the derived files would only cost disk
    f.cables[0].mesh = std::vector<storedElement>(2, storedElement{2, 0, 0});
    f.times.clear();
    for (int k = 0; k < times; ++k) f.times.push_back(0.1 * k);
    std::vector<modalRecordFn> lines;
    for (const double strain : {0.01, 0.02, 0.03})
        lines.push_back(straightLines(f, {straightLine{{0, 0, 0}, {1, 0, 0}, strain, {}, 100.0}}));
    f.modal = [lines](int cable, int record, double time) { return lines[record % 3](cable, record, time); };
    return f;
}

// kelvaPost.x <folder> <command> with its output discarded; peak memory from the kernel's accounting of the child.
measurement run(const std::string& folder, const std::string& command, int times) {
    measurement m;
    m.command = command;
    m.times = times;
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (!std::freopen("/dev/null", "w", stdout)) ::_exit(127);
        ::execl(KELVA_EXE, KELVA_EXE, folder.c_str(), command.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    m.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    m.peakKiB = usage.ru_maxrss;
    m.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return m;
}

}  // namespace

int main() {
    const std::vector<std::string> commands = {"-range", "-xdmf"};
    std::vector<std::vector<measurement>> results(commands.size());
    for (const int times : {1000, 10000, 40000}) {
        tempFolder dir("kelva_bench");
        writeResults(folderWith(dir.str(), times));
        for (std::size_t c = 0; c < commands.size(); ++c) results[c].push_back(run(dir.str(), commands[c], times));
    }
    bool ok = true;
    for (const std::vector<measurement>& command : results) {
        std::printf("%-8s %12s %14s %10s\n", "command", "times", "peak KiB", "seconds");
        for (const measurement& m : command) {
            std::printf("%-8s %12d %14ld %10.3f\n", m.command.c_str(), m.times, m.peakKiB, m.seconds);
            if (m.exitCode != 0) {
                std::printf("%s over %d times ended with exit code %d\n", m.command.c_str(), m.times, m.exitCode);
                ok = false;
            }
        }
        const long growth = command.back().peakKiB - command.front().peakKiB;
        std::printf("%s: growth of peak memory from %d to %d times: %ld KiB (allowed %ld)\n",
                    command.front().command.c_str(), command.front().times, command.back().times, growth,
                    allowedGrowthKiB);
        if (growth > allowedGrowthKiB) ok = false;
    }
    std::printf("%s\n", ok ? "memory of -range and -xdmf: independent of the number of times" : "memory: FAILED");
    return ok ? 0 : 1;
}
