/*
 * Gives the tests throwaway folders under the system temp directory, whole-file text reads and
 * writes, and ways to run a program or a function in a forked child whose standard output goes to
 * a file. Each tempFolder is also entered, with the id of the process that made it, in one
 * mutex-guarded list whose static destructor removes at exit the folders that the exiting process
 * still owns. childProcess forks, redirects and execs through startProgram, then reaps the child
 * with wait4 so that its exit code and peak memory can be read. runArgs, runProgram, runPrepared
 * and runUnshared each build an argument list and run it to its end through one childProcess.
 */
#include "support/testSupport.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <mutex>
#include <sstream>
#include <stdexcept>

namespace kelva::test {

namespace fs = std::filesystem;

namespace {

// Errors go into ec and are never thrown, and the walk stops at its first error. remove_all then
// does what it can, so a folder that is already gone, or that cannot be removed, is left without
// complaint.
void removeFolder(const fs::path& path) {
    std::error_code ec;
    // A test may have made the folder read-only; give the write bits back first.
    for (auto it = fs::recursive_directory_iterator(path, ec); !ec && it != fs::recursive_directory_iterator(); ++it)
        fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    // The iterator does not visit the top folder itself, so its own bits are restored here.
    fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path, ec);
}

// The folders still open, each with the process that made it. A process that
// ends through exit without unwinding (the child of a death test, which runs
// the test from its start and ends in a fatal report) removes its own at
// exit; a forked child leaves its parent's alone.
struct openFolders {
    std::mutex mutex;
    std::vector<std::pair<fs::path, pid_t>> folders;
    // Static destruction runs on exit but not on _exit, so children that end through _exit
    // (startProgram, runInChild) never get here.
    ~openFolders() {
        for (const auto& [path, owner] : folders)
            if (owner == ::getpid()) removeFolder(path);
    }
};

// Built on first use, so the list exists before the first folder is entered, whatever the order of
// static initialisation.
openFolders& stillOpen() {
    static openFolders open;
    return open;
}

}  // namespace

// Names take the form tag_pid_counter, for example kelva_4242_0 and then kelva_4242_1. The atomic
// counter is shared by every tag. When a name already exists, create_directory returns false and
// the loop tries the next number. The pid keeps the folders of parallel test processes apart.
tempFolder::tempFolder(const std::string& tag) {
    static std::atomic<int> counter{0};
    for (;;) {
        m_path = fs::temp_directory_path() /
                 (tag + "_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        if (fs::create_directory(m_path)) break;
    }
    openFolders& open = stillOpen();
    const std::lock_guard<std::mutex> lock(open.mutex);
    open.folders.emplace_back(m_path, ::getpid());
}

// Entries are found by path, so a folder removed here is dropped from the list and not removed
// again at exit.
tempFolder::~tempFolder() {
    removeFolder(m_path);
    openFolders& open = stillOpen();
    const std::lock_guard<std::mutex> lock(open.mutex);
    std::erase_if(open.folders, [&](const auto& f) { return f.first == m_path; });
}

// Binary mode keeps the text byte for byte, with no newline translation, and trunc replaces any
// earlier content. Only a failure to open throws.
void writeText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error("cannot write " + path);
    out << text;
}

std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// getline drops each '\n', but in binary mode a '\r' stays. A last line without a newline is still
// returned, and a trailing newline adds no empty line.
std::vector<std::string> readLines(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}

namespace {

// A normal exit gives its status. A signal gives 128 plus its number, so SIGKILL (9) reads as 137,
// as in a shell.
int exitCodeOf(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status); }

// In the child: standard output (and error) where options send them, then the program.
[[noreturn]] void startProgram(std::vector<std::string> args, const runOptions& options, const std::string& outPath) {
    // args is a copy so that data() yields the writable char pointers execvp takes. Each failure
    // before exec ends the child with _exit, which skips this copy's static destructors and atexit
    // handlers.
    if (options.ownGroup) ::setpgid(0, 0);
    // O_APPEND keeps earlier output, as when several runs share one outFile; otherwise O_TRUNC
    // starts the file empty.
    const int flags = O_WRONLY | O_CREAT | (options.appendOut ? O_APPEND : O_TRUNC);
    const int fd = ::open(outPath.c_str(), flags, 0644);
    if (fd < 0) ::_exit(127);
    ::dup2(fd, STDOUT_FILENO);
    if (options.errToo) ::dup2(fd, STDERR_FILENO);
    ::close(fd);
    if (!options.workDir.empty() && ::chdir(options.workDir.c_str()) != 0) ::_exit(127);
    // prepare runs after the redirection and the chdir, so anything it prints lands in the output
    // file, and relative paths start from workDir.
    if (options.prepare) options.prepare();
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execvp(argv[0], argv.data());
    ::_exit(options.execFailed);
}

}  // namespace

// Output goes to options.outFile when one is given. Otherwise it goes into stdout.txt of a temp
// folder owned by this object, which wait reads and which is removed together with the object.
childProcess::childProcess(const std::vector<std::string>& args, const runOptions& options)
    : m_outPath(options.outFile) {
    if (args.empty()) throw std::invalid_argument("no program to run");
    if (m_outPath.empty()) m_outPath = m_capture.emplace("kelva_run").file("stdout.txt");
    // The child must not write the parent's buffered output a second time.
    std::cout.flush();
    std::fflush(stdout);
    m_pid = ::fork();
    if (m_pid < 0) throw std::runtime_error("fork failed");
    // startProgram never returns, so only the parent goes on past this line.
    if (m_pid == 0) startProgram(args, options, m_outPath);
    // Also set here, so that killGroup cannot run before the child has its group.
    if (options.ownGroup) ::setpgid(m_pid, m_pid);
}

// A child still running is killed and then reaped with a blocking wait, so no zombie outlives the
// object.
childProcess::~childProcess() {
    if (m_reaped) return;
    ::kill(m_pid, SIGKILL);
    reap(true);
}

// With WNOHANG, wait4 returns 0 while the child runs, so false means it has not ended yet. Once
// reaped, the status and ru_maxrss (in KiB on Linux) are kept, and later calls return true at
// once.
bool childProcess::reap(bool block) {
    if (m_reaped) return true;
    rusage usage{};
    const pid_t got = ::wait4(m_pid, &m_status, block ? 0 : WNOHANG, &usage);
    if (got != m_pid) return false;
    m_peakKiB = usage.ru_maxrss;
    m_reaped = true;
    return true;
}

bool childProcess::finished() { return reap(false); }

// The negative pid addresses the whole process group, which is the child's own only when it was
// started with ownGroup. After reaping, the pid may be reused, so nothing is sent.
void childProcess::killGroup(int signal) {
    if (!m_reaped) ::kill(-m_pid, signal);
}

runResult childProcess::wait() {
    reap(true);
    runResult result;
    result.exitCode = exitCodeOf(m_status);
    result.peakKiB = m_peakKiB;
    // Output is read only when it was captured; with outFile set, the field stays empty.
    if (m_capture) result.output = readText(m_outPath);
    return result;
}

runResult runArgs(const std::vector<std::string>& args, const runOptions& options) {
    // wait reaps the temporary, so its destructor only removes the capture folder.
    return childProcess(args, options).wait();
}

runResult runProgram(const std::vector<std::string>& args, const std::string& workDir) {
    // The macro KELVA_EXE goes first and becomes args[0], the program that is run.
    std::vector<std::string> all{KELVA_EXE};
    all.insert(all.end(), args.begin(), args.end());
    runOptions options;
    options.workDir = workDir;
    return runArgs(all, options);
}

// Unlike childProcess, the child runs fn in the same process image without exec, and only standard
// output is redirected. The exit code is 0 when fn returns, or else that of the exit or signal
// that ended fn first.
runResult runInChild(const std::function<void()>& fn) {
    tempFolder capture("kelva_child");
    const std::string outPath = capture.file("stdout.txt");
    std::cout.flush();
    const pid_t pid = ::fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        const int fd = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0) ::_exit(127);
        ::dup2(fd, STDOUT_FILENO);
        ::close(fd);
        fn();
        std::cout.flush();
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    runResult result;
    result.exitCode = exitCodeOf(status);
    // The file is read only after waitpid has returned, so it holds everything the child wrote.
    result.output = readText(outPath);
    return result;
}

void forbidNewThreads() {
    // The stack's soft limit becomes 1 GiB with no hard limit, and the address space becomes 512
    // MiB. If either call fails, the child ends with 120 before the program starts.
    const rlimit stack{1L << 30, RLIM_INFINITY};
    const rlimit space{512L << 20, 512L << 20};
    if (::setrlimit(RLIMIT_STACK, &stack) != 0 || ::setrlimit(RLIMIT_AS, &space) != 0) ::_exit(120);
}

runResult runPrepared(const std::string& folder, const std::vector<std::string>& options,
                      const std::function<void()>& prepare) {
    std::vector<std::string> args{KELVA_EXE, folder};
    args.insert(args.end(), options.begin(), options.end());
    runOptions run;
    run.prepare = prepare;
    return runArgs(args, run);
}

runResult runUnshared(const std::string& script, const std::vector<std::string>& scriptArgs) {
    // sh -c takes the word after the script as $0, here sh, so scriptArgs become $1, $2 and so on.
    // -r maps the caller to root in a new user namespace, and -m gives it a private mount
    // namespace.
    std::vector<std::string> args{"unshare", "-rm", "sh", "-c", script, "sh"};
    args.insert(args.end(), scriptArgs.begin(), scriptArgs.end());
    runOptions run;
    run.execFailed = skipped;  // no unshare: the script cannot mount either
    return runArgs(args, run);
}

std::map<std::string, std::string> outputsOf(const std::string& folder) {
    // A std::map keeps the names in order, so two folders compare equal exactly when they hold the
    // same names with the same text.
    std::map<std::string, std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(folder)) {
        const std::string name = e.path().filename().string();
        if (!e.is_regular_file() || name == "run.json") continue;
        std::string text = readText(e.path().string());
        if (name == "report.html") {
            // The date row is cut from its start up to, but not including, its newline; if there
            // is no newline, the erase reaches the end of the text.
            const std::size_t date = text.find("<tr><td>date (UTC)</td>");
            if (date != std::string::npos) text.erase(date, text.find('\n', date) - date);
        }
        files[name] = text;
    }
    return files;
}

}  // namespace kelva::test
