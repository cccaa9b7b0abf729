/*
 * Writes a text file through a temporaryFile beside its target. The buffer class below sends the
 * stream's bytes straight to the temporary's descriptor, and commit then renames the temporary
 * over the target. While a batch is open, commit only closes the file and hands its temporary to
 * the batch. commitAll then replaces all those targets together through replacementSet. Every
 * failure ends the run through fatalMessage naming the path, after the temporary is removed.
 */
#include "output/outputFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <streambuf>

#include "input/printer.h"
#include "output/replacementSet.h"

namespace kelva {

namespace {

[[noreturn]] void reportUnwritten(const std::string& path, int error) {
    printer::fatalMessage("FATAL ERROR: Could not write " + path + ": " + std::strerror(error));
}

}  // namespace

// Large writes straight to the file descriptor; the first failed write is kept
// and reported when the file is committed.
class outputFile::buffer : public std::streambuf {
public:
    // The 64 KiB array is the put area; overflow and sync drain it.
    explicit buffer(int fd) : m_fd(fd) { setp(m_data, m_data + sizeof m_data); }

    // Writes out what is buffered: the error of the first write that
    // failed, 0 when all went out.
    int finish() {
        drain();
        return m_error;
    }

protected:
    int_type overflow(int_type ch) override {
        if (!drain()) return traits_type::eof();
        // An eof argument is only a flush request, so success is returned without storing a
        // character.
        if (traits_type::eq_int_type(ch, traits_type::eof())) return traits_type::not_eof(ch);
        *pptr() = traits_type::to_char_type(ch);
        pbump(1);
        return ch;
    }
    int sync() override { return drain() ? 0 : -1; }

private:
    bool drain() {
        const char* from = pbase();
        while (m_error == 0 && from < pptr()) {
            // A short write advances `from` and loops; EINTR retries. A zero-byte write counts as
            // EIO, so the loop cannot spin forever.
            const ssize_t n = ::write(m_fd, from, static_cast<std::size_t>(pptr() - from));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) m_error = n < 0 ? errno : EIO;
            else from += n;
        }
        // The put area is reset even after a failure. Later output is then accepted and dropped,
        // and the kept error is reported at commit.
        setp(m_data, m_data + sizeof m_data);
        return m_error == 0;
    }

    int m_fd;
    int m_error = 0;
    char m_data[1 << 16];
};

// m_file is built in the initializer list, so it creates the temporary before its error is
// checked.
outputFile::outputFile(std::string path) : m_path(std::move(path)), m_file(m_path) {
    if (m_file.error() != 0) reportUnwritten(m_path, m_file.error());
    m_buffer = std::make_unique<buffer>(m_file.fd());
    m_stream = std::make_unique<std::ostream>(m_buffer.get());
}

outputFile::~outputFile() { discard(); }

outputFile::outputFile(outputFile&& other) noexcept = default;

outputFile& outputFile::operator=(outputFile&& other) noexcept {
    if (this != &other) {
        discard();
        m_path = std::move(other.m_path);
        m_file = std::move(other.m_file);
        m_buffer = std::move(other.m_buffer);
        m_stream = std::move(other.m_stream);
    }
    return *this;
}

std::ostream& outputFile::stream() { return *m_stream; }

void outputFile::commit() {
    m_stream->flush();
    int error = m_buffer->finish();
    // In a batch the closed temporary moves into the batch and stays registered for removal at
    // exit until commitAll replaces its target.
    if (error == 0 && s_batch != nullptr) {
        error = m_file.closeFile();
        if (error == 0) s_batch->m_files.push_back(std::move(m_file));
    } else if (error == 0) {
        error = m_file.commit();
    }
    // After success m_file is moved-from or released, so discard only frees the stream and buffer;
    // after failure it removes the temporary first.
    discard();
    if (error != 0) reportUnwritten(m_path, error);
}

void outputFile::discard() noexcept {
    m_file.discard();
    // The stream refers to the buffer, so the stream goes first.
    m_stream.reset();
    m_buffer.reset();
}

// The newest batch replaces any pointer already stored.
outputFile::batch::batch() { s_batch = this; }

outputFile::batch::~batch() { s_batch = nullptr; }

std::vector<std::string> outputFile::batch::commitAll() {
    // Cleared first, so a commit made after this call renames its file directly.
    s_batch = nullptr;
    std::vector<std::string> targets;
    // Targets are read before m_files is cleared.
    for (const temporaryFile& f : m_files) targets.push_back(f.target());
    std::string failed;
    const int error = replacementSet::commit(m_files, failed);
    m_files.clear();
    if (error != 0) reportUnwritten(failed, error);
    return targets;
}

}  // namespace kelva
