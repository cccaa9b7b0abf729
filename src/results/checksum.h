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
    // Four words at a time, each into a lane of its own: the lanes do not
    // wait for each other, so a file is summed at several bytes per cycle.
    static constexpr std::size_t lanes = 4;
    static constexpr std::size_t block = 8 * lanes;
    void mixBlock(const char* bytes);

    std::uint64_t m_lanes[lanes] = {0x243f6a8885a308d3ULL, 0x13198a2e03707344ULL, 0xa4093822299f31d0ULL,
                                    0x082efa98ec4e6c89ULL};
    char m_pending[block] = {};  // the bytes of an unfinished block
    std::size_t m_fill = 0;
    std::uint64_t m_size = 0;
};

}  // namespace kelva
