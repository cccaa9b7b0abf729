/*
 * Keeps the writer's targets in one process-wide, mutex-guarded list: note() appends a target not
 * yet listed, and all() returns a copy taken under the lock.
 */
#include "output/writtenFiles.h"

#include <algorithm>
#include <mutex>

namespace kelva {

namespace {

// The XDMF series is committed on its writer's thread.
struct targetList {
    std::mutex mutex;
    std::vector<std::string> targets;
};

targetList& list() {
    static targetList l;
    return l;
}

}  // namespace

void writtenFiles::note(const std::string& target) {
    targetList& l = list();
    const std::lock_guard<std::mutex> lock(l.mutex);
    // A linear search keeps each target at its first place: noting a, b, a leaves [a, b].
    if (std::find(l.targets.begin(), l.targets.end(), target) == l.targets.end()) l.targets.push_back(target);
}

std::vector<std::string> writtenFiles::all() {
    targetList& l = list();
    const std::lock_guard<std::mutex> lock(l.mutex);
    return l.targets;
}

}  // namespace kelva
