// Runs cases of a campaign in child processes of this program, at most
// `jobs` at once: each child is kelvaPost.x itself, started for one case with
// -case K, so that the model's class-wide state never mixes two cases. A
// child's messages go to a log file in its case folder. While it runs, a
// progress line on standard error (when that is a terminal) counts the cases
// done and the time elapsed, and each case that ends is handed, as it ends,
// to whoever asked to hear of it. When the process limit keeps a child from
// starting, fewer run at once from then on; the run stops only when none
// can start at all.
#pragma once

#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

namespace kelva {

class caseScheduler {
public:
    struct outcome {
        int caseIndex;
        int exitCode;  // 128 + signal for a child ended by a signal
    };

    // arguments(K) gives the argument list of case K's child (after the program
    // name); logOf(K) the file its standard output and error go to.
    // forkProcess starts the child as fork() does (a test stands in a limit).
    caseScheduler(std::function<std::vector<std::string>(int)> arguments, std::function<std::string(int)> logOf,
                  std::function<int()> forkProcess = [] { return static_cast<int>(::fork()); })
        : m_arguments(std::move(arguments)), m_logOf(std::move(logOf)), m_fork(std::move(forkProcess)) {}

    // Called as each case ends: its index, exit code and wall time in seconds.
    using finishedFn = std::function<void(int caseIndex, int exitCode, double seconds)>;
    void onFinished(finishedFn report) { m_finished = std::move(report); }

    // Runs the cases, in the order given, and returns every failed one, sorted.
    std::vector<outcome> run(const std::vector<int>& cases, int jobs) const;

private:
    // Returns the child's process id, or -1 when the process limit (EAGAIN)
    // keeps it from starting; any other failure ends the run.
    int start(int caseIndex) const;

    std::function<std::vector<std::string>(int)> m_arguments;
    std::function<std::string(int)> m_logOf;
    finishedFn m_finished;
    std::function<int()> m_fork;
};

}  // namespace kelva
