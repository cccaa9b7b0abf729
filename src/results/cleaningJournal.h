// The journal of a cleaning: written into the results folder once every
// repaired copy is complete and before the first original is replaced, and
// removed once the last one (time.dat) is. It lists every file with its size
// before and after the repair and the checksum of its repaired copy, so that
// a cleaning interrupted while it replaced the originals is finished from the
// journal alone: a file counts as replaced only when it holds exactly the
// repaired copy the journal describes, never because of its size.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kelva {

class cleaningJournal {
public:
    struct entry {
        std::string name;  // file name in the results folder
        std::uint64_t originalSize = 0;
        std::uint64_t repairedSize = 0;
        std::uint64_t checksum = 0;  // of the repaired copy
    };
    enum class outcome { none, finished, failed };

    static std::string pathIn(const std::string& folder);

    // Writes the whole journal and makes it durable; false with the reason
    // when it could not (an existing journal is never overwritten).
    static bool write(const std::string& folder, const std::vector<entry>& entries, std::string& reason);

    // Finishes the cleaning a complete journal in the folder records: every
    // copy that still waits replaces its original, then the journal goes.
    // A journal cut short was written before any replacement and is removed
    // with a warning (none). failed, after a report, when a file is neither
    // its original nor its repaired copy; the journal then stays.
    static outcome finish(const std::string& folder);
};

}  // namespace kelva
