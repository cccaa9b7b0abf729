#include "results/checksum.h"

#include <bit>
#include <cstring>
#include <fstream>
#include <vector>

namespace kelva {

namespace {

constexpr std::uint64_t multiplier = 0x9e3779b97f4a7c15ULL;

// The same word for the same eight bytes on every host.
std::uint64_t littleEndianWord(const char* bytes) {
    std::uint64_t word = 0;
    std::memcpy(&word, bytes, sizeof word);
    if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
    return word;
}

std::uint64_t finalMix(std::uint64_t h) {
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdULL;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ULL;
    return h ^ (h >> 33);
}

}  // namespace

void checksum::mix(std::uint64_t word) { m_hash = std::rotl((m_hash ^ word) * multiplier, 29) * multiplier; }

// Whole words are mixed straight from the input; pieces that split a word are
// collected first, so that the value does not depend on how the bytes were cut.
void checksum::add(const char* bytes, std::size_t n) {
    m_size += n;
    while (n > 0) {
        if (m_fill == 0) {
            for (; n >= 8; bytes += 8, n -= 8) mix(littleEndianWord(bytes));
            if (n == 0) return;
        }
        m_word |= static_cast<std::uint64_t>(static_cast<unsigned char>(*bytes++)) << (8 * m_fill);
        --n;
        if (++m_fill == 8) {
            mix(m_word);
            m_word = 0;
            m_fill = 0;
        }
    }
}

std::uint64_t checksum::value() const {
    std::uint64_t h = m_hash;
    if (m_fill > 0) h = std::rotl((h ^ m_word) * multiplier, 29) * multiplier;
    return finalMix(h ^ m_size);
}

bool checksum::ofFile(const std::string& path, std::uint64_t& value) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    checksum sum;
    std::vector<char> buffer(1 << 16);
    while (in.read(buffer.data(), static_cast<std::streamsize>(buffer.size())) || in.gcount() > 0)
        sum.add(buffer.data(), static_cast<std::size_t>(in.gcount()));
    if (in.bad()) return false;
    value = sum.value();
    return true;
}

}  // namespace kelva
