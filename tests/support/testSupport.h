// Small helpers shared by every test program: temporary folders, whole-file
// reads and writes, and running the built program on a folder.
#pragma once

#include <filesystem>
#include <functional>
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
std::vector<std::string> readLines(const std::string& path);

// Output and exit code of one run of the built kelvaPost.x.
struct runResult {
    int exitCode = -1;
    std::string output;  // standard output
};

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

// The exit code of a script of runUnshared that could not set up its mount.
constexpr int skipped = 77;

// Runs a shell script in new user and mount namespaces, where it may mount
// file systems; its arguments follow as $1, $2, ... The script exits with
// skipped when it cannot mount.
runResult runUnshared(const std::string& script, const std::vector<std::string>& scriptArgs);

}  // namespace kelva::test
