// What the partial results of a case were made from: the program version,
// the results folder, the options that change results, and the name, size
// and modification time of every file directly in the results folder (the
// records a simulation writes; the processed/ and VTK/ folders other
// commands add are left out), and the content of every file an option names
// (-timeList). Partial results whose fingerprint matches the
// current one are up to date and are not made again.
#pragma once

#include <string>
#include <vector>

namespace kelva {

struct campaignCase;

class caseFingerprint {
public:
    static std::string of(const campaignCase& c, const std::string& options);
    // One line per file named by an option among these arguments (an option
    // whose value is a FILE), with the size and checksum of its content: to
    // go with the options' text, so that editing such a file reruns the cases.
    static std::string namedFiles(const std::vector<std::string>& arguments);
};

}  // namespace kelva
