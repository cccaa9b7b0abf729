// A 64-bit checksum of a byte sequence, fed in pieces of any size, that tells
// a repaired copy from any other content of the same size. Not cryptographic:
// it guards against accidents, not against an adversary.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace kelva {

class checksum {
public:
    void add(const char* bytes, std::size_t n);
    std::uint64_t value() const;
    std::uint64_t size() const { return m_size; }

    // The checksum of a whole file; false when it cannot be read.
    static bool ofFile(const std::string& path, std::uint64_t& value);

private:
    void mix(std::uint64_t word);

    std::uint64_t m_hash = 0x243f6a8885a308d3ULL;
    std::uint64_t m_word = 0;  // bytes of an unfinished word, first byte lowest
    int m_fill = 0;
    std::uint64_t m_size = 0;
};

}  // namespace kelva
