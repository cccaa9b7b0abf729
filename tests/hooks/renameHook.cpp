// Preloaded into kelvaPost.x by tests: ends the process with SIGKILL right
// before or right after its n-th rename, as a kill or a power cut would, so
// that a cleaning can be interrupted between the replacements of two files.
// KELVA_HOOK_KILL_BEFORE_RENAME and KELVA_HOOK_KILL_AFTER_RENAME give n.
#include <dlfcn.h>

#include <csignal>
#include <cstdlib>

namespace kelva::test {
namespace {

int countFrom(const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr ? std::atoi(value) : 0;
}

}  // namespace
}  // namespace kelva::test

extern "C" int rename(const char* from, const char* to) {
    using renameFn = int (*)(const char*, const char*);
    static const auto next = reinterpret_cast<renameFn>(dlsym(RTLD_NEXT, "rename"));
    static int calls = 0;
    ++calls;
    if (calls == kelva::test::countFrom("KELVA_HOOK_KILL_BEFORE_RENAME")) std::raise(SIGKILL);
    const int result = next(from, to);
    if (calls == kelva::test::countFrom("KELVA_HOOK_KILL_AFTER_RENAME")) std::raise(SIGKILL);
    return result;
}
