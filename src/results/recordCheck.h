// The stored records checked against time.dat as the mooring system reads
// them, so that no output ever shows a value from a record that is missing,
// cut short or out of place as if it were a stored state. time.dat must hold
// a finite time on every line. Every record read must be complete and start
// with the time of its line of time.dat. A record that a run stopped writing
// ends a walk over the stored times with a warning; a record asked for by its
// time that cannot be read, and any record that does not belong to its line,
// end the run with a message naming the file and the record.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "results/timeTolerance.h"

namespace kelva {

class cable;
class dynamicRigidBody;
struct timeLines;

class recordCheck {
public:
    // Checks the times of the lines of <folder>/time.dat, which it reads
    // from `lines` for as long as it is used (they must outlive it), and
    // warns about binary record files that end with an incomplete record
    // after the last one time.dat lists (a text line is judged when it is
    // read). Called once the objects have opened their files.
    void open(const std::string& folder, const timeLines& lines, const std::vector<cable*>& cables,
              const std::vector<dynamicRigidBody*>& bodies);

    // The time the next object (cables first, then bodies, in their order)
    // returned for the record it has just read.
    void note(double time);

    // Every object has read record k, asked for by time: ends the run unless
    // each read it whole and it belongs to line k of time.dat.
    void require(int k);

    // Every object has read record k as the next one of a walk (k = 0 when
    // it is not known): false, with a warning, when a file ends before the
    // record is complete. A record that is damaged otherwise ends the run.
    bool readOn(int k);

    int storedTimes() const;
    // The time of line k (from 1) of time.dat; NaN for a line it does not hold.
    double timeOf(int k) const;

private:
    struct file {
        std::string path;
        const cable* owner = nullptr;  // nullptr for a body
        std::uint64_t recordBytes = 0;  // 0: text records, one per line
        std::uint64_t completeRecords = 0;
        std::string meshPath;  // binary modal records are found through the mesh file
    };
    enum class outcome { whole, cutAtEnd, malformed };

    // Ends the run on a line without a finite time; warns when the times are out of an order a restart explains.
    void takeTimes(const timeLines& lines, const std::string& path);
    void add(file f);
    outcome outcomeOf(const file& f, int k, double time) const;
    // Ends the run unless the record of a file belongs to line k of time.dat.
    void checkTime(const file& f, int k, double time) const;
    [[noreturn]] void reportUnread(const file& f, int k, const std::string& reason) const;
    // Why a record of the file could not be read.
    static std::string reasonFor(const file& f);
    std::string recordName(int k) const;

    // The lines of time.dat, kept by their owner: a long run's times are held once.
    const timeLines* m_lines = nullptr;
    timeTolerance m_tolerance;    // when a record's time is that of its line
    std::vector<file> m_files;    // in the order of note
    std::vector<double> m_read;   // the times noted since the last check
};

}  // namespace kelva
