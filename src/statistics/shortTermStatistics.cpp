#include "statistics/shortTermStatistics.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "cable/cable.h"
#include "statistics/levelCrossings.h"
#include "statistics/weibullFit.h"

namespace kelva {

namespace {

constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
// The most probable largest of many Weibull peaks is close to the quantile
// at 1/e of their largest.
const double mostProbableQuantile = std::exp(-1.0);
constexpr double q90Quantile = 0.9;
constexpr double recordTailQuantile = 0.99;

constexpr const char* columns =
    "mean[N]\tstd[N]\tskewness\tkurtosis\tmin[N]\tmax[N]\tTz[s]\tpeaks\tweibullShape\tweibullScale[N]\tMPM[N]"
    "\tq90[N]";

void writeTarget(std::ostream& out, double targetDuration) {
    out << "; target duration " << targetDuration << " s (MPM and q90: mean + the 1/e and 0.9 quantiles of the "
        << "largest peak in it)";
}

}  // namespace

shortTermStatistics::shortTermStatistics(std::string cableName, std::vector<double> arcLength, int startVertex,
                                         int endVertex, double targetDuration)
    : cablePoints(std::move(cableName), std::move(arcLength), startVertex, endVertex),
      m_targetDuration(targetDuration) {
    sizeToPoints();
}

shortTermStatistics::shortTermStatistics(const cable& c, double targetDuration)
    : cablePoints(c), m_targetDuration(targetDuration) {
    sizeToPoints();
}

void shortTermStatistics::sizeToPoints() { m_points.resize(static_cast<std::size_t>(points())); }

long shortTermStatistics::add(double time, const double* tensions) {
    addTime(time);
    m_results.clear();
    long nans = 0;
    for (int j = 0; j < points(); ++j) {
        point& p = m_points[j];
        const double value = tensions[j];
        if (std::isnan(value)) {
            ++p.nanCount;
            ++nans;
            continue;
        }
        const bool first = p.moments.count() == 0;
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
    // The series only rises or falls between reversals: its reversals cross
    // the mean where it does and hold its maxima.
    levelCrossings crossings(r.mean);
    for (std::size_t i = 0; i < p.reversals.size(); ++i) crossings.add(p.reversals[i]);
    const long u = crossings.upCrossings();
    r.tz = u > 0 ? (p.lastTime - p.firstTime) / static_cast<double>(u) : notANumber;
    r.peaks = static_cast<long>(crossings.peaks().size());
    const weibullFit fit(crossings.peaks());
    r.shape = fit.shape();
    r.scale = fit.scale();
    const double peaksInTarget = m_targetDuration / r.tz;
    r.mpm = r.mean + fit.largestQuantile(mostProbableQuantile, peaksInTarget);
    r.q90 = r.mean + fit.largestQuantile(q90Quantile, peaksInTarget);
    r.recordTail = r.mean + fit.largestQuantile(recordTailQuantile, static_cast<double>(u));
    return r;
}

const std::vector<shortTermStatistics::result>& shortTermStatistics::results() const {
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
    long fewest = std::numeric_limits<long>::max();
    for (int j = 0; j < points(); ++j) fewest = std::min(fewest, at(j).peaks);
    return fewest;
}

void shortTermStatistics::undefinedCounts::count(const result& r, long nanValues) {
    values += nanValues;
    if (std::isnan(r.skewness)) ++variance;
    if (std::isnan(r.tz)) ++tz;
    if (std::isnan(r.shape)) ++fit;
}

// The peak count is written whole: it is a count, not a measurement.
void shortTermStatistics::writeResult(std::ostream& out, const result& r) {
    for (const double x : {r.mean, r.std, r.skewness, r.kurtosis, r.min, r.max, r.tz}) {
        out << "\t";
        writeNumber(out, x);
    }
    out << "\t" << r.peaks;
    for (const double x : {r.shape, r.scale, r.mpm, r.q90}) {
        out << "\t";
        writeNumber(out, x);
    }
}

void shortTermStatistics::writeUndefined(std::ostream& out, const undefinedCounts& counts, const char* what) {
    out << "; NaN values left out: " << counts.values << "; " << what
        << " with NaN skewness and kurtosis (zero variance or no value): " << counts.variance
        << ", with NaN Tz (no up-crossing): " << counts.tz
        << ", with NaN Weibull fit and extremes (fewer than 2 peaks, lambda2 <= 0 or lambda2 >= lambda1): "
        << counts.fit << "\n";
}

void shortTermStatistics::writeTable(std::ostream& out) const {
    const std::vector<result>& all = results();
    undefinedCounts counts;
    for (int j = 0; j < points(); ++j) counts.count(all[j], m_points[j].nanCount);
    out << "% " << cableName() << ": short-term statistics over ";
    writeRun(out);
    writeTarget(out, m_targetDuration);
    writeUndefined(out, counts, "points");
    out << "% s[m]\t" << columns << "\n";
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
        for (const int j : {0, s.points() - 1}) counts.count(s.at(j), s.m_points[j].nanCount);
    }
    out << "% Short-term statistics at the ends of every cable over ";
    if (!cables.empty()) {
        cables.front().writeRun(out);
        writeTarget(out, cables.front().m_targetDuration);
    }
    writeUndefined(out, counts, "ends");
    out << "% vertex\ts[m]\t" << columns << "\t% cable end\n";
}

void shortTermStatistics::writeEndRows(std::ostream& out) const {
    cablePoints::writeEndRows(out, [this](std::ostream& row, int j) { writeResult(row, at(j)); });
}

}  // namespace kelva
