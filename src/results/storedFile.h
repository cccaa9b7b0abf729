// The files of a results folder that kelvaPost reads (the case, time.dat,
// meshes and records) are opened only when they are regular files: opening a
// FIFO for reading waits for a writer that never comes, a device may never
// end, and a folder fails on its first read. Something else under such a name
// ends the run with a message naming the file, before it is opened.
#pragma once

#include <string>

namespace kelva {

class storedFile {
public:
    // Why path cannot be read as a stored file: empty for a regular file (or
    // a link to one), "the file is missing", or what stands there instead.
    static std::string problem(const std::string& path);
    // Ends the run naming the file unless it is a regular file or missing.
    static void requireRegularOrMissing(const std::string& path);
    // Ends the run naming the file unless it is a regular file.
    static void require(const std::string& path);
};

}  // namespace kelva
