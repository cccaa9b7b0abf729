#include "output/outputFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <streambuf>
#include <vector>

#include "input/printer.h"

namespace kelva {

namespace {

// Temporaries not yet committed. A fatal report ends the process through
// exit, which skips the destructors of the open files but runs this one.
struct temporaryList {
    std::vector<std::string> paths;
    ~temporaryList() {
        for (const std::string& p : paths) ::unlink(p.c_str());
    }
    void remove(const std::string& path) {
        const auto at = std::find(paths.begin(), paths.end(), path);
        if (at != paths.end()) paths.erase(at);
    }
};

temporaryList& liveTemporaries() {
    static temporaryList list;
    return list;
}

[[noreturn]] void reportUnwritten(const std::string& path, int error) {
    printer::fatalMessage("FATAL ERROR: Could not write " + path + ": " + std::strerror(error));
}

// Beside the target, hidden, and named after it so that a leftover of a
// killed run says what it was.
std::string temporaryName(const std::string& path, int attempt) {
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash);
    // Room for the suffix within the longest name a file system allows.
    const std::string name = (slash == std::string::npos ? path : path.substr(slash + 1)).substr(0, 200);
    return folder + "/." + name + ".part" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
}

}  // namespace

// Large writes straight to the file descriptor; the first failed write is kept
// and reported when the file is committed.
class outputFile::buffer : public std::streambuf {
public:
    explicit buffer(int fd) : m_fd(fd) { setp(m_data, m_data + sizeof m_data); }
    ~buffer() override { close(); }

    int error() const { return m_error; }

    // The error of the last write or of the close, 0 when all went out.
    int close() {
        if (m_fd < 0) return m_error;
        drain();
        if (::close(m_fd) != 0 && m_error == 0) m_error = errno;
        m_fd = -1;
        return m_error;
    }

protected:
    int_type overflow(int_type ch) override {
        if (!drain()) return traits_type::eof();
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
            const ssize_t n = ::write(m_fd, from, static_cast<std::size_t>(pptr() - from));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) m_error = n < 0 ? errno : EIO;
            else from += n;
        }
        setp(m_data, m_data + sizeof m_data);
        return m_error == 0;
    }

    int m_fd;
    int m_error = 0;
    char m_data[1 << 16];
};

outputFile::outputFile(std::string path) : m_path(std::move(path)) {
    int fd = -1;
    // A name already taken (a leftover, a file of another run) is never reused.
    for (int attempt = 0; fd < 0; ++attempt) {
        m_temporary = temporaryName(m_path, attempt);
        fd = ::open(m_temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && (errno != EEXIST || attempt >= 1000)) reportUnwritten(m_path, errno);
    }
    liveTemporaries().paths.push_back(m_temporary);
    m_buffer = std::make_unique<buffer>(fd);
    m_stream = std::make_unique<std::ostream>(m_buffer.get());
}

outputFile::~outputFile() { discard(); }

outputFile::outputFile(outputFile&& other) noexcept = default;

outputFile& outputFile::operator=(outputFile&& other) noexcept {
    if (this != &other) {
        discard();
        m_path = std::move(other.m_path);
        m_temporary = std::move(other.m_temporary);
        m_buffer = std::move(other.m_buffer);
        m_stream = std::move(other.m_stream);
    }
    return *this;
}

std::ostream& outputFile::stream() { return *m_stream; }

void outputFile::commit() {
    m_stream->flush();
    int error = m_buffer->close();
    if (error == 0 && std::rename(m_temporary.c_str(), m_path.c_str()) != 0) error = errno;
    if (error != 0) {
        discard();
        reportUnwritten(m_path, error);
    }
    liveTemporaries().remove(m_temporary);
    m_stream.reset();
    m_buffer.reset();
}

void outputFile::discard() noexcept {
    if (!m_buffer) return;
    m_buffer->close();
    ::unlink(m_temporary.c_str());
    liveTemporaries().remove(m_temporary);
    m_stream.reset();
    m_buffer.reset();
}

}  // namespace kelva
