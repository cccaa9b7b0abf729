/*
 * Hashes files and strings with SHA-256 through libcrypto's EVP interface, remembering each file's
 * digest by path under a mutex. A file is read again only when its size or modification time
 * differs from the remembered ones, so the report and the record share the work.
 */
#include "record/fileDigest.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <memory>
#include <mutex>

namespace kelva {

namespace {

class sha256 {
public:
    // A context that fails to allocate or initialise is dropped, so add() and hex() then fail and
    // the caller gets an empty string.
    sha256() : m_context(EVP_MD_CTX_new(), &EVP_MD_CTX_free) {
        if (!m_context || EVP_DigestInit_ex(m_context.get(), EVP_sha256(), nullptr) != 1) m_context.reset();
    }
    bool add(const void* data, std::size_t size) {
        return m_context && EVP_DigestUpdate(m_context.get(), data, size) == 1;
    }
    // Finishes the digest, so it is called once per object; each byte gives two digits, high
    // nibble first, so 0xa3 becomes "a3".
    std::string hex() {
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned int size = 0;
        if (!m_context || EVP_DigestFinal_ex(m_context.get(), digest, &size) != 1) return "";
        static const char digits[] = "0123456789abcdef";
        std::string text;
        for (unsigned int i = 0; i < size; ++i) {
            text += digits[digest[i] >> 4];
            text += digits[digest[i] & 0xf];
        }
        return text;
    }

private:
    std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX*)> m_context;
};

std::string digestOf(int fd) {
    sha256 digest;
    char block[1 << 16];
    for (;;) {
        // Reads 64 KiB at a time until end of file, retrying a read interrupted by a signal; any
        // other read or hashing failure gives an empty string.
        const ssize_t n = ::read(fd, block, sizeof block);
        if (n < 0 && errno == EINTR) continue;
        if (n == 0) return digest.hex();
        if (n < 0 || !digest.add(block, static_cast<std::size_t>(n))) return "";
    }
}

// The digests made so far, by path, with the size and modification time
// the file had then: the report and the record hash the same inputs once.
struct knownDigest {
    off_t size = 0;
    timespec modified{};
    std::string sha256;
};

bool unchanged(const struct stat& now, const knownDigest& then) {
    return now.st_size == then.size && now.st_mtim.tv_sec == then.modified.tv_sec &&
           now.st_mtim.tv_nsec == then.modified.tv_nsec;
}

struct digestMemo {
    std::mutex mutex;
    std::map<std::string, knownDigest> digests;
};

digestMemo& memo() {
    static digestMemo m;
    return m;
}

}  // namespace

std::string fileDigest::sha256Of(const std::string& path) {
    struct stat before {};
    if (::stat(path.c_str(), &before) != 0) return "";
    digestMemo& m = memo();
    {
        const std::lock_guard<std::mutex> lock(m.mutex);
        const auto k = m.digests.find(path);
        if (k != m.digests.end() && unchanged(before, k->second)) return k->second.sha256;
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return "";
    const std::string digest = digestOf(fd);
    struct stat after {};
    // The digest is remembered only when the size and modification time after reading match those
    // before, so a file written during the read is hashed again next time.
    const bool kept = !digest.empty() && ::fstat(fd, &after) == 0 && unchanged(after, {before.st_size, before.st_mtim, ""});
    ::close(fd);
    if (kept) {
        const std::lock_guard<std::mutex> lock(m.mutex);
        m.digests[path] = {after.st_size, after.st_mtim, digest};
    }
    return digest;
}

std::string fileDigest::sha256OfText(std::string_view text) {
    sha256 digest;
    return digest.add(text.data(), text.size()) ? digest.hex() : "";
}

}  // namespace kelva
