#include "output/replacementSet.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <map>
#include <utility>

#include "output/writtenFiles.h"

namespace kelva {

namespace {

// What a target was before the set replaced it.
struct keptState {
    std::string path;  // the second link (prev) or the mark (none)
    bool none = false;
};

const char* const previousKind = "prev";
const char* const noneKind = "none";

// Empty when the state could not be kept (errno set).
keptState keep(const std::string& target) {
    keptState kept;
    // A link standing at the target is kept as the link, never followed.
    kept.path = temporaryFile::makeBeside(target, previousKind, [&](const std::string& name) {
        return ::linkat(AT_FDCWD, target.c_str(), AT_FDCWD, name.c_str(), 0) == 0;
    });
    if (!kept.path.empty() || errno != ENOENT) return kept;
    kept.none = true;
    kept.path = temporaryFile::makeBeside(target, noneKind, [](const std::string& name) {
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        return fd >= 0 && ::close(fd) == 0;
    });
    return kept;
}

// Puts the kept state back in place of target. A mark is removed only after
// its target, so that a run killed in between leaves it for recover.
void putBack(const keptState& kept, const std::string& target) {
    if (kept.none) {
        ::unlink(target.c_str());
        ::unlink(kept.path.c_str());
    } else {
        std::rename(kept.path.c_str(), target.c_str());
    }
}

void removeKept(const std::vector<keptState>& kept) {
    for (const keptState& k : kept) ::unlink(k.path.c_str());
}

}  // namespace

replacementSet::replacementSet(std::vector<std::string> targets) : m_targets(std::move(targets)) {}

void replacementSet::recover() const {
    // Every leftover by the process that made it, per target.
    struct leftovers {
        std::map<std::size_t, std::string> part, prev, none;
    };
    std::map<long, leftovers> byOwner;
    for (std::size_t i = 0; i < m_targets.size(); ++i) {
        for (const auto& f : temporaryFile::namedBeside(m_targets[i], "part")) byOwner[f.owner].part[i] = f.path;
        for (const auto& f : temporaryFile::namedBeside(m_targets[i], previousKind)) byOwner[f.owner].prev[i] = f.path;
        for (const auto& f : temporaryFile::namedBeside(m_targets[i], noneKind)) byOwner[f.owner].none[i] = f.path;
    }
    for (const auto& [owner, left] : byOwner) {
        // Targets before the first temporary left were renamed over, if the
        // run got as far as keeping their states; with no temporary left the
        // replacement was complete.
        const std::size_t firstLeft = left.part.empty() ? 0 : left.part.begin()->first;
        for (std::size_t i = 0; i < firstLeft; ++i) {
            if (left.prev.count(i) != 0) putBack({left.prev.at(i), false}, m_targets[i]);
            if (left.none.count(i) != 0) putBack({left.none.at(i), true}, m_targets[i]);
        }
        for (const auto* files : {&left.part, &left.prev, &left.none})
            for (const auto& entry : *files) ::unlink(entry.second.c_str());
    }
}

std::vector<temporaryFile> replacementSet::makeTemporaries() const {
    std::vector<temporaryFile> files;
    for (const std::string& target : m_targets) {
        files.emplace_back(target);
        if (files.back().error() != 0) break;
    }
    return files;
}

int replacementSet::commit(std::vector<temporaryFile>& files, std::string& failed) {
    const auto fail = [&](std::size_t at, int error) {
        failed = files[at].target();
        for (temporaryFile& f : files) f.discard();
        return error;
    };
    for (std::size_t i = 0; i < files.size(); ++i)
        if (const int error = files[i].closeFile()) return fail(i, error);
    std::vector<keptState> kept;
    for (std::size_t i = 0; i < files.size(); ++i) {
        kept.push_back(keep(files[i].target()));
        if (kept.back().path.empty()) {
            const int error = errno;
            kept.pop_back();
            removeKept(kept);
            return fail(i, error);
        }
    }
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (std::rename(files[i].path().c_str(), files[i].target().c_str()) != 0) {
            const int error = errno;
            for (std::size_t j = 0; j < i; ++j) putBack(kept[j], files[j].target());
            fail(i, error);
            removeKept(kept);
            return error;
        }
        files[i].release();
    }
    removeKept(kept);
    for (const temporaryFile& f : files) writtenFiles::note(f.target());
    return 0;
}

}  // namespace kelva
