// The cleaning of a whole results folder as one change: while a batch is open
// the repairs of the printer only write their repaired copies (tmp_<file>);
// commit then replaces every original by its copy, in the order the repairs
// were made. A repair that fails anywhere therefore leaves every result file
// as it was, and an interruption between the replacements leaves files that
// are either original or completely repaired.
#pragma once

#include <string>
#include <utility>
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
    void stage(const std::string& copy, const std::string& original);

    // When every repair of the batch succeeded, renames every copy over its
    // original; otherwise replaces nothing. false, after reporting, when not
    // every original could be replaced.
    bool commit(bool everyRepairSucceeded);

private:
    std::vector<std::pair<std::string, std::string>> m_staged;  // copy, original
    std::size_t m_committed = 0;
    repairBatch* m_outer;
};

}  // namespace kelva
