// Uniform numbers anyone can draw again: the raw 64-bit words of
// std::mt19937_64 (which the C++ standard defines exactly, unlike its
// distributions) from a documented seed, each mapped to
// v = ((x >> 12) + 0.5) 2^-52, exact and strictly inside (0, 1). The seed of
// an interval is 20261214 + 1000003 * cable index + point index, so that a
// result depends neither on the library, nor on the thread count, nor on
// the order in which points are worked out.
#pragma once

#include <cstdint>
#include <random>

namespace kelva {

class bootstrapStream {
public:
    static constexpr std::uint64_t baseSeed = 20261214;
    static constexpr std::uint64_t cableStride = 1000003;

    static std::uint64_t seedOf(int cable, int point);
    explicit bootstrapStream(std::uint64_t seed) : m_generator(seed) {}

    double next();

private:
    std::mt19937_64 m_generator;
};

}  // namespace kelva
