/*
 * Streams, per point, the moments, the span of times and the reversals of the tension. The figures
 * are worked out lazily: results() fills m_results through figuresOf, which finds up-crossings and
 * peaks from the reversals against the final mean and fits the chosen model through
 * extremeEstimate. add empties that cache, so the next read recomputes from all values taken. at,
 * governingPoint, fewestPeaks, sampleAt and the writers all read the figures through results().
 */
#include "statistics/shortTermStatistics.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "cable/cable.h"
#include "statistics/levelCrossings.h"

namespace kelva {

namespace {

constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
// A recorded maximum above this quantile of the largest value in the record's
// own duration is a tail the fit misses.
constexpr double recordTailQuantile = 0.99;

constexpr const char* momentColumns = "mean[N]\tstd[N]\tskewness\tkurtosis\tmin[N]\tmax[N]\tTz[s]\tpeaks";

}  // namespace

shortTermStatistics::shortTermStatistics(std::string cableName, std::vector<double> arcLength, int startVertex,
                                         int endVertex, double targetDuration, fitSettings fit)
    : cablePoints(std::move(cableName), std::move(arcLength), startVertex, endVertex),
      m_targetDuration(targetDuration), m_fit(fit) {
    sizeToPoints();
}

shortTermStatistics::shortTermStatistics(const cable& c, double targetDuration, fitSettings fit)
    : cablePoints(c), m_targetDuration(targetDuration), m_fit(fit) {
    sizeToPoints();
}

void shortTermStatistics::sizeToPoints() { m_points.resize(static_cast<std::size_t>(points())); }

long shortTermStatistics::add(double time, const double* tensions) {
    addTime(time);
    // Emptying the cache makes the size check in results() fail, so no figures from before this
    // time are returned.
    m_results.clear();
    long nans = 0;
    for (int j = 0; j < points(); ++j) {
        point& p = m_points[j];
        const double value = tensions[j];
        // A NaN value enters neither the moments nor the reversals, so the values on either side
        // of it join directly in the point's series.
        if (std::isnan(value)) {
            ++p.nanCount;
            ++nans;
            continue;
        }
        const bool first = p.moments.count() == 0;
        // min and max make the span hold even when times arrive out of order: 0.5 then 0.2 gives
        // first 0.2, last 0.5 and a span of 0.3 s.
        p.firstTime = first ? time : std::min(p.firstTime, time);
        p.lastTime = first ? time : std::max(p.lastTime, time);
        p.moments.add(value);
        p.reversals.add(value);
    }
    return nans;
}

long shortTermStatistics::add(double time, cable& c) {
    requireSameMesh(c, "the short-term statistics");
    const std::vector<double> tensions = c.physicalTensions();
    return add(time, tensions.data());
}

shortTermStatistics::result shortTermStatistics::at(int j) const { return results()[j]; }

// The series only rises or falls between reversals: its reversals cross the
// mean where it does and hold its maxima.
std::vector<double> shortTermStatistics::peaksOf(int j, double mean, long& upCrossings) const {
    const point& p = m_points[j];
    levelCrossings crossings(mean);
    // Indexing up to size() includes the pending last value, so the series is treated as ending at
    // the last value taken.
    for (std::size_t i = 0; i < p.reversals.size(); ++i) crossings.add(p.reversals[i]);
    upCrossings = crossings.upCrossings();
    return crossings.peaks();
}

shortTermStatistics::result shortTermStatistics::figuresOf(int j) const {
    const point& p = m_points[j];
    const streamingMoments& m = p.moments;
    result r;
    r.mean = m.mean();
    r.std = m.standardDeviation();
    r.skewness = m.skewness();
    r.kurtosis = m.kurtosis();
    r.min = m.minimum();
    r.max = m.maximum();
    long u = 0;
    const std::vector<double> peaks = peaksOf(j, r.mean, u);
    const double span = p.lastTime - p.firstTime;
    // Example: a span of 600 s with 60 up-crossings gives Tz = 10 s; with no up-crossing, Tz stays
    // NaN.
    r.tz = u > 0 ? span / static_cast<double>(u) : notANumber;
    r.peaks = static_cast<long>(peaks.size());
    // sampleOf takes the values the model needs out of the peaks, using the mean, Tz, span and
    // target duration as m_fit asks, and of() fits them.
    r.fit = extremeEstimate::of(m_fit.kind, extremeEstimate::sampleOf(m_fit, peaks, r.mean, r.tz, span, m_targetDuration));
    r.mpm = r.fit.mpm();
    r.q90 = r.fit.q90();
    // The record holds count * span / D values of the model (u peaks, or the m excesses).
    r.recordTail = r.fit.offset() + r.fit.model().largestQuantile(recordTailQuantile, r.fit.count() * span / m_targetDuration);
    return r;
}

extremeEstimate::sample shortTermStatistics::sampleAt(int j) const {
    // Uses the same cached mean that figuresOf used, so the sample matches the one the point's fit
    // was made from.
    const double mean = at(j).mean;
    long u = 0;
    const std::vector<double> peaks = peaksOf(j, mean, u);
    const point& p = m_points[j];
    return extremeEstimate::sampleOf(m_fit, peaks, mean, at(j).tz, p.lastTime - p.firstTime, m_targetDuration);
}

int shortTermStatistics::governingPoint() const {
    int governing = -1;
    for (int j = 0; j < points(); ++j) {
        const double mpm = at(j).mpm;
        // Non-finite MPMs are skipped, and the strict > keeps the first of equal values.
        if (std::isfinite(mpm) && (governing < 0 || mpm > at(governing).mpm)) governing = j;
    }
    return governing;
}

const std::vector<shortTermStatistics::result>& shortTermStatistics::results() const {
    // The cache counts as complete when it has one result per point; it is mutable so that const
    // readers can fill it.
    if (m_results.size() == m_points.size()) return m_results;
    m_results.clear();
    m_results.reserve(m_points.size());
    for (int j = 0; j < points(); ++j) m_results.push_back(figuresOf(j));
    return m_results;
}

long shortTermStatistics::nanCount() const {
    long total = 0;
    for (const point& p : m_points) total += p.nanCount;
    return total;
}

std::size_t shortTermStatistics::reversals() const {
    std::size_t total = 0;
    for (const point& p : m_points) total += p.reversals.size();
    return total;
}

long shortTermStatistics::fewestPeaks() const {
    if (points() == 0) return 0;
    // Starts at the largest long so the first point's count always replaces it.
    long fewest = std::numeric_limits<long>::max();
    for (int j = 0; j < points(); ++j) fewest = std::min(fewest, at(j).peaks);
    return fewest;
}

void shortTermStatistics::undefinedCounts::count(const result& r, long nanValues) {
    values += nanValues;
    // Only skewness is tested, and the header reports it together with kurtosis as one count.
    if (std::isnan(r.skewness)) ++variance;
    if (std::isnan(r.tz)) ++tz;
    if (!r.fit.valid()) ++fit;
}

// The peak count is written whole: it is a count, not a measurement.
void shortTermStatistics::writeResult(std::ostream& out, const result& r) {
    for (const double x : {r.mean, r.std, r.skewness, r.kurtosis, r.min, r.max, r.tz}) {
        out << "\t";
        writeNumber(out, x);
    }
    out << "\t" << r.peaks;
    // The fit writes its own columns in the same number format; their names come from
    // extremeEstimate::columns for the same kind.
    r.fit.writeColumns(out, &writeNumber);
    for (const double x : {r.mpm, r.q90}) {
        out << "\t";
        writeNumber(out, x);
    }
}

void shortTermStatistics::writeUndefined(std::ostream& out, const undefinedCounts& counts, const char* what,
                                         fitKind kind) {
    out << "; NaN values left out: " << counts.values << "; " << what
        << " with NaN skewness and kurtosis (zero variance or no value): " << counts.variance
        << ", with NaN Tz (no up-crossing): " << counts.tz << ", " << extremeEstimate::noFitReason(kind)
        << ": " << counts.fit << "\n";
}

void shortTermStatistics::writeTarget(std::ostream& out, double targetDuration, const fitSettings& fit) {
    out << "; target duration " << targetDuration << " s; " << extremeEstimate::description(fit);
}

std::string shortTermStatistics::columns(fitKind kind) {
    return std::string(momentColumns) + "\t" + extremeEstimate::columns(kind) + "\tMPM[N]\tq90[N]";
}

void shortTermStatistics::writeTable(std::ostream& out) const {
    const std::vector<result>& all = results();
    undefinedCounts counts;
    for (int j = 0; j < points(); ++j) counts.count(all[j], m_points[j].nanCount);
    out << "% " << headerName() << ": short-term statistics over ";
    writeRun(out);
    writeTarget(out, m_targetDuration, m_fit);
    writeUndefined(out, counts, "points", m_fit.kind);
    out << "% s[m]\t" << columns(m_fit.kind) << "\n";
    for (int j = 0; j < points(); ++j) {
        writeNumber(out, arcLength()[j]);
        writeResult(out, all[j]);
        out << "\n";
    }
}

void shortTermStatistics::writeEndHeader(std::ostream& out, const std::vector<shortTermStatistics>& cables) {
    undefinedCounts counts;
    for (const shortTermStatistics& s : cables) {
        if (s.points() == 0) continue;
        // Counts only the first and last points, the points whose rows the end table holds.
        for (const int j : {0, s.points() - 1}) counts.count(s.at(j), s.m_points[j].nanCount);
    }
    // Every cable of a run has the same target and fit.
    const fitSettings fit = cables.empty() ? fitSettings{} : cables.front().m_fit;
    out << "% Short-term statistics at the ends of every cable over ";
    if (!cables.empty()) {
        cables.front().writeRun(out);
        writeTarget(out, cables.front().m_targetDuration, fit);
    }
    writeUndefined(out, counts, "ends", fit.kind);
    out << "% vertex\ts[m]\t" << columns(fit.kind) << "\t% cable end\n";
}

void shortTermStatistics::writeEndRows(std::ostream& out) const {
    cablePoints::writeEndRows(out, [this](std::ostream& row, int j) { writeResult(row, at(j)); });
}

}  // namespace kelva
