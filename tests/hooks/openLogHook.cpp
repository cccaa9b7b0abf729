// Preloaded into kelvaPost.x by tests: appends the name of every file the
// process opens under one of the watched names (time.dat, setup.txt) to the
// log named by KELVA_HOOK_OPEN_LOG, one line per open, so that a test can
// count how often a run reads each of them.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

bool watched(const char* path) {
    if (path == nullptr) return false;
    const char* slash = std::strrchr(path, '/');
    const char* name = slash != nullptr ? slash + 1 : path;
    return std::strcmp(name, "time.dat") == 0 || std::strcmp(name, "setup.txt") == 0;
}

// Written with the plain system calls, so the log's own writes are not logged.
void note(const char* path) {
    if (!watched(path)) return;
    const char* log = std::getenv("KELVA_HOOK_OPEN_LOG");
    if (log == nullptr) return;
    const int fd = static_cast<int>(::syscall(SYS_openat, AT_FDCWD, log, O_WRONLY | O_APPEND | O_CREAT, 0644));
    if (fd < 0) return;
    const std::size_t n = std::strlen(path);
    [[maybe_unused]] const ssize_t a = ::write(fd, path, n);
    [[maybe_unused]] const ssize_t b = ::write(fd, "\n", 1);
    ::close(fd);
}

template <class fn>
fn next(const char* name) {
    return reinterpret_cast<fn>(dlsym(RTLD_NEXT, name));
}

mode_t modeOf(int flags, va_list args) {
    return (flags & (O_CREAT | O_TMPFILE)) != 0 ? static_cast<mode_t>(va_arg(args, int)) : 0;
}

}  // namespace

extern "C" {

int open(const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeOf(flags, args);
    va_end(args);
    note(path);
    static const auto real = next<int (*)(const char*, int, ...)>("open");
    return real(path, flags, mode);
}

int open64(const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeOf(flags, args);
    va_end(args);
    note(path);
    static const auto real = next<int (*)(const char*, int, ...)>("open64");
    return real(path, flags, mode);
}

int openat(int dir, const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeOf(flags, args);
    va_end(args);
    note(path);
    static const auto real = next<int (*)(int, const char*, int, ...)>("openat");
    return real(dir, path, flags, mode);
}

int openat64(int dir, const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeOf(flags, args);
    va_end(args);
    note(path);
    static const auto real = next<int (*)(int, const char*, int, ...)>("openat64");
    return real(dir, path, flags, mode);
}

FILE* fopen(const char* path, const char* mode) {
    note(path);
    static const auto real = next<FILE* (*)(const char*, const char*)>("fopen");
    return real(path, mode);
}

FILE* fopen64(const char* path, const char* mode) {
    note(path);
    static const auto real = next<FILE* (*)(const char*, const char*)>("fopen64");
    return real(path, mode);
}

}  // extern "C"
