// The layout of the binary records, written in one place for every reader,
// writer, repair and check of the record files. A cable's modal record holds
// the time, then the modes of r, q and v (3 * dim per mode) and of the
// tangent rate (dim per mode); a derived-quantity record the time, then the
// values at the points; a body's record the time, then its state. A binary
// value takes 8 bytes.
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
    // components values at each point: dim for position, velocity, tangent
    // and tension, one for strain and strain rate.
    static constexpr std::int64_t derivedRecordValues(int components, std::int64_t points) {
        return 1 + components * points;
    }
    // The same for every record of a body, so record k (1-based) starts at
    // bytesPerValue * (k - 1) * bodyRecordValues(nState).
    static constexpr std::int64_t bodyRecordValues(int nState) { return 1 + nState; }
    static constexpr std::int64_t bodyRecordStart(int k, int nState) {
        return bytesPerValue * (k - 1) * bodyRecordValues(nState);
    }
};

}  // namespace kelva
