// Whole-file writes that readers never see half done: the text goes to a
// temporary file in the same folder, which is then renamed over the target.
#pragma once

#include <string>

namespace kelva {

class atomicFile {
public:
    // false when the file could not be written; the target is then untouched.
    static bool write(const std::string& path, const std::string& text);
    // As write, but a failure ends the run with a message naming the file.
    static void writeOrExit(const std::string& path, const std::string& text);
};

}  // namespace kelva
