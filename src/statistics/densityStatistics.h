// Spectra and spectral fatigue of one cable over the output times of a run:
// at every nodal point the Welch density of the tension magnitude, its
// spectral moments (standard deviation, mean up-crossing period, bandwidth
// parameters alpha1 and alpha2), the narrow-band, Dirlik and
// Tovo-Benasciutti damage on the cable's T-N curve beside the rainflow damage
// of the same series, the ratios to it, and with a split frequency the low- and wave-frequency standard
// deviations. Spectra need evenly spaced times, which are known only at the
// end, so the walk keeps the smallest and largest step and the densities are
// scaled by the step then. Memory: the Welch segments (about 1.5 L doubles a
// point) and the rainflow counters, never the history. A point with a NaN
// value has a broken series: its spectral columns are NaN.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "statistics/cablePoints.h"
#include "statistics/fatigueStatistics.h"
#include "statistics/welchDensities.h"

namespace kelva {

class cable;

class densityStatistics : public cablePoints {
public:
    static constexpr long fewestTimes = 16;          // fewer give NaN spectral columns
    static constexpr double stepTolerance = 1e-6;    // of dt, for every step

    // How the spectra are estimated: the Welch segment length (even, at
    // least 16), the optional split frequency in Hz, and the number of
    // output times the length was chosen for when it was not given.
    struct settings {
        int segmentLength = 4096;
        std::optional<double> split;
        long chosenFor = 0;  // 0: given with -segment
    };
    static constexpr int fewestDefaultSamples = 16;
    static constexpr int mostDefaultSamples = 16384;  // bounds the segments' memory on large systems
    // The segment length without -segment: the largest power of two not
    // above a quarter of the output times, from 16 to 16384, so that a
    // three-hour record resolves slow drift with several segments to average.
    static int defaultSegment(long outputs);
    // The settings with that length, chosen for these output times.
    static settings chosen(long outputs, std::optional<double> split);

    // The figures of one point, in the order of the table's columns.
    struct result {
        double std = 0.0;    // N
        double tz = 0.0;     // s
        double alpha1 = 0.0;
        double alpha2 = 0.0;
        double damageNB = 0.0;
        double damageDirlik = 0.0;
        double damageRainflow = 0.0;
        double dirlikOverRainflow = 0.0;
        double damageTB = 0.0;
        double tbOverRainflow = 0.0;
        double stdLF = 0.0;  // N, with a split
        double stdWF = 0.0;  // N, with a split
    };

    // arcLength holds the physical arc-length position of every nodal point.
    densityStatistics(std::string cableName, std::vector<double> arcLength, int startVertex, int endVertex,
                       fatigueDesign design, settings how);
    // Named, placed and sized after the cable's current mesh.
    densityStatistics(const cable& c, fatigueDesign design, settings how);

    // Before the first add: at most how many output times will come (see
    // welchDensities::expect), and the folder's time tolerance in s: times
    // that close to an even grid are on it.
    void expect(long times, double timeTolerance);
    // One output time: one tension in N per point. Returns the number of NaN values.
    long add(double time, const double* tensions);

    // Every step within stepTolerance dt, or twice the time tolerance, of
    // dt = (t_n - t_1) / (n - 1) > 0.
    bool evenlySpaced() const;
    // Evenly spaced and at least fewestTimes of them.
    bool spectraDefined() const;
    double dt() const;        // (t_n - t_1) / (n - 1), walk order; 0 below two times
    double duration() const;  // t_n - t_1
    // The Welch segment and their number; below fewestTimes no segment is
    // used, so the length asked for and 0.
    int segmentLength() const { return times() < fewestTimes ? m_how.segmentLength : m_welch.segmentLength(); }
    long segments() const { return times() < fewestTimes ? 0 : m_welch.segments(); }
    double df() const;  // 1 / (L dt)

    result at(int point) const;
    // m0 of the point's spectrum over the variance of its values: about 1 when
    // the segments resolve the whole spectrum. NaN without a spectrum or a variance.
    double varianceShare(int point) const;
    // The point whose varianceShare is farthest from 1, or -1 when none has one.
    int farthestShare() const;
    // Worked out at the first call after the last value was added, then kept.
    const std::vector<result>& results() const;
    // G_j [N^2/Hz] for j = 1 ... L/2 of one point: zeros for a constant
    // series, empty where the spectra are not defined or the point had a NaN value.
    std::vector<double> density(int point) const;

    const fatigueDesign& design() const { return m_design; }
    const settings& how() const { return m_how; }
    // The rainflow count of the series: its own, or the one it takes from.
    const fatigueStatistics& rainflow() const { return m_counted ? *m_counted : m_rainflow; }
    // Another count of the same series in the same walk (-fatigue's, on the
    // same curve and area): its damage is used and the series is not counted
    // twice. It must outlive this and see every value this sees.
    void takeRainflowFrom(const fatigueStatistics& counted) { m_counted = &counted; }
    long nanCount() const;
    // Why every spectral column is NaN ("" when the spectra are defined).
    std::string undefinedReason() const;

    // Header lines on the run, the estimate, the design and the NaN counts,
    // a header line naming the columns, then one row per point.
    void writeTable(std::ostream& out) const;
    // The header lines of the end table.
    static void writeEndHeader(std::ostream& out, const std::vector<densityStatistics>& cables);
    // Two rows of the end table, start end then far end.
    void writeEndRows(std::ostream& out) const;
    // f and the density at the start and at the far end, one row per bin.
    void writeDensities(std::ostream& out) const;

private:
    struct point {
        double minimum = 0.0;
        double maximum = 0.0;
        double mean = 0.0;  // running mean of the values
        double squares = 0.0;  // sum of squared deviations from it
        long values = 0;
        long nanCount = 0;
    };
    // Points whose figures are NaN or zero, for the header notes.
    struct undefinedCounts {
        long values = 0;    // NaN values left out
        long broken = 0;    // points with NaN values: NaN spectral columns
        long constant = 0;  // zero damage, NaN periods, bandwidths and ratio
        long ratio = 0;     // NaN dirlikOverRainflow
        long dirlik = 0;    // NaN Dirlik damage of a point with a spectrum

        void count(const result& r, const point& p, bool constant);
    };

    bool isConstant(const point& p) const;
    bool hasSpectrum(const point& p) const;
    result figuresOf(int point) const;
    static std::string columns(bool split);
    void writeResult(std::ostream& out, const result& r) const;
    void writeEstimate(std::ostream& out) const;
    static void writeUndefined(std::ostream& out, const undefinedCounts& counts, const char* what);

    fatigueDesign m_design;
    settings m_how;
    fatigueStatistics m_rainflow;
    const fatigueStatistics* m_counted = nullptr;
    welchDensities m_welch;
    std::vector<point> m_points;
    std::vector<double> m_row;  // scratch: the values of one time, NaN replaced
    long m_steps = 0;
    double m_walkFirst = 0.0;  // t_1 and t_n in the order walked
    double m_walkLast = 0.0;
    double m_smallestStep = 0.0;
    double m_largestStep = 0.0;
    double m_timeTolerance = 0.0;  // s, see expect
    mutable std::vector<result> m_results;  // empty until asked for after the last add
};

}  // namespace kelva
