#include "statistics/welchDensities.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <unsupported/Eigen/FFT>

namespace kelva {

namespace {

// w_k = 0.5 (1 - cos(2 pi k / L)), k = 0 ... L - 1: periodic, so that
// segments overlapping by half add up to a constant weight.
std::vector<double> hannWindow(int length) {
    std::vector<double> w(static_cast<std::size_t>(length));
    for (int k = 0; k < length; ++k) w[k] = 0.5 * (1.0 - std::cos(2.0 * std::numbers::pi * k / length));
    return w;
}

double sumOfSquares(const std::vector<double>& w) {
    double sum = 0.0;
    for (const double x : w) sum += x * x;
    return sum;
}

int largestPowerOfTwoUpTo(long n) {
    int p = 1;
    while (2L * p <= n) p *= 2;
    return n > 0 ? p : 0;
}

}  // namespace

// One segment length's window and transform, with the scratch of one segment.
struct welchDensities::transform {
    explicit transform(int length)
        : window(hannWindow(length)),
          windowSquares(sumOfSquares(window)),
          input(window.size()),
          output(window.size() / 2 + 1) {
        fft.SetFlag(Eigen::FFT<double>::HalfSpectrum);
    }

    int length() const { return static_cast<int>(window.size()); }

    // The segment: its mean removed, windowed, transformed, and |X_j|^2 for
    // j = 1 ... L/2 added to sums[j - 1]. The mean is taken of the values
    // less the first: a tension of 1e13 N that moves by 1 N would otherwise
    // lose its motion in the rounding of the sum.
    void addTo(const double* segment, double* sums) {
        const std::size_t n = window.size();
        const double shift = segment[0];
        double mean = 0.0;
        for (std::size_t k = 0; k < n; ++k) mean += segment[k] - shift;
        mean /= static_cast<double>(n);
        for (std::size_t k = 0; k < n; ++k) input[k] = (segment[k] - shift - mean) * window[k];
        fft.fwd(output.data(), input.data(), static_cast<Eigen::Index>(n));
        for (std::size_t j = 1; j <= n / 2; ++j) sums[j - 1] += std::norm(output[j]);
    }

    std::vector<double> window;
    double windowSquares;
    std::vector<double> input;
    std::vector<std::complex<double>> output;
    Eigen::FFT<double> fft;
};

namespace {

// Series gathered at once from the rows of the buffer: each row gives a short
// contiguous run instead of one value a page apart.
constexpr int blockSeries = 32;

}  // namespace

welchDensities::welchDensities(int series, int segmentLength) : m_series(series), m_length(segmentLength) {}

// Room for the rows that will come, so a long record is never copied while
// the buffer fills; and no more, for address space is limited too (a batch
// system's ulimit -v), even where unwritten pages cost no memory.
void welchDensities::expect(long samples) {
    const long rows = std::clamp(samples, 0L, static_cast<long>(m_length));
    m_buffer.reserve(static_cast<std::size_t>(rows) * static_cast<std::size_t>(m_series));
}

welchDensities::~welchDensities() = default;
welchDensities::welchDensities(welchDensities&&) noexcept = default;
welchDensities& welchDensities::operator=(welchDensities&&) noexcept = default;

void welchDensities::add(const double* values) {
    const std::size_t row = static_cast<std::size_t>(m_samples % m_length) * m_series;
    // The buffer fills to L rows and is then overwritten in turn. Beyond the
    // rows expected it grows, its capacity stopping at L rows.
    if (m_buffer.size() == row) {
        const std::size_t full = static_cast<std::size_t>(m_length) * m_series;
        if (m_buffer.size() == m_buffer.capacity())
            m_buffer.reserve(std::min(full, std::max(2 * m_buffer.capacity(), static_cast<std::size_t>(m_series))));
        m_buffer.insert(m_buffer.end(), values, values + m_series);
    } else {
        std::copy(values, values + m_series, m_buffer.begin() + static_cast<std::ptrdiff_t>(row));
    }
    ++m_samples;
    m_shortSums.clear();
    if (m_samples >= m_length && (m_samples - m_length) % (m_length / 2) == 0) {
        if (!m_transform) {
            m_transform = std::make_unique<transform>(m_length);
            m_sums.assign(static_cast<std::size_t>(m_series) * (m_length / 2), 0.0);
        }
        // The segment of the last L samples: its oldest sample is in row m_samples % L.
        addSegment(*m_transform, m_samples % m_length, m_sums);
        ++m_segments;
    }
}

void welchDensities::addSegment(transform& t, long first, std::vector<double>& sums) const {
    const int length = t.length();
    const std::size_t half = static_cast<std::size_t>(length / 2);
    m_block.resize(static_cast<std::size_t>(std::min(blockSeries, m_series)) * length);
    for (int from = 0; from < m_series; from += blockSeries) {
        const int count = std::min(blockSeries, m_series - from);
        long row = first;
        for (int i = 0; i < length; ++i) {
            const double* values = &m_buffer[static_cast<std::size_t>(row) * m_series + from];
            for (int b = 0; b < count; ++b) m_block[static_cast<std::size_t>(b) * length + i] = values[b];
            if (++row == m_length) row = 0;
        }
        for (int b = 0; b < count; ++b)
            t.addTo(&m_block[static_cast<std::size_t>(b) * length], &sums[(from + b) * half]);
    }
}

int welchDensities::segmentLength() const {
    return m_samples >= m_length ? m_length : largestPowerOfTwoUpTo(m_samples);
}

long welchDensities::segments() const {
    if (m_samples >= m_length) return m_segments;
    const int length = segmentLength();
    if (length < 2) return 0;
    return (m_samples - length) / (length / 2) + 1;
}

const std::vector<double>& welchDensities::shortRecordSums(int length) const {
    if (!m_shortSums.empty()) return m_shortSums;
    if (!m_shortTransform || m_shortTransform->length() != length) m_shortTransform = std::make_unique<transform>(length);
    m_shortSums.assign(static_cast<std::size_t>(m_series) * (length / 2), 0.0);
    for (long start = 0; start + length <= m_samples; start += length / 2) addSegment(*m_shortTransform, start, m_shortSums);
    return m_shortSums;
}

std::vector<double> welchDensities::density(int s, double dt) const {
    const int length = segmentLength();
    const long count = segments();
    if (length < 2 || count == 0) return {};
    const bool streamed = m_samples >= m_length;
    const std::vector<double>& sums = streamed ? m_sums : shortRecordSums(length);
    const std::size_t half = static_cast<std::size_t>(length / 2);
    std::vector<double> g(sums.begin() + static_cast<std::ptrdiff_t>(s * half),
                          sums.begin() + static_cast<std::ptrdiff_t>((s + 1) * half));
    const double windowSquares = (streamed ? m_transform : m_shortTransform)->windowSquares;
    const double scale = dt / (static_cast<double>(count) * windowSquares);
    for (std::size_t j = 1; j <= half; ++j) g[j - 1] *= (j < half ? 2.0 : 1.0) * scale;
    return g;
}

}  // namespace kelva
