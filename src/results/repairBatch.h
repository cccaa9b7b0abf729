// The cleaning of a whole results folder as one change: while a batch is open
// the repairs of the printer only write their repaired copies (tmp_<file>);
// commit then writes the cleaning's journal and replaces every original by its
// copy, in the order the repairs were made. A repair that fails anywhere
// therefore leaves every result file as it was, and an interruption between
// the replacements leaves files that are either original or completely
// repaired, with the journal that tells which.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kelva {

class repairBatch {
public:
    // Becomes the open batch until it is destroyed.
    repairBatch();
    // Removes every copy that was not committed.
    ~repairBatch();
    repairBatch(const repairBatch&) = delete;
    repairBatch& operator=(const repairBatch&) = delete;

    // The batch repairs stage their copies in; nullptr when none is open.
    static repairBatch* current();

    // A complete repaired copy waiting to replace its original.
    struct staged {
        std::string copy;
        std::string original;
        std::uint64_t originalSize;
        std::uint64_t copySize;
        std::uint64_t copyChecksum;
    };
    void stage(const staged& copy);

    // When every repair of the batch succeeded, writes the journal, renames
    // every copy over its original and removes the journal; otherwise
    // replaces nothing. false, after reporting, when not every original could
    // be replaced.
    bool commit(bool everyRepairSucceeded);

private:
    std::vector<staged> m_staged;
    std::size_t m_committed = 0;
    repairBatch* m_outer;
};

}  // namespace kelva
