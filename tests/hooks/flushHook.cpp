// Preloaded into kelvaPost.x by tests: ends the process with SIGKILL when it
// calls H5Fflush for the n-th time (n from KELVA_HOOK_KILL_AT_FLUSH), before
// that flush, as a kill in the middle of a step would: the steps before are
// flushed, the step being written is not.
#include <dlfcn.h>
#include <hdf5.h>

#include <csignal>
#include <cstdlib>

extern "C" herr_t H5Fflush(hid_t object, H5F_scope_t scope) {
    using flushFn = herr_t (*)(hid_t, H5F_scope_t);
    static const auto next = reinterpret_cast<flushFn>(dlsym(RTLD_NEXT, "H5Fflush"));
    static int calls = 0;
    const char* at = std::getenv("KELVA_HOOK_KILL_AT_FLUSH");
    if (at != nullptr && ++calls == std::atoi(at)) std::raise(SIGKILL);
    return next(object, scope);
}
