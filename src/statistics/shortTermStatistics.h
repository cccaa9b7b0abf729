// Short-term statistics of one cable over the output times of a run: at every
// nodal point the mean, standard deviation, skewness, kurtosis, minimum and
// maximum of the tension magnitude, its mean up-crossing period Tz, the
// global maxima between up-crossings (peaks above the mean) with the model
// the engineer chose fitted to them (see extremeEstimate), and from it the
// most probable maximum (MPM) and the 90 % quantile of the largest peak in a
// target duration. The moments stream in fixed memory; since the mean is known
// only at the end, each point keeps the reversals of its series (8 bytes
// each), from which the up-crossings and peaks follow exactly. NaN values are
// left out of their point's series and counted.
#pragma once

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include "statistics/cablePoints.h"
#include "statistics/extremeEstimate.h"
#include "statistics/reversalSeries.h"
#include "statistics/streamingMoments.h"

namespace kelva {

class cable;

class shortTermStatistics : public cablePoints {
public:
    // Below this many peaks at a point the fit and the extremes rest on too
    // little to be trusted; the caller warns, naming the cable.
    static constexpr long fewPeaks = 20;

    // The figures of one point, in the order of the table's columns; NaN
    // where they are undefined (see the table header).
    struct result {
        double mean = 0.0;
        double std = 0.0;
        double skewness = 0.0;
        double kurtosis = 0.0;  // 3 for a Gaussian signal
        double min = 0.0;
        double max = 0.0;
        double tz = 0.0;  // mean up-crossing period, s
        long peaks = 0;   // global maxima between successive mean up-crossings
        extremeEstimate fit;  // the chosen model's parameters, offset and N
        double mpm = 0.0;     // most probable largest value in the target duration, N
        double q90 = 0.0;     // 90 % quantile of the largest value in the target duration, N
        // the 0.99 quantile of the largest value in the record's own
        // duration, N: a recorded maximum above it is a tail the fit misses.
        double recordTail = 0.0;
    };

    // arcLength holds the physical arc-length position of every nodal point;
    // targetDuration (s, > 0) is the duration the extremes are estimated for,
    // by the model of `fit`.
    shortTermStatistics(std::string cableName, std::vector<double> arcLength, int startVertex, int endVertex,
                        double targetDuration, fitSettings fit = {});
    // Named, placed and sized after the cable's current mesh.
    shortTermStatistics(const cable& c, double targetDuration, fitSettings fit = {});

    // One output time: one tension in N per point. Returns the number of NaN values.
    long add(double time, const double* tensions);
    // One output time of the cable's current state, with the tensions the VTK export writes.
    long add(double time, cable& c);

    // The figures of a point, or of every point, as if the run ended now.
    // Worked out from the reversals at the first call after the last value
    // was added, then kept: the table, the graph, the warnings and the
    // campaign's partial results all read them.
    result at(int point) const;
    const std::vector<result>& results() const;

    double targetDuration() const { return m_targetDuration; }
    const fitSettings& fit() const { return m_fit; }
    // The values the point's model was fitted to (peaks, maxima or excesses),
    // with its offset and N: for the probability plot.
    extremeEstimate::sample sampleAt(int point) const;
    // The point with the largest finite MPM (the first of equals), or -1 without any.
    int governingPoint() const;
    long nanCount() const;
    // NaN values left out at one point.
    long nanCount(int point) const { return m_points[point].nanCount; }
    // Reversals held by all points of the cable: what the memory grows with.
    std::size_t reversals() const;
    // The smallest number of peaks at any point (0 without points); below
    // fewPeaks the caller warns.
    long fewestPeaks() const;

    // A header line on the run, the target duration and the NaN counts, a
    // header line naming the columns, then one row per point.
    void writeTable(std::ostream& out) const;
    // The two header lines of the end table.
    static void writeEndHeader(std::ostream& out, const std::vector<shortTermStatistics>& cables);
    // Two rows of the end table, start end then far end.
    void writeEndRows(std::ostream& out) const;

private:
    struct point {
        streamingMoments moments;
        reversalSeries reversals;
        long nanCount = 0;
        double firstTime = 0.0;  // span of the times of the values taken
        double lastTime = 0.0;
    };
    // Points whose figures are NaN, for the header notes.
    struct undefinedCounts {
        long values = 0;    // NaN values left out
        long variance = 0;  // NaN skewness and kurtosis
        long tz = 0;        // NaN Tz
        long fit = 0;       // NaN fit and extremes

        void count(const result& r, long nanValues);
    };

    static void writeResult(std::ostream& out, const result& r);
    static void writeUndefined(std::ostream& out, const undefinedCounts& counts, const char* what, fitKind kind);
    static void writeTarget(std::ostream& out, double targetDuration, const fitSettings& fit);
    static std::string columns(fitKind kind);

    void sizeToPoints();

    double m_targetDuration;
    fitSettings m_fit;
    std::vector<point> m_points;
    mutable std::vector<result> m_results;  // empty until asked for after the last add

    result figuresOf(int point) const;
    // The point's peaks less the mean, and its up-crossing count.
    std::vector<double> peaksOf(int point, double mean, long& upCrossings) const;
};

}  // namespace kelva
