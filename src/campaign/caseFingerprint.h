// What the partial results of a case were made from: the program version,
// the results folder, the options that change results, and the name, size
// and modification time of every file directly in the results folder (the
// records a simulation writes; the processed/ and VTK/ folders other
// commands add are left out). Partial results whose fingerprint matches the
// current one are up to date and are not made again.
#pragma once

#include <string>

namespace kelva {

struct campaignCase;

class caseFingerprint {
public:
    static std::string of(const campaignCase& c, const std::string& options);
};

}  // namespace kelva
