// The progress line of long walks: drawn on standard error only when that is
// a terminal and the walk has more than a few hundred outputs, ending with the
// last output at 100% and erased afterwards; standard output never changes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <sstream>
#include <string>
#include <vector>

#include "support/commandCase.h"

namespace kelva {
namespace {

using namespace test;

struct capturedRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Reads fd until it has nothing more; a terminal whose other side is closed
// reports EIO instead of an end of file.
void drain(int fd, std::string& into) {
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got > 0) {
            into.append(buffer, static_cast<std::size_t>(got));
        } else if (got < 0 && errno == EINTR) {
            continue;
        } else {
            return;
        }
    }
}

// kelvaPost.x with standard output into a file and standard error into a
// terminal (a raw pseudo-terminal, read while the program runs) or a file.
capturedRun runWithStderr(const std::vector<std::string>& args, bool terminal) {
    tempFolder capture("kelva_progress");
    const std::string errPath = capture.file("stderr.txt");
    int master = -1;
    int slave = -1;
    if (terminal) {
        termios raw{};
        ::cfmakeraw(&raw);
        if (::openpty(&master, &slave, nullptr, &raw, nullptr) != 0) throw std::runtime_error("openpty failed");
    }
    runOptions options;
    options.outFile = capture.file("stdout.txt");
    options.prepare = [&] {
        const int err = terminal ? slave : ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (err < 0) ::_exit(127);
        ::dup2(err, STDERR_FILENO);
        if (terminal) ::close(master);
    };
    std::vector<std::string> all = {KELVA_EXE};
    all.insert(all.end(), args.begin(), args.end());
    childProcess child(all, options);
    capturedRun run;
    if (terminal) {
        ::close(slave);
        // Read while the program runs: a full terminal buffer would block it.
        for (;;) {
            pollfd p{master, POLLIN, 0};
            if (::poll(&p, 1, 50) > 0 && (p.revents & POLLIN)) {
                char buffer[4096];
                const ssize_t got = ::read(master, buffer, sizeof buffer);
                if (got > 0) run.err.append(buffer, static_cast<std::size_t>(got));
            }
            if (child.finished()) break;
        }
        drain(master, run.err);
        ::close(master);
    }
    run.exitCode = child.wait().exitCode;
    if (!terminal) run.err = readText(errPath);
    run.out = readText(options.outFile);
    return run;
}

// The line of one output as the terminal receives it.
std::string lineOf(int index, int expected, double time, int percent) {
    std::ostringstream line;
    line << "\routput " << index + 1 << "/" << expected << " (index " << index << ")  t = " << time << "  " << percent
         << "%\033[K";
    return line.str();
}

constexpr int storedTimes = 400;  // well above the few hundred that start the line
constexpr double step = 0.25;     // exact in binary, so fixed steps land on stored times

struct progressCase {
    const char* name;
    std::vector<std::string> options;  // the walk
    bool terminal;
    int outputs;      // what the walk gives
    double lastTime;  // its last output time
};

class progressLineTest : public ::testing::TestWithParam<progressCase> {};

TEST_P(progressLineTest, onlyOnATerminalAndOnlyForLongWalks) {
    const progressCase& k = GetParam();
    resultsFolder f;
    f.times.clear();
    for (int i = 0; i < storedTimes; ++i) f.times.push_back(step * i);
    f.cables[0].mesh = {storedElement{1, 0, 0}};
    const commandCase c(f);
    const bool drawn = k.terminal && k.outputs > 300;

    std::vector<std::string> args = {c.dir.str(), "-vtk"};
    args.insert(args.end(), k.options.begin(), k.options.end());
    const capturedRun result = runWithStderr(args, k.terminal);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out,
              "Printed " + std::to_string(k.outputs) + " VTK files of all cables in folder " + c.dir.str() + "/VTK\n");
    if (!drawn) {
        EXPECT_EQ(result.err, "");
        return;
    }
    // The first output, later ones at most every tenth of a second, always the
    // last, then the line erased.
    EXPECT_EQ(result.err.rfind(lineOf(0, k.outputs, 0.0, 100 / k.outputs), 0), 0u) << result.err;
    const std::string last = lineOf(k.outputs - 1, k.outputs, k.lastTime, 100) + "\r\033[K";
    ASSERT_GE(result.err.size(), last.size());
    EXPECT_EQ(result.err.substr(result.err.size() - last.size()), last);
}

// Every walk draws the same line: the XDMF series and the statistics walk too.
TEST(progressLine, drawnByEveryWalk) {
    resultsFolder f;
    f.times.clear();
    for (int i = 0; i < storedTimes; ++i) f.times.push_back(step * i);
    f.cables[0].mesh = {storedElement{1, 0, 0}};
    const commandCase c(f);
    for (const std::vector<std::string>& options :
         {std::vector<std::string>{"-xdmf"}, {"-range", "-fatigue", "-area", "1e-4"}}) {
        std::vector<std::string> args = {c.dir.str()};
        args.insert(args.end(), options.begin(), options.end());
        const capturedRun result = runWithStderr(args, true);
        EXPECT_EQ(result.exitCode, 0) << result.out;
        EXPECT_EQ(result.err.rfind(lineOf(0, storedTimes, 0.0, 0), 0), 0u) << options[0] << ": " << result.err;
        const std::string last = lineOf(storedTimes - 1, storedTimes, step * (storedTimes - 1), 100) + "\r\033[K";
        ASSERT_GE(result.err.size(), last.size()) << options[0];
        EXPECT_EQ(result.err.substr(result.err.size() - last.size()), last) << options[0];
    }
}

INSTANTIATE_TEST_SUITE_P(
    walks, progressLineTest,
    ::testing::Values(progressCase{"everyStoredTime", {}, true, storedTimes, step*(storedTimes - 1)},
                      progressCase{"everyStoredTimeToAFile", {}, false, storedTimes, step*(storedTimes - 1)},
                      // below the last stored time only
                      progressCase{"fixedStep", {"-dt", "0.25"}, true, storedTimes - 1, step*(storedTimes - 2)},
                      progressCase{"shortListedWalk", {"-times", "(0,1,2)"}, true, 3, 2.0}),
    [](const ::testing::TestParamInfo<progressCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kelva
