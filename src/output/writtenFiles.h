// The files this process has put in place through the one writer, in the
// order they were put there: what a run's record lists as its outputs. A
// target written twice is listed once, where it was first put.
#pragma once

#include <string>
#include <vector>

namespace kelva {

class writtenFiles {
public:
    // A target that now holds its new content (after the rename).
    static void note(const std::string& target);
    static std::vector<std::string> all();
};

}  // namespace kelva
