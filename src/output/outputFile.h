// A text file that kelvaPost writes, replaced whole or not at all: the text
// goes to a temporaryFile beside the target, which is renamed over the target
// only when the file is complete. A link standing under the target's name is
// replaced, never written through, and a run that stops early never leaves a
// half-written file under the final name (nor, once it has ended, its
// temporary). A folder on the way that is reached through a link works as
// any folder.
#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "output/temporaryFile.h"

namespace kelva {

class outputFile {
public:
    // Creates the temporary; a temporary that cannot be created ends the run
    // with a message naming the target.
    explicit outputFile(std::string path);
    ~outputFile();
    outputFile(outputFile&& other) noexcept;
    outputFile& operator=(outputFile&& other) noexcept;
    outputFile(const outputFile&) = delete;
    outputFile& operator=(const outputFile&) = delete;

    std::ostream& stream();
    const std::string& path() const { return m_path; }

    // Writes out what is buffered and puts the file in place of the target. A
    // write, close or rename that fails ends the run with a message naming
    // the target; the temporary is removed and the target stays as it was.
    void commit();

    // A file of the text given, written in one go.
    static void writeText(const std::string& path, const std::string& text) {
        write(path, [&](std::ostream& out) { out << text; });
    }

    // The file written in one go: creates, writes with fill, commits.
    template <class Fill>
    static void write(const std::string& path, Fill&& fill) {
        outputFile file(path);
        fill(file.stream());
        file.commit();
    }

    // Outputs that stand together (the files of one merge): while a batch is
    // open, commit only completes a file, and commitAll puts every completed
    // file in place at once. A run that stops before, or a rename that
    // fails, leaves every target as it was.
    class batch {
    public:
        batch();   // one at a time
        ~batch();  // removes the temporaries of files never put in place
        batch(const batch&) = delete;
        batch& operator=(const batch&) = delete;
        // Ends the run naming the target when a rename fails; returns the targets put in place.
        std::vector<std::string> commitAll();

    private:
        friend class outputFile;
        std::vector<temporaryFile> m_files;
    };

private:
    class buffer;
    void discard() noexcept;

    inline static batch* s_batch = nullptr;

    std::string m_path;
    temporaryFile m_file;
    std::unique_ptr<buffer> m_buffer;
    std::unique_ptr<std::ostream> m_stream;
};

}  // namespace kelva
