/*
 * Keeps a stack of open batches through a file-local pointer: each batch stores the one open
 * before it and restores it when destroyed, so current always gives the innermost. Repairs add
 * their copies with stage. commit writes the journal from the staged entries, then renames copies
 * over originals in staging order. m_committed counts how far that got, so the destructor removes
 * only copies not yet renamed.
 */
#include "results/repairBatch.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

#include "results/cleaningJournal.h"

namespace kelva {

namespace {

repairBatch* openBatch = nullptr;

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

repairBatch::repairBatch() : m_outer(openBatch) { openBatch = this; }

repairBatch::~repairBatch() {
    for (std::size_t i = m_committed; i < m_staged.size(); ++i) std::remove(m_staged[i].copy.c_str());
    openBatch = m_outer;
}

repairBatch* repairBatch::current() { return openBatch; }

void repairBatch::stage(const staged& copy) { m_staged.push_back(copy); }

bool repairBatch::commit(bool everyRepairSucceeded) {
    if (!everyRepairSucceeded) {
        std::cout << "FATAL ERROR: No result file was changed, since not every file could be repaired." << std::endl;
        return false;
    }
    if (m_staged.empty()) return true;
    // The journal lies in the folder of the first staged original; a path without '/' gives ".".
    const std::string folder = folderOf(m_staged.front().original);
    std::vector<cleaningJournal::entry> entries;
    for (const staged& s : m_staged)
        entries.push_back({nameOf(s.original), s.originalSize, s.copySize, s.copyChecksum});
    std::string reason;
    if (!cleaningJournal::write(folder, entries, reason)) {
        std::cout << "FATAL ERROR: No result file was changed, since the cleaning " << reason << "." << std::endl;
        return false;
    }
    for (; m_committed < m_staged.size(); ++m_committed) {
        const staged& s = m_staged[m_committed];
        if (std::rename(s.copy.c_str(), s.original.c_str()) == 0) continue;
        std::cout << "FATAL ERROR: Could not repair " << s.original << ": could not replace it: "
                  << std::strerror(errno) << std::endl;
        // Nothing is replaced yet, so removing the journal leaves the folder as it was, and the
        // destructor then removes every copy.
        if (m_committed == 0) {
            std::remove(cleaningJournal::pathIn(folder).c_str());
            return false;
        }
        // Some originals are replaced already: the journal and the copies
        // that wait let cleaning again finish the job.
        std::cout << "FATAL ERROR: Cleaning again finishes the job from " << cleaningJournal::pathIn(folder) << "."
                  << std::endl;
        // Counting every copy as committed keeps the destructor from removing the copies the
        // journal points to.
        m_committed = m_staged.size();
        return false;
    }
    // Every original is replaced, so the journal is no longer needed.
    std::remove(cleaningJournal::pathIn(folder).c_str());
    return true;
}

}  // namespace kelva
