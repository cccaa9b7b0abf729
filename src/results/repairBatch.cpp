#include "results/repairBatch.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

namespace kelva {

namespace {

repairBatch* openBatch = nullptr;

}  // namespace

repairBatch::repairBatch() : m_outer(openBatch) { openBatch = this; }

repairBatch::~repairBatch() {
    for (std::size_t i = m_committed; i < m_staged.size(); ++i) std::remove(m_staged[i].first.c_str());
    openBatch = m_outer;
}

repairBatch* repairBatch::current() { return openBatch; }

void repairBatch::stage(const std::string& copy, const std::string& original) { m_staged.emplace_back(copy, original); }

bool repairBatch::commit(bool everyRepairSucceeded) {
    if (!everyRepairSucceeded) {
        std::cout << "FATAL ERROR: No result file was changed, since not every file could be repaired." << std::endl;
        return false;
    }
    for (; m_committed < m_staged.size(); ++m_committed) {
        const auto& [copy, original] = m_staged[m_committed];
        if (std::rename(copy.c_str(), original.c_str()) == 0) continue;
        std::cout << "FATAL ERROR: Could not repair " << original << ": could not replace it: " << std::strerror(errno)
                  << std::endl;
        return false;
    }
    return true;
}

}  // namespace kelva
