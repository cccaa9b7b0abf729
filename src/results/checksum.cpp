#include "results/checksum.h"

#include <algorithm>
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

std::uint64_t mixed(std::uint64_t hash, std::uint64_t word) {
    return std::rotl((hash ^ word) * multiplier, 29) * multiplier;
}

}  // namespace

void checksum::mixBlock(const char* bytes) {
    for (std::size_t i = 0; i < lanes; ++i) m_lanes[i] = mixed(m_lanes[i], littleEndianWord(bytes + 8 * i));
}

// Whole blocks are mixed straight from the input; pieces that split a block
// are collected first, so that the value does not depend on how the bytes were cut.
void checksum::add(const char* bytes, std::size_t n) {
    m_size += n;
    if (m_fill > 0) {
        const std::size_t taken = std::min(n, block - m_fill);
        std::memcpy(m_pending + m_fill, bytes, taken);
        m_fill += taken;
        bytes += taken;
        n -= taken;
        if (m_fill < block) return;
        mixBlock(m_pending);
        m_fill = 0;
    }
    for (; n >= block; bytes += block, n -= block) mixBlock(bytes);
    std::memcpy(m_pending, bytes, n);
    m_fill = n;
}

// The lanes in order, then the bytes of the unfinished block as words (the
// last one padded with zeros), then the length.
std::uint64_t checksum::value() const {
    std::uint64_t h = 0;
    for (const std::uint64_t lane : m_lanes) h = mixed(h, lane);
    char tail[block + 8] = {};
    std::memcpy(tail, m_pending, m_fill);
    for (std::size_t at = 0; at < m_fill; at += 8) h = mixed(h, littleEndianWord(tail + at));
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
