// Small helpers shared by every test program: temporary folders, whole-file
// reads and writes, and running the built program on a folder.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <map>
#include <string>
#include <vector>

namespace kelva::test {

// A fresh empty folder under the system temp directory, removed on destruction.
class tempFolder {
public:
    explicit tempFolder(const std::string& tag = "kelva");
    ~tempFolder();
    tempFolder(const tempFolder&) = delete;
    tempFolder& operator=(const tempFolder&) = delete;
    const std::filesystem::path& path() const { return m_path; }
    std::string str() const { return m_path.string(); }
    std::string file(const std::string& name) const { return (m_path / name).string(); }

private:
    std::filesystem::path m_path;
};

void writeText(const std::string& path, const std::string& text);
std::string readText(const std::string& path);
// Every regular file directly in folder, by name, with its content, but what
// says when the run was made: run.json is left out and the report's date row
// taken out, so that two runs that wrote the same figures compare equal.
std::map<std::string, std::string> outputsOf(const std::string& folder);
std::vector<std::string> readLines(const std::string& path);

// Output and exit code of one run of the built kelvaPost.x (or of another program).
struct runResult {
    int exitCode = -1;   // 128 + the signal for a child ended by one
    std::string output;  // standard output when captured
    long peakKiB = 0;    // largest resident set of the child and of every process it waited for
};

// How runArgs and childProcess start a program.
struct runOptions {
    std::string workDir;            // run there when not empty
    std::string outFile;            // standard output into this file; empty: captured into runResult::output
    bool appendOut = false;         // append to outFile instead of replacing it
    bool errToo = false;            // standard error into the same place as standard output
    bool ownGroup = false;          // in a process group of its own, for childProcess::killGroup
    int execFailed = 127;           // exit code when the program cannot be started
    std::function<void()> prepare;  // run in the child just before the program starts
};

// A program started in a child process: args[0] is its path (or a name found on
// PATH), the rest its arguments, passed as they are (no shell).
class childProcess {
public:
    childProcess(const std::vector<std::string>& args, const runOptions& options = {});
    ~childProcess();  // kills and reaps a child still running
    childProcess(const childProcess&) = delete;
    childProcess& operator=(const childProcess&) = delete;
    // True once the child has ended (does not block).
    bool finished();
    // Sends signal to the child's process group (started with ownGroup).
    void killGroup(int signal);
    // Waits for the child to end; exit code, captured output and peak memory.
    runResult wait();

private:
    std::optional<tempFolder> m_capture;  // where standard output is captured
    std::string m_outPath;
    int m_pid = -1;
    int m_status = 0;
    long m_peakKiB = 0;
    bool m_reaped = false;
    bool reap(bool block);
};

// Runs a program to its end (see childProcess).
runResult runArgs(const std::vector<std::string>& args, const runOptions& options = {});

// Runs kelvaPost.x with the given arguments (no shell quoting needed), in the
// given working directory when not empty.
runResult runProgram(const std::vector<std::string>& args, const std::string& workDir = "");

// Runs fn in a child process with standard output captured, so that fatal
// paths (which end the process) can be checked for their exact text and exit
// code. When fn returns normally the exit code is 0.
runResult runInChild(const std::function<void()>& fn);

// Runs kelvaPost.x <folder> options in a child prepared by prepare (limits,
// environment, an alarm) just before the program starts.
runResult runPrepared(const std::string& folder, const std::vector<std::string>& options,
                      const std::function<void()>& prepare);

// A prepare step for runPrepared after which the program cannot start a
// thread: a new thread's stack is as large as the stack limit, which the
// address space cannot hold. (Not under AddressSanitizer, whose shadow memory
// needs far more address space.)
void forbidNewThreads();

// The exit code of a script of runUnshared that could not set up its mount.
constexpr int skipped = 77;

// Runs a shell script in new user and mount namespaces, where it may mount
// file systems; its arguments follow as $1, $2, ... The script exits with
// skipped when it cannot mount.
runResult runUnshared(const std::string& script, const std::vector<std::string>& scriptArgs);

}  // namespace kelva::test
