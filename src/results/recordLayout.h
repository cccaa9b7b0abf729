// The layout of a cable's modal record, written in one place for every
// reader, writer and check of the record files: the time, then the modes of
// r, q and v (3 * dim per mode) and of the tangent rate (dim per mode). A
// binary value takes 8 bytes.
#pragma once

#include <cstdint>

namespace kelva {

struct recordLayout {
    static constexpr std::int64_t bytesPerValue = 8;
    static constexpr std::int64_t valuesPerMode(int dim) { return 4LL * dim; }
    static constexpr std::int64_t modalRecordValues(int dim, std::int64_t nModes) {
        return 1 + valuesPerMode(dim) * nModes;
    }
    // Values of the records before record k (1-based) of a binary file, where
    // modesBefore is the total number of modes of those records.
    static constexpr std::int64_t valuesBefore(int k, int dim, std::int64_t modesBefore) {
        return (k - 1) + valuesPerMode(dim) * modesBefore;
    }
};

}  // namespace kelva
