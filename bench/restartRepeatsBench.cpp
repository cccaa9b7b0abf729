// Cost of finding the records a restarted run leaves against the number of
// repeated times in time.dat: a run restarted over and over at the same time
// (every line the same time, or a few times repeated in turn) must cost n log n,
// not n squared. Times the search of -clean on time files of 20000 to 320000
// lines and fails (exit code 1) when doubling the lines costs more than
// `allowedRatio` times as much on the largest sizes.
#include <chrono>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "input/reader.h"

namespace {

// n log n doubles to a little over 2; n squared to 4.
constexpr double allowedRatio = 3.0;

std::string timeFile(int lines, int distinct) {
    std::ostringstream s;
    for (int i = 0; i < lines; ++i) s << (i % distinct) * 0.5 << "\n";
    return s.str();
}

double secondsFor(const std::string& text) {
    double best = 1e300;
    for (int round = 0; round < 3; ++round) {
        std::istringstream in(text);
        std::vector<bool> keep;
        const auto start = std::chrono::steady_clock::now();
        kelva::reader::checkCausality(in, keep);
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

}  // namespace

int main() {
    bool ok = true;
    for (const int distinct : {1, 3}) {
        double previous = 0.0;
        for (int lines = 20000; lines <= 320000; lines *= 2) {
            const double seconds = secondsFor(timeFile(lines, distinct));
            const double ratio = previous > 0.0 ? seconds / previous : 0.0;
            std::printf("%d distinct times, %7d lines: %.4f s (x%.2f)\n", distinct, lines, seconds, ratio);
            if (lines >= 160000 && ratio > allowedRatio) ok = false;
            previous = seconds;
        }
    }
    std::printf(ok ? "growth within n log n\n" : "FAILED: growth beyond n log n\n");
    return ok ? 0 : 1;
}
