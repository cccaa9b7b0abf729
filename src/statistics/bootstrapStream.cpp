#include "statistics/bootstrapStream.h"

#include <cmath>

namespace kelva {

std::uint64_t bootstrapStream::seedOf(int cable, int point) {
    return baseSeed + cableStride * static_cast<std::uint64_t>(cable) + static_cast<std::uint64_t>(point);
}

double bootstrapStream::next() {
    // 52 bits and a half: every value is a multiple of 2^-53 strictly between 0 and 1.
    return (static_cast<double>(m_generator() >> 12) + 0.5) * 0x1p-52;
}

}  // namespace kelva
