#include "record/fileDigest.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

namespace kelva {

namespace {

class sha256 {
public:
    sha256() : m_context(EVP_MD_CTX_new(), &EVP_MD_CTX_free) {
        if (!m_context || EVP_DigestInit_ex(m_context.get(), EVP_sha256(), nullptr) != 1) m_context.reset();
    }
    bool add(const void* data, std::size_t size) {
        return m_context && EVP_DigestUpdate(m_context.get(), data, size) == 1;
    }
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

}  // namespace

std::string fileDigest::sha256Of(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return "";
    sha256 digest;
    char block[1 << 16];
    bool good = true;
    for (;;) {
        const ssize_t n = ::read(fd, block, sizeof block);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            good = n == 0;
            break;
        }
        if (!digest.add(block, static_cast<std::size_t>(n))) {
            good = false;
            break;
        }
    }
    ::close(fd);
    return good ? digest.hex() : "";
}

std::string fileDigest::sha256OfText(std::string_view text) {
    sha256 digest;
    return digest.add(text.data(), text.size()) ? digest.hex() : "";
}

}  // namespace kelva
