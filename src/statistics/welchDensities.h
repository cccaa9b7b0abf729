// Welch's estimate of the one-sided power spectral density of several series
// sampled at the same evenly spaced times (every point of a cable), built as
// the samples stream in: segments of L samples start every L/2 samples, each
// has its mean removed and the periodic Hann window applied before its
// transform, and the squared magnitudes of the segments are summed per bin.
// Only the last L samples of each series and its L/2 sums are kept, so the
// memory is about 1.5 L doubles per series whatever the number of samples.
// The sampling step is needed only for the scaling, so it is given when the
// density is asked for. A series shorter than L is kept whole; its density
// then uses the largest power of two not above its length as the segment.
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

namespace kelva {

class welchDensities {
public:
    // segmentLength: even, at least 2.
    welchDensities(int series, int segmentLength);
    ~welchDensities();
    welchDensities(welchDensities&&) noexcept;
    welchDensities& operator=(welchDensities&&) noexcept;

    // Before the samples: how many will come at most (the walk's output
    // times), so that the buffer takes room for that many rows, never more
    // than L. Without it, or when more come, the buffer grows as it fills.
    void expect(long samples);
    // One value of every series, all at the same time.
    void add(const double* values);
    // The rows the buffer has room for (at most L).
    std::size_t capacityRows() const { return m_buffer.capacity() / static_cast<std::size_t>(std::max(m_series, 1)); }

    long samples() const { return m_samples; }
    int series() const { return m_series; }
    // The segment length the density uses: the one asked for, or the largest
    // power of two not above the number of samples when there are fewer
    // (0 without samples).
    int segmentLength() const;
    // The number of segments that fit: starts 0, L/2, L, ... while a whole segment fits.
    long segments() const;
    // G_j for j = 1 ... L/2 (element j - 1) of one series at sampling step dt,
    // averaged over the segments: 2 |X_j|^2 dt / sum w^2, and |X_{L/2}|^2 dt /
    // sum w^2 at the last bin. Empty without a whole segment (fewer than 2 samples).
    std::vector<double> density(int series, double dt) const;

private:
    struct transform;

    // Adds |X_j|^2 of the segment of `length` rows from row `first` (rows
    // taken modulo L) of every series to sums, series after series.
    void addSegment(transform& t, long first, std::vector<double>& sums) const;
    // The sums of a record shorter than L, over segments of `length`; made at the first ask.
    const std::vector<double>& shortRecordSums(int length) const;

    int m_series;
    int m_length;  // asked for
    long m_samples = 0;
    long m_segments = 0;  // transformed while streaming
    // The last samples, time after time: row k % L holds the values of sample k.
    std::vector<double> m_buffer;
    // Per series the L/2 sums of |X_j|^2, once a segment has been transformed.
    std::vector<double> m_sums;
    std::unique_ptr<transform> m_transform;
    // For a record shorter than L: its segment length's transform and sums,
    // made when a density is first asked for, dropped when a sample is added.
    mutable std::unique_ptr<transform> m_shortTransform;
    mutable std::vector<double> m_shortSums;
    // Scratch: the segments of a block of series, each contiguous.
    mutable std::vector<double> m_block;
};

}  // namespace kelva
