/*
 * Walks one cable's tension series an output time at a time and turns it into spectral and fatigue
 * figures per nodal point. Each add updates a point's running extremes, mean and squared
 * deviations. It also feeds the row to the Welch estimator and, unless takeRainflowFrom gave
 * another count, to the own rainflow count. Spectral figures are worked out only in results(),
 * from the Welch densities and the step extremes, and kept until the next add empties the cache.
 * expect comes before the first add; the write methods come after the last.
 */
#include "statistics/densityStatistics.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>
#include <utility>

#include "cable/cable.h"
#include "statistics/frequencyFatigue.h"
#include "statistics/densityMoments.h"

namespace kelva {

namespace {

constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
constexpr double squareMillimetres = 1e6;  // per square metre
// The damage-equivalent load is not among the spectral columns; its frequency is unused.
constexpr double unusedEqFrequency = 1.0;

}  // namespace

// The base is built before any member, so it copies cableName and arcLength before they are moved
// into m_rainflow. m_design is declared before m_rainflow, so it copies design before the move.
// m_welch is sized by the base's points().
densityStatistics::densityStatistics(std::string cableName, std::vector<double> arcLength, int startVertex,
                                       int endVertex, fatigueDesign design, settings how)
    : cablePoints(cableName, arcLength, startVertex, endVertex),
      m_design(design),
      m_how(how),
      m_rainflow(std::move(cableName), std::move(arcLength), startVertex, endVertex, std::move(design),
                 unusedEqFrequency),
      m_welch(points(), how.segmentLength),
      m_points(static_cast<std::size_t>(points())),
      m_row(static_cast<std::size_t>(points())) {}

densityStatistics::densityStatistics(const cable& c, fatigueDesign design, settings how)
    : densityStatistics(c.outputName(), cablePoints(c).arcLength(), c.startVertex(), c.endVertex(),
                         std::move(design), how) {}

long densityStatistics::add(double time, const double* tensions) {
    // This runs before addTime, so times() is the count of earlier times: the first call sets t_1,
    // and later calls take a step.
    if (times() > 0) {
        const double step = time - m_walkLast;
        // The first step seeds both extremes; m_steps, not times(), tells that it is the first.
        m_smallestStep = m_steps == 0 ? step : std::min(m_smallestStep, step);
        m_largestStep = m_steps == 0 ? step : std::max(m_largestStep, step);
        ++m_steps;
    } else {
        m_walkFirst = time;
    }
    m_walkLast = time;
    addTime(time);
    m_results.clear();
    long nans = 0;
    for (int j = 0; j < points(); ++j) {
        point& p = m_points[j];
        const double value = tensions[j];
        if (std::isnan(value)) {
            ++p.nanCount;
            ++nans;
            // The Welch estimator still gets a whole row, with 0 in place of the NaN. hasSpectrum
            // leaves this point out for good once its nanCount is above 0.
            m_row[j] = 0.0;  // the point's spectrum is never asked for
            continue;
        }
        p.minimum = p.values == 0 ? value : std::min(p.minimum, value);
        p.maximum = p.values == 0 ? value : std::max(p.maximum, value);
        ++p.values;
        // Welford's update of the mean and of the sum of squared deviations. For values 2 then 4,
        // the mean goes 2, then 3, and squares goes 0, then 0 + 2 * 1 = 2, so squares / values = 1
        // is their variance.
        const double before = value - p.mean;
        p.mean += before / static_cast<double>(p.values);
        p.squares += before * (value - p.mean);
        m_row[j] = value;
    }
    m_welch.add(m_row.data());
    if (!m_counted) m_rainflow.add(time, tensions);
    return nans;
}

void densityStatistics::expect(long times, double timeTolerance) {
    m_welch.expect(times);
    m_timeTolerance = timeTolerance;
}

// The mean step of the walk: times 0 to 1800 s over 18001 outputs give 0.1 s.
double densityStatistics::dt() const { return times() > 1 ? (m_walkLast - m_walkFirst) / (times() - 1) : 0.0; }

double densityStatistics::duration() const { return m_walkLast - m_walkFirst; }

bool densityStatistics::evenlySpaced() const {
    const double step = dt();
    if (times() < 2 || !(step > 0.0)) return false;
    // Stored times jittered within the folder's tolerance are the grid's times.
    const double allowed = std::max(stepTolerance * step, 2.0 * m_timeTolerance);
    return m_largestStep - step <= allowed && step - m_smallestStep <= allowed;
}

bool densityStatistics::spectraDefined() const { return times() >= fewestTimes && evenlySpaced(); }

// Example: L 4096 and dt 0.1 s give df = 1 / 409.6 s, about 0.00244 Hz.
double densityStatistics::df() const { return 1.0 / (segmentLength() * dt()); }

std::string densityStatistics::undefinedReason() const {
    std::ostringstream why;
    if (times() < fewestTimes)
        why << "fewer than " << fewestTimes << " output times";
    else if (!evenlySpaced())
        why << "output times not evenly spaced (steps from " << m_smallestStep << " to " << m_largestStep << " s)";
    return why.str();
}

// Only values that are all the same: a large tension that moves by a newton
// has a spectrum, as it has a standard deviation in -stats.
bool densityStatistics::isConstant(const point& p) const { return p.maximum == p.minimum; }

bool densityStatistics::hasSpectrum(const point& p) const {
    return spectraDefined() && p.nanCount == 0 && p.values > 0;
}

std::vector<double> densityStatistics::density(int j) const {
    const point& p = m_points[j];
    if (!hasSpectrum(p)) return {};
    // A constant series gets L/2 zeros without the Welch estimator, in line with the zero std and
    // damages that figuresOf gives it.
    if (isConstant(p)) return std::vector<double>(static_cast<std::size_t>(segmentLength() / 2), 0.0);
    return m_welch.density(j, dt());
}

densityStatistics::result densityStatistics::figuresOf(int j) const {
    result r;
    // Taken first, so the rainflow damage is written even where every spectral figure is NaN.
    r.damageRainflow = rainflow().at(j).damage;
    const point& p = m_points[j];
    if (!hasSpectrum(p)) {
        r.std = r.tz = r.alpha1 = r.alpha2 = r.damageNB = r.damageDirlik = r.dirlikOverRainflow = r.damageTB =
            r.tbOverRainflow = r.stdLF = r.stdWF = notANumber;
        return r;
    }
    // std, the three damages, stdLF and stdWF keep the 0 of a fresh result; only the period, the
    // bandwidths and the ratios are NaN.
    if (isConstant(p)) {
        r.tz = r.alpha1 = r.alpha2 = r.dirlikOverRainflow = r.tbOverRainflow = notANumber;
        return r;
    }
    const std::vector<double> g = m_welch.density(j, dt());
    const densityMoments m = densityMoments::of(g, df());
    r.std = m.standardDeviation();
    r.tz = m.tz();
    r.alpha1 = m.alpha1();
    r.alpha2 = m.alpha2();
    // S in MPa: the tension over the area in mm^2, so the moments over its square.
    const densityMoments stress = m.scaled(1.0 / (m_design.area * squareMillimetres));
    // A spectrum knows no cycle's mean: a mean-load curve takes the series' mean for every cycle.
    const double meanFactor = m_design.curve.meanLoad().factor(p.mean);
    r.damageNB = frequencyFatigue::narrowBandDamage(stress, duration(), m_design.curve) / meanFactor;
    r.damageDirlik = frequencyFatigue::dirlikDamage(stress, duration(), m_design.curve) / meanFactor;
    r.damageTB = frequencyFatigue::tovoBenasciuttiDamage(stress, duration(), m_design.curve) / meanFactor;
    r.dirlikOverRainflow = r.damageRainflow > 0.0 ? r.damageDirlik / r.damageRainflow : notANumber;
    r.tbOverRainflow = r.damageRainflow > 0.0 ? r.damageTB / r.damageRainflow : notANumber;
    if (m_how.split) {
        const densityMoments::bands b = densityMoments::split(g, df(), *m_how.split);
        r.stdLF = b.low;
        r.stdWF = b.wave;
    }
    return r;
}

densityStatistics::result densityStatistics::at(int j) const { return results()[j]; }

double densityStatistics::varianceShare(int j) const {
    const point& p = m_points[j];
    // A constant point has a variance of 0, so it gets NaN here.
    if (!hasSpectrum(p) || isConstant(p)) return notANumber;
    const double standardDeviation = results()[j].std;
    // The divisor is the population variance. A spectral std of 9.5 N against a variance of 100
    // N^2 gives 0.9025, so about a tenth of the variance is missed by the segments.
    return standardDeviation * standardDeviation / (p.squares / static_cast<double>(p.values));
}

int densityStatistics::farthestShare() const {
    int farthest = -1;
    for (int j = 0; j < points(); ++j) {
        const double share = varianceShare(j);
        if (std::isnan(share)) continue;
        if (farthest < 0 || std::abs(share - 1.0) > std::abs(varianceShare(farthest) - 1.0)) farthest = j;
    }
    return farthest;
}

int densityStatistics::defaultSegment(long outputs) {
    int length = fewestDefaultSamples;
    while (length < mostDefaultSamples && 2L * length <= outputs / 4) length *= 2;
    return length;
}

densityStatistics::settings densityStatistics::chosen(long outputs, std::optional<double> split) {
    // chosenFor is at least 1, so writeEstimate, which tests chosenFor > 0, names the default
    // length even for 0 outputs.
    return {defaultSegment(outputs), split, std::max(outputs, 1L)};
}

const std::vector<densityStatistics::result>& densityStatistics::results() const {
    // The cache is valid while it holds one result per point, and add clears it. m_results is
    // mutable so that this const method can fill it.
    if (m_results.size() == m_points.size()) return m_results;
    m_results.clear();
    m_results.reserve(m_points.size());
    for (int j = 0; j < points(); ++j) m_results.push_back(figuresOf(j));
    return m_results;
}

long densityStatistics::nanCount() const {
    long total = 0;
    for (const point& p : m_points) total += p.nanCount;
    return total;
}

void densityStatistics::undefinedCounts::count(const result& r, const point& p, bool isConstant) {
    values += p.nanCount;
    if (p.nanCount > 0) ++broken;
    // A constant point counts only beside a spectrum, that is where std is not NaN; without one,
    // all its spectral columns are NaN anyway.
    if (isConstant && !std::isnan(r.std)) ++constant;
    if (std::isnan(r.dirlikOverRainflow)) ++ratio;
    if (std::isnan(r.damageDirlik) && !std::isnan(r.std)) ++dirlik;
}

std::string densityStatistics::columns(bool split) {
    return std::string("std[N]\tTz[s]\talpha1\talpha2\tdamageNB\tdamageDirlik\tdamageRainflow\tdirlikOverRainflow"
                       "\tdamageTB\ttbOverRainflow") +
           (split ? "\tstdLF[N]\tstdWF[N]" : "");
}

void densityStatistics::writeResult(std::ostream& out, const result& r) const {
    for (const double x : {r.std, r.tz, r.alpha1, r.alpha2, r.damageNB, r.damageDirlik, r.damageRainflow,
                           r.dirlikOverRainflow, r.damageTB, r.tbOverRainflow}) {
        out << "\t";
        writeNumber(out, x);
    }
    if (!m_how.split) return;
    for (const double x : {r.stdLF, r.stdWF}) {
        out << "\t";
        writeNumber(out, x);
    }
}

// n, dt, L, the segments and the split; then, where the spectra are not defined, why.
void densityStatistics::writeEstimate(std::ostream& out) const {
    out << "; n " << times() << ", dt " << dt() << " s, duration " << duration() << " s; Welch: L " << segmentLength()
        << " samples";
    if (m_how.chosenFor > 0)
        out << " (the default for " << m_how.chosenFor
            << " output times: the largest power of two not above a quarter of them, from " << fewestDefaultSamples
            << " to " << mostDefaultSamples << ")";
    out << ", " << segments() << (segments() == 1 ? " segment" : " segments") << " (periodic Hann window, half overlap, segment mean removed)";
    if (m_how.split) out << "; split at " << *m_how.split << " Hz";
    const std::string why = undefinedReason();
    if (!why.empty()) out << "; every spectral column is NaN: " << why;
}

void densityStatistics::writeUndefined(std::ostream& out, const undefinedCounts& counts, const char* what) {
    out << "% NaN values left out: " << counts.values << "; " << what
        << " with NaN values (NaN spectral columns): " << counts.broken << "; constant " << what
        << " (damage 0, NaN Tz, alpha1, alpha2 and ratio): " << counts.constant << "; NaN dirlikOverRainflow: "
        << counts.ratio << " (with no rainflow damage or no spectrum); NaN damageDirlik beside a spectrum: "
        << counts.dirlik << "\n";
}

void densityStatistics::writeTable(std::ostream& out) const {
    const std::vector<result>& all = results();
    undefinedCounts counts;
    // Counted before any output, as the NaN counts go into the header above the rows.
    for (int j = 0; j < points(); ++j) counts.count(all[j], m_points[j], isConstant(m_points[j]));
    out << "% " << headerName() << ": spectra and spectral fatigue over ";
    writeRun(out);
    writeEstimate(out);
    out << "\n% T-N curve " << m_design.curve.describe() << "; area " << m_design.area << " m^2";
    if (m_design.diameter > 0.0) out << " (diameter " << m_design.diameter << " m)";
    out << "\n";
    writeUndefined(out, counts, "points");
    out << "% s[m]\t" << columns(m_how.split.has_value()) << "\n";
    for (int j = 0; j < points(); ++j) {
        writeNumber(out, arcLength()[j]);
        writeResult(out, all[j]);
        out << "\n";
    }
}

void densityStatistics::writeEndHeader(std::ostream& out, const std::vector<densityStatistics>& cables) {
    undefinedCounts counts;
    for (const densityStatistics& s : cables) {
        // Empty cables are skipped; the rest add only their first and last point, the rows of the
        // end table.
        if (s.points() == 0) continue;
        for (const int j : {0, s.points() - 1}) counts.count(s.at(j), s.m_points[j], s.isConstant(s.m_points[j]));
    }
    out << "% Spectra and spectral fatigue at the ends of every cable over ";
    if (!cables.empty()) {
        // The run, the estimate and the split are taken from the first cable alone; with no cables
        // they are left out.
        cables.front().writeRun(out);
        cables.front().writeEstimate(out);
    }
    out << "; curves and areas as in each <cable>_spectral.dat\n";
    writeUndefined(out, counts, "ends");
    const bool split = !cables.empty() && cables.front().m_how.split.has_value();
    out << "% vertex\ts[m]\t" << columns(split) << "\t% cable end\n";
}

void densityStatistics::writeEndRows(std::ostream& out) const {
    cablePoints::writeEndRows(out, [this](std::ostream& row, int j) { writeResult(row, at(j)); });
}

void densityStatistics::writeDensities(std::ostream& out) const {
    out << "% " << headerName() << ": one-sided power spectral density of the tension at the start (s = ";
    writeNumber(out, points() > 0 ? arcLength().front() : notANumber);
    out << " m) and at the end (s = ";
    writeNumber(out, points() > 0 ? arcLength().back() : notANumber);
    out << " m) over ";
    writeRun(out);
    writeEstimate(out);
    out << "\n% f[Hz]\tGstart[N^2/Hz]\tGend[N^2/Hz]\n";
    // With no points or undefined spectra, only the header lines are written.
    if (points() == 0 || !spectraDefined()) return;
    const std::vector<double> start = density(0);
    const std::vector<double> end = density(points() - 1);
    // Bins run from j = 1, since G_j sits at index j - 1 and the bin at 0 is left out. L 4096
    // gives 2048 rows, the last at 2048 df = 1 / (2 dt).
    for (int j = 1; j <= segmentLength() / 2; ++j) {
        writeNumber(out, j * df());
        for (const std::vector<double>* g : {&start, &end}) {
            out << "\t";
            // An empty density, from a point with a NaN value, gives NaN in its own column only.
            writeNumber(out, g->empty() ? notANumber : (*g)[j - 1]);
        }
        out << "\n";
    }
}

}  // namespace kelva
