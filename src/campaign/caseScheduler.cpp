/*
 * Forks and reaps the child processes of a campaign. run keeps up to jobs children alive, starting
 * the next case each time a child ends, and waits on any child. start forks through the injected
 * function, points the child's output at its log, and re-executes the running program with the
 * case's arguments. Each reaped child is timed from its own start and reported through the
 * finished callback; a failed child is also kept for the sorted list that run returns.
 */
#include "campaign/caseScheduler.h"

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <map>
#include <sys/wait.h>
#include <unistd.h>

#include "input/printer.h"

namespace kelva {

namespace {

using clock = std::chrono::steady_clock;

// The running program, whatever name or folder it was started by.
const char* const selfPath = "/proc/self/exe";

void drawProgress(int done, int total, clock::time_point started) {
    const double elapsed = std::chrono::duration<double>(clock::now() - started).count();
    std::fprintf(stderr, "\rCampaign: %d of %d cases done, %.1f s elapsed", done, total, elapsed);
    std::fflush(stderr);
}

int exitCodeOf(int status) {
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    // A child ended by a signal follows the shell's convention, so SIGKILL (9) gives 137. A status
    // that is neither an exit nor a signal counts as failure 1.
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return 1;
}

}  // namespace

int caseScheduler::start(int caseIndex) const {
    const std::vector<std::string> arguments = m_arguments(caseIndex);
    const std::string log = m_logOf(caseIndex);
    std::cout.flush();
    std::cerr.flush();
    const pid_t pid = m_fork();
    // EAGAIN is the process-limit case, which run recovers from by running fewer cases at once.
    if (pid < 0 && errno == EAGAIN) return -1;
    if (pid < 0)
        printer::fatalMessage(std::string("FATAL ERROR: Could not start a process for a campaign case: ") +
                              std::strerror(errno));
    if (pid > 0) return pid;
    // The child: messages to the case's log, then this program again. The
    // log is a fresh file: a link or FIFO left under its name is removed, not
    // written through or waited on, and one that comes back in between is refused.
    ::unlink(log.c_str());
    const int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0644);
    if (fd < 0) {
        std::perror(("kelvaPost.x: could not create the case log " + log).c_str());
        ::_exit(1);
    }
    ::dup2(fd, STDOUT_FILENO);
    ::dup2(fd, STDERR_FILENO);
    ::close(fd);
    std::vector<char*> argv;
    // execv takes non-const char*. The argument strings live in the local vector, which stays
    // alive until execv replaces the process.
    static char name[] = "kelvaPost.x";
    argv.push_back(name);
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(selfPath, argv.data());
    // This line is reached only when execv fails; _exit then leaves without running the exit
    // handlers or flushing the stream buffers copied from the parent.
    std::perror("kelvaPost.x: could not start a campaign case");
    ::_exit(127);
}

std::vector<caseScheduler::outcome> caseScheduler::run(const std::vector<int>& cases, int jobs) const {
    const bool showProgress = ::isatty(STDERR_FILENO) != 0;
    const clock::time_point started = clock::now();
    std::map<pid_t, int> running;  // process id -> case
    std::map<pid_t, clock::time_point> startedAt;
    std::vector<outcome> failed;
    std::size_t next = 0;
    int done = 0;
    const int total = static_cast<int>(cases.size());
    if (showProgress) drawProgress(done, total, started);
    while (next < cases.size() || !running.empty()) {
        // max(1, jobs) keeps at least one slot open even when jobs is zero or negative.
        while (next < cases.size() && static_cast<int>(running.size()) < std::max(1, jobs)) {
            const int pid = start(cases[next]);
            if (pid < 0) {
                if (running.empty())
                    printer::fatalMessage("FATAL ERROR: Could not start a process for a campaign case: the process "
                                          "limit is reached and none of its cases runs.");
                // Lowering jobs to the running count means every later pass of this loop waits for
                // a child to end before starting another.
                jobs = static_cast<int>(running.size());
                std::cout << "WARNING: The process limit is reached; running " << jobs
                          << " cases at once from now on." << std::endl;
                break;
            }
            running[pid] = cases[next];
            startedAt[pid] = clock::now();
            ++next;
        }
        int status = 0;
        // waitpid(-1) blocks until any child of this process ends, including children that this
        // loop did not start.
        const pid_t pid = ::waitpid(-1, &status, 0);
        if (pid < 0) break;  // no child left to wait for
        const auto child = running.find(pid);
        // A child that this loop did not start is reaped and ignored; it counts toward nothing.
        if (child == running.end()) continue;
        const int code = exitCodeOf(status);
        if (code != 0) failed.push_back({child->second, code});
        const double seconds = std::chrono::duration<double>(clock::now() - startedAt[pid]).count();
        const int caseIndex = child->second;
        running.erase(child);
        startedAt.erase(pid);
        ++done;
        // The case's line goes where the progress line stood.
        if (showProgress) std::fputs("\r\033[K", stderr);
        if (m_finished) m_finished(caseIndex, code, seconds);
        if (showProgress) drawProgress(done, total, started);
    }
    if (showProgress) std::fputc('\n', stderr);
    std::sort(failed.begin(), failed.end(), [](const outcome& a, const outcome& b) { return a.caseIndex < b.caseIndex; });
    return failed;
}

}  // namespace kelva
