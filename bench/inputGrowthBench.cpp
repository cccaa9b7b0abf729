// Growth of the reading costs with the size of what is read: a case value of
// n list entries (each with its separator, as in [1, 2, 3, ...]), and a -times
// argument of n output times run through -range on a small folder. Prints the
// time of each size and fails (exit code 1) when eight times the entries take
// more than `allowedGrowth` times as long, which only a cost growing faster
// than linearly does.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "input/reader.h"
#include "support/caseFixture.h"
#include "support/resultsWriter.h"
#include "support/testSupport.h"

namespace {

using namespace kelva;
using clockType = std::chrono::steady_clock;

// Linear growth gives 8; timer noise on a busy machine stays well below twice that.
constexpr double allowedGrowth = 16.0;

double secondsSince(clockType::time_point start) {
    return std::chrono::duration<double>(clockType::now() - start).count();
}

// The list value "[0, 1, 2, ...]" of n entries read back through the case reader.
double readListValue(int n) {
    std::string value = "values = [";
    for (int i = 0; i < n; ++i) value += std::to_string(i) + (i + 1 < n ? ", " : "]\n");
    test::caseFile file(value, "kelva_bench_input");
    const auto start = clockType::now();
    std::vector<double> values;
    reader::read(file.r->m_input, "values", values);
    const double seconds = secondsSince(start);
    if (static_cast<int>(values.size()) != n) std::printf("  (read %zu of %d entries)\n", values.size(), n);
    return seconds;
}

// kelvaPost.x <folder> -range -times (0,1,2,0,...) with n times, output
// discarded. One-digit times keep the argument within the 128 KiB the kernel
// allows a single argument.
double runListedTimes(const std::string& folder, int n) {
    std::string times = "(";
    for (int i = 0; i < n; ++i) times += std::to_string(i % 3) + (i + 1 < n ? "," : ")");
    test::runOptions options;
    options.outFile = "/dev/null";
    const auto start = clockType::now();
    const test::runResult run = test::runArgs({KELVA_EXE, folder, "-range", "-times", times}, options);
    if (run.exitCode != 0) std::printf("  (kelvaPost.x failed: exit code %d)\n", run.exitCode);
    return secondsSince(start);
}

bool report(const char* what, const std::vector<int>& sizes, const std::vector<double>& seconds) {
    std::printf("%s\n", what);
    for (std::size_t i = 0; i < sizes.size(); ++i) std::printf("  %8d entries  %8.3f s\n", sizes[i], seconds[i]);
    const double growth = seconds.back() / std::max(seconds.front(), 1e-6);
    const double sizeRatio = static_cast<double>(sizes.back()) / sizes.front();
    std::printf("  %.0fx the entries took %.1fx as long (at most %.0fx)\n", sizeRatio, growth, allowedGrowth);
    return growth <= allowedGrowth;
}

}  // namespace

int main() {
    const std::vector<int> sizes = {100000, 200000, 400000, 800000};
    const std::vector<int> timeCounts = {6000, 12000, 24000, 48000};
    std::vector<double> caseSeconds, timesSeconds;
    for (const int n : sizes) caseSeconds.push_back(readListValue(n));

    test::tempFolder dir("kelva_bench_times");
    test::resultsFolder f;
    f.folder = dir.str();
    test::writeResults(f);
    for (const int n : timeCounts) timesSeconds.push_back(runListedTimes(dir.str(), n));

    bool ok = report("case value of n entries and separators, read through the reader", sizes, caseSeconds);
    ok = report("-range -times with n output times", timeCounts, timesSeconds) && ok;
    return ok ? 0 : 1;
}
