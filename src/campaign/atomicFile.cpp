/*
 * Writes a whole file by first writing a temporary copy beside it and then renaming it over the
 * target. A reader therefore sees either the old text or the complete new text, never a partial
 * write.
 */
#include "campaign/atomicFile.h"

#include <cstdio>
#include <fstream>
#include <unistd.h>

#include "input/printer.h"

namespace kelva {

bool atomicFile::write(const std::string& path, const std::string& text) {
    // The process id keeps parallel writers of the same file apart.
    const std::string temporary = path + ".tmp" + std::to_string(::getpid());
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        out.flush();
        // A failed open or write leaves the stream bad; the temporary file is then removed and the
        // target is left untouched.
        if (!out) {
            std::remove(temporary.c_str());
            return false;
        }
    }
    // If the rename fails, the old target remains and the temporary file is removed, so no stray
    // copy is left behind.
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

void atomicFile::writeOrExit(const std::string& path, const std::string& text) {
    // This variant reports a failure through printer::fatalMessage instead of returning false to
    // the caller.
    if (!write(path, text)) printer::fatalMessage("FATAL ERROR: Could not write " + path);
}

}  // namespace kelva
