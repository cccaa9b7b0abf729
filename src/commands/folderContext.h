// One results folder as every command of a run meets it: checked once by the
// one definition of a results folder, locked for the whole run (shared for
// reading, exclusive for a cleaning), its setup.txt and time.dat each read
// once, the output times selected once, and the mooring system built once
// for our commands. Every command and every campaign case starts here, so no
// command can forget the lock or a check.
#pragma once

#include <memory>
#include <string>

#include "commands/timeKeeper.h"
#include "input/reader.h"
#include "results/folderLock.h"
#include "results/timeIndex.h"

namespace kelva {

class mooringSystem;
class runOptions;

class folderContext {
public:
    // A folder that is no results folder, or whose setup.txt or time.dat
    // cannot be read or holds no time, ends the run naming the folder and
    // what is missing, before anything is created.
    folderContext(const std::string& folder, const runOptions& options, folderLock::kind lock);
    ~folderContext();
    folderContext(const folderContext&) = delete;
    folderContext& operator=(const folderContext&) = delete;

    const std::string& folder() const { return m_folder; }
    reader& caseReader() { return m_reader; }
    const runOptions& options() const { return m_options; }
    // The output times asked for, selected against the stored ones at the
    // first call (a step that would give far too many outputs ends the run).
    const timeKeeper& times();
    // The system our commands share, built at the first call; every walk
    // over it starts by reloading its first time.
    mooringSystem& system();
    // A system of its own for one of the Layout's commands (-vtk, -print,
    // -clean), each of which builds one; it replaces the shared one, so a
    // later command of ours walks it.
    mooringSystem& newSystem();
    // After a cleaning rewrote the folder: time.dat is read again and the
    // next system is built on the repaired files.
    void reread();

private:
    void readTimes();

    std::string m_folder;
    const runOptions& m_options;
    folderLock m_lock;
    reader m_reader;
    timeIndex m_stored;
    timeKeeper m_keeper;
    bool m_selected = false;
    std::unique_ptr<mooringSystem> m_system;
};

}  // namespace kelva
