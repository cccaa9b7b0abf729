/*
 * Keeps one accumulator per point for tension and one for strain, fed one output time at a time,
 * and writes them as a per-point table or as the two end rows of an end-tension table. Values
 * enter through add, which counts NaN values per accumulator instead of taking them in. The
 * writers only read the accumulators. writeEndHeader sums the NaN counts of the first and last
 * points of every cable, which are the points whose rows writeEndRows writes.
 */
#include "statistics/rangeStatistics.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "cable/cable.h"

namespace kelva {

namespace {

constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

}  // namespace

void rangeStatistics::accumulator::add(double value, double time) {
    if (std::isnan(value)) {
        ++nanCount;
        return;
    }
    ++count;
    // delta is taken against the mean before the update and multiplied by the deviation from the
    // mean after it, which adds each value's share to sumOfSquares without a second pass. Example:
    // 2 then 4 gives mean 2 and sum 0, then delta 2, mean 3 and sum 0 + 2·1 = 2, so the variance
    // is 2/2 = 1.
    const double delta = value - mean;
    mean += delta / static_cast<double>(count);
    sumOfSquares += delta * (value - mean);
    // Strict comparisons keep the first output time at which an extreme occurs.
    if (count == 1 || value < minimum) {
        minimum = value;
        timeOfMinimum = time;
    }
    if (count == 1 || value > maximum) {
        maximum = value;
        timeOfMaximum = time;
    }
}

double rangeStatistics::accumulator::standardDeviation() const {
    if (count == 0) return notANumber;
    // Clamping at 0 keeps a slightly negative sumOfSquares, left by rounding, out of the square
    // root.
    return std::sqrt(std::max(0.0, sumOfSquares / static_cast<double>(count)));
}

rangeStatistics::rangeStatistics(std::string cableName, std::vector<double> arcLength, int startVertex,
                                 int endVertex)
    : cablePoints(std::move(cableName), std::move(arcLength), startVertex, endVertex) {
    sizeToPoints();
}

rangeStatistics::rangeStatistics(const cable& c) : cablePoints(c) { sizeToPoints(); }

void rangeStatistics::sizeToPoints() {
    // Gives both quantities one accumulator per point, so the point index j is valid for
    // m_values[tension] and m_values[strain].
    for (auto& values : m_values) values.resize(static_cast<std::size_t>(points()));
}

long rangeStatistics::add(double time, const double* tensions, const double* strains) {
    addTime(time);
    long nans = 0;
    // Both arrays must hold points() values each; a NaN in either one is counted, so one point can
    // add 2 to the returned count.
    const double* values[2] = {tensions, strains};
    for (int q = 0; q < 2; ++q) {
        for (int j = 0; j < points(); ++j) {
            m_values[q][j].add(values[q][j], time);
            if (std::isnan(values[q][j])) ++nans;
        }
    }
    return nans;
}

long rangeStatistics::add(double time, cable& c) {
    // The pointers below are read for points() entries, so the cable must still have the mesh
    // these points were sized for.
    requireSameMesh(c, "the range statistics");
    // The same path as the VTK export, so both show the same tensions.
    const std::vector<double> tensions = c.physicalTensions();
    return add(time, tensions.data(), c.strain());
}

long rangeStatistics::nanCount(quantity q) const {
    long total = 0;
    for (const accumulator& a : m_values[q]) total += a.nanCount;
    return total;
}

// Minimum, its time, mean, standard deviation, maximum, its time; NaN for a
// point that never had a value.
void rangeStatistics::writeStatistics(std::ostream& out, const accumulator& a) {
    // A point that never had a value still holds 0 defaults in every field, so each column is
    // replaced by NaN rather than written as 0.
    const bool none = a.count == 0;
    for (const double x : {a.minimum, a.timeOfMinimum, a.mean, a.standardDeviation(), a.maximum, a.timeOfMaximum}) {
        out << "\t";
        writeNumber(out, none ? notANumber : x);
    }
}

void rangeStatistics::writeTable(std::ostream& out) const {
    out << "% " << headerName() << ": range over ";
    writeRun(out);
    out << "; NaN values left out: tension " << nanCount(tension) << ", strain " << nanCount(strain) << "\n";
    out << "% s[m]\tTmin[N]\ttTmin[s]\tTmean[N]\tTstd[N]\tTmax[N]\ttTmax[s]"
           "\tepsMin[-]\ttEpsMin[s]\tepsMean[-]\tepsStd[-]\tepsMax[-]\ttEpsMax[s]\n";
    for (int j = 0; j < points(); ++j) {
        writeNumber(out, arcLength()[j]);
        writeStatistics(out, m_values[tension][j]);
        writeStatistics(out, m_values[strain][j]);
        out << "\n";
    }
}

void rangeStatistics::writeEndHeader(std::ostream& out, const std::vector<rangeStatistics>& ranges) {
    long nans = 0;
    for (const rangeStatistics& r : ranges) {
        // A cable without points has no end rows, and r.points() - 1 would otherwise be -1.
        if (r.points() == 0) continue;
        nans += r.at(tension, 0).nanCount + r.at(tension, r.points() - 1).nanCount;
    }
    out << "% End tension of every cable over ";
    // The run is described from the first cable; with no cables the line goes straight on to the
    // NaN count.
    if (!ranges.empty()) ranges.front().writeRun(out);
    out << "; NaN values left out: " << nans << "\n";
    out << "% vertex\ts[m]\tTmin[N]\ttTmin[s]\tTmean[N]\tTstd[N]\tTmax[N]\ttTmax[s]\t% cable end\n";
}

void rangeStatistics::writeEndRows(std::ostream& out) const {
    cablePoints::writeEndRows(out, [this](std::ostream& row, int j) { writeStatistics(row, m_values[tension][j]); });
}

}  // namespace kelva
