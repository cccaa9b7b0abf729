#include "statistics/welchSpectra.h"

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
struct welchSpectra::transform {
    explicit transform(int length)
        : window(hannWindow(length)), input(window.size()), output(window.size() / 2 + 1) {
        fft.SetFlag(Eigen::FFT<double>::HalfSpectrum);
    }

    // The segment in `input`: its mean removed, windowed, transformed, and
    // |X_j|^2 for j = 1 ... L/2 added to sums[j - 1].
    void addTo(double* sums) {
        const std::size_t length = input.size();
        double mean = 0.0;
        for (const double x : input) mean += x;
        mean /= static_cast<double>(length);
        for (std::size_t k = 0; k < length; ++k) input[k] = (input[k] - mean) * window[k];
        fft.fwd(output.data(), input.data(), static_cast<Eigen::Index>(length));
        for (std::size_t j = 1; j <= length / 2; ++j) sums[j - 1] += std::norm(output[j]);
    }

    std::vector<double> window;
    std::vector<double> input;
    std::vector<std::complex<double>> output;
    Eigen::FFT<double> fft;
};

welchSpectra::welchSpectra(int series, int segmentLength) : m_series(series), m_length(segmentLength) {}

welchSpectra::~welchSpectra() = default;
welchSpectra::welchSpectra(welchSpectra&&) noexcept = default;
welchSpectra& welchSpectra::operator=(welchSpectra&&) noexcept = default;

void welchSpectra::add(const double* values) {
    const std::size_t row = static_cast<std::size_t>(m_samples % m_length) * m_series;
    // The buffer grows to L rows and is then overwritten in turn, so a short
    // record costs only what it holds.
    if (m_buffer.size() == row)
        m_buffer.insert(m_buffer.end(), values, values + m_series);
    else
        std::copy(values, values + m_series, m_buffer.begin() + static_cast<std::ptrdiff_t>(row));
    ++m_samples;
    if (m_samples >= m_length && (m_samples - m_length) % (m_length / 2) == 0) addSegments();
}

// The segment of the last L samples: its oldest sample is in row m_samples % L.
void welchSpectra::addSegments() {
    const int half = m_length / 2;
    if (!m_transform) {
        m_transform = std::make_unique<transform>(m_length);
        m_sums.assign(static_cast<std::size_t>(m_series) * half, 0.0);
    }
    const long oldest = m_samples % m_length;
    for (int s = 0; s < m_series; ++s) {
        for (long i = 0; i < m_length; ++i)
            m_transform->input[i] = m_buffer[static_cast<std::size_t>((oldest + i) % m_length) * m_series + s];
        m_transform->addTo(&m_sums[static_cast<std::size_t>(s) * half]);
    }
    ++m_segments;
}

int welchSpectra::segmentLength() const {
    return m_samples >= m_length ? m_length : largestPowerOfTwoUpTo(m_samples);
}

long welchSpectra::segments() const {
    if (m_samples >= m_length) return m_segments;
    const int length = segmentLength();
    if (length < 2) return 0;
    return (m_samples - length) / (length / 2) + 1;
}

std::vector<double> welchSpectra::shortSeriesSums(int s, int length) const {
    transform t(length);
    std::vector<double> sums(static_cast<std::size_t>(length / 2), 0.0);
    for (long start = 0; start + length <= m_samples; start += length / 2) {
        for (int i = 0; i < length; ++i) t.input[i] = m_buffer[static_cast<std::size_t>(start + i) * m_series + s];
        t.addTo(sums.data());
    }
    return sums;
}

std::vector<double> welchSpectra::density(int s, double dt) const {
    const int length = segmentLength();
    const long count = segments();
    if (length < 2 || count == 0) return {};
    const int half = length / 2;
    std::vector<double> g = m_samples >= m_length
                                ? std::vector<double>(m_sums.begin() + static_cast<std::ptrdiff_t>(s) * half,
                                                      m_sums.begin() + static_cast<std::ptrdiff_t>(s + 1) * half)
                                : shortSeriesSums(s, length);
    const double scale = dt / (static_cast<double>(count) * sumOfSquares(hannWindow(length)));
    for (int j = 1; j <= half; ++j) g[j - 1] *= (j < half ? 2.0 : 1.0) * scale;
    return g;
}

}  // namespace kelva
