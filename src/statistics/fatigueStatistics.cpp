/*
 * Streams the tensions of one cable into one rainflow counter per nodal point and turns the
 * counted cycles into Miner damage, life, DEL and largest range. Each add call records the time
 * with the base class, then feeds every point's counter, which moves finished cycles into that
 * point's closed sums. at() adds the still-open reversals to a copy, as if the run ended now, so
 * figures can be read at any time without disturbing the count. Both constructors size the
 * per-point state from the base class's point count, so a tension array given to add must hold
 * that many values.
 */
#include "statistics/fatigueStatistics.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "cable/cable.h"

namespace kelva {

namespace {

constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();
constexpr double squareMillimetres = 1e6;  // per square metre

}  // namespace

fatigueStatistics::fatigueStatistics(std::string cableName, std::vector<double> arcLength, int startVertex,
                                     int endVertex, fatigueDesign design, double eqFrequency)
    : cablePoints(std::move(cableName), std::move(arcLength), startVertex, endVertex),
      m_design(std::move(design)),
      m_eqFrequency(eqFrequency) {
    sizeToPoints();
}

fatigueStatistics::fatigueStatistics(const cable& c, fatigueDesign design, double eqFrequency)
    : cablePoints(c), m_design(std::move(design)), m_eqFrequency(eqFrequency) {
    sizeToPoints();
}

void fatigueStatistics::sizeToPoints() {
    // Every point starts with an empty counter, empty sums on the design's curve and no NaN; the
    // count comes from the base class set up in the initialiser list, so this must run after it.
    m_points.resize(static_cast<std::size_t>(points()), point{rainflowCounter(), cycleSums(m_design.curve), 0});
}

long fatigueStatistics::add(double time, const double* tensions) {
    addTime(time);
    long nans = 0;
    for (int j = 0; j < points(); ++j) {
        point& p = m_points[j];
        // A NaN is skipped for this point only, so its counter sees the remaining values; the time
        // is still recorded above, which ties the duration to output times rather than to valid
        // samples.
        if (std::isnan(tensions[j])) {
            ++p.nanCount;
            ++nans;
            continue;
        }
        // The counter adds any cycle this value completes to the closed sums; open reversals stay
        // inside the counter.
        p.counter.add(tensions[j], p.closed);
    }
    return nans;
}

long fatigueStatistics::add(double time, cable& c) {
    // The cable must match the mesh these points were built from before its tensions are read as
    // one value per point.
    requireSameMesh(c, "the fatigue count");
    const std::vector<double> tensions = c.physicalTensions();
    return add(time, tensions.data());
}

cycleSums fatigueStatistics::sums(int j) const {
    // Works on a copy of the closed sums, so counting the open reversals leaves the stored state
    // unchanged and repeated calls agree.
    cycleSums total = m_points[j].closed;
    m_points[j].counter.countOpen(total);
    return total;
}

fatigueStatistics::result fatigueStatistics::at(int j) const {
    // This also covers a point whose every tension was NaN.
    if (m_points[j].counter.samples() == 0) return {notANumber, notANumber, notANumber, notANumber, notANumber};
    const cycleSums s = sums(j);
    const tnCurve& curve = m_design.curve;
    result r;
    r.cycles = s.cycles();
    r.maxRange = s.maxRange();
    // S = range / area in mm^2, so sum n S^m / aD = sum n range^m / (aD area^m).
    r.damage = s.damageRanges() / damageDivisor(m_design);
    // Life is the duration over the damage, in years: 3600 s with damage 1e-6 gives 3.6e9 s, about
    // 114 years; zero damage gives an infinite life.
    r.life = r.damage > 0.0 ? duration() / r.damage / secondsPerYear : infinity;
    const double n = equivalentCycles();
    // No ranges gives a DEL of 0; ranges with no equivalent cycles (zero duration or f_eq) give an
    // infinite DEL instead of a division by zero.
    if (s.poweredRanges() == 0.0)
        r.del = 0.0;
    else
        r.del = n > 0.0 ? std::pow(s.poweredRanges() / n, 1.0 / curve.m()) : infinity;
    return r;
}

double fatigueStatistics::damageDivisor(const fatigueDesign& design) {
    // Area in m^2 times 1e6 gives mm^2 (0.01 m^2 is 10000 mm^2), so a range in N over it is a
    // stress in MPa.
    return design.curve.aD() * std::pow(design.area * squareMillimetres, design.curve.m());
}

int fatigueStatistics::firstNotFinite() const {
    for (int j = 0; j < points(); ++j) {
        if (m_points[j].counter.samples() == 0) continue;
        const result r = at(j);
        // An infinite life passes only with exactly zero damage, the case at() maps to infinity;
        // any other non-finite figure flags the point.
        const bool lifeFits = std::isfinite(r.life) || (r.damage == 0.0 && r.life == infinity);
        if (!std::isfinite(r.damage) || !std::isfinite(r.del) || !lifeFits) return j;
    }
    return -1;
}

long fatigueStatistics::nanCount() const {
    long total = 0;
    for (const point& p : m_points) total += p.nanCount;
    return total;
}

std::size_t fatigueStatistics::openReversals() const {
    std::size_t total = 0;
    for (const point& p : m_points) total += p.counter.openReversals();
    return total;
}

void fatigueStatistics::writeResult(std::ostream& out, int j) const {
    const result r = at(j);
    // The columns follow the header of writeTable, each after a tab, so a row starts with whatever
    // the caller wrote first.
    for (const double x : {r.cycles, r.damage, r.life, r.del, r.maxRange}) {
        out << "\t";
        writeNumber(out, x);
    }
}

void fatigueStatistics::writeTable(std::ostream& out) const {
    out << "% " << headerName() << ": fatigue over ";
    writeRun(out);
    out << "; duration " << duration() << " s; T-N curve " << m_design.curve.describe() << "; area "
        << m_design.area << " m^2";
    // The diameter shows only when the area came from one; a given area leaves it 0.
    if (m_design.diameter > 0.0) out << " (diameter " << m_design.diameter << " m)";
    out << "; n_eq " << equivalentCycles() << " (f_eq " << m_eqFrequency << " Hz); NaN values left out: "
        << nanCount() << "\n";
    out << "% s[m]\tcycles\tdamage\tlife[years]\tDEL[N]\tmaxRange[N]\n";
    for (int j = 0; j < points(); ++j) {
        writeNumber(out, arcLength()[j]);
        writeResult(out, j);
        out << "\n";
    }
}

void fatigueStatistics::writeEndHeader(std::ostream& out, const std::vector<fatigueStatistics>& cables) {
    long nans = 0;
    for (const fatigueStatistics& f : cables) {
        if (f.points() == 0) continue;
        // Only the first and last points count, matching the two rows writeEndRows gives per
        // cable; a cable without points adds nothing.
        nans += f.m_points.front().nanCount + f.m_points.back().nanCount;
    }
    out << "% Fatigue at the ends of every cable over ";
    // The run is described from the first cable alone; an empty list leaves that part blank.
    if (!cables.empty()) cables.front().writeRun(out);
    out << "; curves and areas as in each <cable>_fatigue.dat; NaN values left out: " << nans << "\n";
    out << "% vertex\ts[m]\tcycles\tdamage\tlife[years]\tDEL[N]\tmaxRange[N]\t% cable end\n";
}

void fatigueStatistics::writeEndRows(std::ostream& out) const {
    // The base class lays out each end row and calls back for the figures of point j.
    cablePoints::writeEndRows(out, [this](std::ostream& row, int j) { writeResult(row, j); });
}

}  // namespace kelva
