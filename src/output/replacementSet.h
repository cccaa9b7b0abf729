// Files that only make sense together (a data file and the document that
// describes it) replaced as one: either every target gets its new file or
// every target keeps what it was, also when the run is killed in the middle
// of the replacement.
//
// commit first keeps each target's present state beside it: a second link to
// the old file (".<name>.prev<pid>-<n>"), or an empty mark when there was
// none (".<name>.none<pid>-<n>"). Then it renames the temporaries over their
// targets in order, and removes the kept states last. A rename that fails
// puts the kept states back. A run killed between two renames leaves
// temporaries of the later targets only: the next run's recover puts back
// the earlier targets, the only state in which a later temporary outlives an
// earlier one.
#pragma once

#include <string>
#include <vector>

#include "output/temporaryFile.h"

namespace kelva {

class replacementSet {
public:
    // The targets in the order their temporaries are made and renamed.
    explicit replacementSet(std::vector<std::string> targets);

    // Undoes a replacement that a killed run left half done and removes
    // every leftover of earlier runs beside the targets. Only for a caller
    // that knows no other run is writing these targets now.
    void recover() const;

    // The temporaries, one per target in order; the first that cannot be
    // made is returned with its error() set, and no later one is made.
    std::vector<temporaryFile> makeTemporaries() const;

    // Renames every temporary (closed and complete) over its target. 0, or
    // the errno of the step that failed with failed set to the target it
    // concerns: every target is then as it was and the temporaries are gone.
    static int commit(std::vector<temporaryFile>& files, std::string& failed);

private:
    std::vector<std::string> m_targets;
};

}  // namespace kelva
