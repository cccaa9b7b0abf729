/*
 * Builds the per-folder state that every command uses: the folder is checked, then locked, then
 * its reader is opened, in member order, and time.dat is read into the stored index and the time
 * keeper. Output times are chosen on the first times() call, the mooring system is built by
 * system() or replaced by newSystem(), and reread() drops the system and reads the times again.
 */
#include "commands/folderContext.h"

#include <fstream>

#include "options/runOptions.h"
#include "results/restartOrder.h"
#include "results/resultsFolder.h"
#include "system/mooringSystem.h"

namespace kelva {

namespace {

// Checked before the lock and the reader: a folder that is none gets neither.
const std::string& checked(const std::string& folder) {
    resultsFolder::require(folder);
    return folder;
}

}  // namespace

folderContext::folderContext(const std::string& folder, const runOptions& options, folderLock::kind lock)
    : m_folder(checked(folder)), m_options(options), m_lock(folder, lock), m_reader(folder) {
    if (!m_reader.m_input) resultsFolder::reportNot(folder, "its setup.txt cannot be read.");
    readTimes();
}

folderContext::~folderContext() = default;

void folderContext::readTimes() {
    std::ifstream in(m_folder + "/time.dat", std::ios::binary);
    if (!in) resultsFolder::reportNot(m_folder, "its time.dat cannot be read.");
    // Both the index and the keeper are reset first, so a reread starts from empty values rather
    // than adding to the old records.
    m_stored = timeIndex();
    m_stored.build(in);
    if (m_stored.records() == 0) resultsFolder::reportNot(m_folder, "its time.dat holds no time.");
    m_keeper = timeKeeper();
    m_keeper.readTimeRange(m_stored.lines());
    const std::vector<double>& times = m_stored.lines().times;
    // Only the first records() times go to restartOrder, which marks the records to keep; clearing
    // m_selected makes the next times() choose again.
    m_keeper.keepRecords(restartOrder(std::vector<double>(times.begin(), times.begin() + m_stored.records())).kept());
    m_selected = false;
}

const timeKeeper& folderContext::times() {
    if (!m_selected) m_keeper.choose(m_options.times);
    m_selected = true;
    return m_keeper;
}

mooringSystem& folderContext::system() {
    if (!m_system) return newSystem();
    return *m_system;
}

mooringSystem& folderContext::newSystem() {
    // The old system closes its files before the new one opens them.
    m_system.reset();
    m_system = std::make_unique<mooringSystem>(m_reader, m_keeper.startTime, m_stored);
    return *m_system;
}

void folderContext::reread() {
    m_system.reset();
    readTimes();
}

}  // namespace kelva
