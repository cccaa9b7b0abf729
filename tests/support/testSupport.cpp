#include "support/testSupport.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>

namespace kelva::test {

namespace fs = std::filesystem;

tempFolder::tempFolder(const std::string& tag) {
    static std::atomic<int> counter{0};
    for (;;) {
        m_path = fs::temp_directory_path() /
                 (tag + "_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        if (fs::create_directory(m_path)) break;
    }
}

tempFolder::~tempFolder() {
    std::error_code ec;
    // A test may have made the folder read-only; give the write bits back first.
    for (auto it = fs::recursive_directory_iterator(m_path, ec); !ec && it != fs::recursive_directory_iterator(); ++it)
        fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    fs::permissions(m_path, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(m_path, ec);
}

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

std::vector<std::string> readLines(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}

runResult runProgram(const std::vector<std::string>& args, const std::string& workDir) {
    tempFolder capture("kelva_out");
    const std::string outPath = capture.file("stdout.txt");
    const pid_t pid = ::fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        const int fd = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0) ::_exit(127);
        ::dup2(fd, STDOUT_FILENO);
        ::close(fd);
        if (!workDir.empty() && ::chdir(workDir.c_str()) != 0) ::_exit(127);
        std::vector<char*> argv;
        std::string exe = KELVA_EXE;
        argv.push_back(exe.data());
        std::vector<std::string> copies(args);
        for (auto& a : copies) argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(exe.c_str(), argv.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    runResult result;
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.output = readText(outPath);
    return result;
}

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
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.output = readText(outPath);
    return result;
}

namespace {

// Runs the program with the given arguments in a child prepared by prepare.
runResult execInChild(const std::string& program, std::vector<std::string> args, const std::function<void()>& prepare) {
    return runInChild([&] {
        prepare();
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execvp(program.c_str(), argv.data());
        ::_exit(program == "unshare" ? skipped : 127);
    });
}

}  // namespace

runResult runPrepared(const std::string& folder, const std::vector<std::string>& options,
                      const std::function<void()>& prepare) {
    std::vector<std::string> args{KELVA_EXE, folder};
    args.insert(args.end(), options.begin(), options.end());
    return execInChild(KELVA_EXE, args, prepare);
}

runResult runUnshared(const std::string& script, const std::vector<std::string>& scriptArgs) {
    std::vector<std::string> args{"unshare", "-rm", "sh", "-c", script, "sh"};
    args.insert(args.end(), scriptArgs.begin(), scriptArgs.end());
    return execInChild("unshare", args, [] {});
}

}  // namespace kelva::test
