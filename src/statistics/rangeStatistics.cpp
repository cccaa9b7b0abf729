#include "statistics/rangeStatistics.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "cable/cable.h"
#include "input/printer.h"

namespace kelva {

namespace {

constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

// Spelled the same way for every reader of the tables (numpy, MATLAB, spreadsheets).
void writeNumber(std::ostream& out, double x) {
    if (std::isnan(x))
        out << "NaN";
    else
        out << x;
}

// Minimum, its time, mean, standard deviation, maximum, its time; NaN for a
// point that never had a value.
void writeStatistics(std::ostream& out, const rangeStatistics::accumulator& a) {
    const bool none = a.count == 0;
    for (const double x : {a.minimum, a.timeOfMinimum, a.mean, a.standardDeviation(), a.maximum, a.timeOfMaximum}) {
        out << "\t";
        writeNumber(out, none ? notANumber : x);
    }
}

void writeRun(std::ostream& out, const rangeStatistics& r) {
    out << r.times() << " output times, t = " << r.firstTime() << " to " << r.lastTime() << " s";
}

}  // namespace

void rangeStatistics::accumulator::add(double value, double time) {
    if (std::isnan(value)) {
        ++nanCount;
        return;
    }
    ++count;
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
    return std::sqrt(std::max(0.0, sumOfSquares / static_cast<double>(count)));
}

rangeStatistics::rangeStatistics(std::string cableName, std::vector<double> arcLength, int startVertex,
                                 int endVertex)
    : m_cableName(std::move(cableName)),
      m_arcLength(std::move(arcLength)),
      m_startVertex(startVertex),
      m_endVertex(endVertex) {
    for (auto& values : m_values) values.resize(m_arcLength.size());
}

rangeStatistics::rangeStatistics(const cable& c)
    : rangeStatistics(c.outputName(), c.sPlot(), c.startVertex(), c.endVertex()) {
    for (double& s : m_arcLength) s *= c.scaling().lengthScale();
}

long rangeStatistics::add(double time, const double* tensions, const double* strains) {
    m_firstTime = m_times == 0 ? time : std::min(m_firstTime, time);
    m_lastTime = m_times == 0 ? time : std::max(m_lastTime, time);
    ++m_times;
    long nans = 0;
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
    // The mesh of a cable is fixed for the whole run; a different point count
    // would read past the arrays.
    if (c.nQ() != points())
        printer::fatalMessage("FATAL ERROR: The mesh of cable " + c.outputName() +
                              " changed during the range statistics. Exiting kelvaPost.x");
    // The same path as the VTK export, so both show the same tensions.
    const std::vector<double> tensions = c.physicalTensions();
    return add(time, tensions.data(), c.strain());
}

long rangeStatistics::nanCount(quantity q) const {
    long total = 0;
    for (const accumulator& a : m_values[q]) total += a.nanCount;
    return total;
}

void rangeStatistics::writeTable(std::ostream& out) const {
    out << "% " << m_cableName << ": range over ";
    writeRun(out, *this);
    out << "; NaN values left out: tension " << nanCount(tension) << ", strain " << nanCount(strain) << "\n";
    out << "% s[m]\tTmin[N]\ttTmin[s]\tTmean[N]\tTstd[N]\tTmax[N]\ttTmax[s]"
           "\tepsMin[-]\ttEpsMin[s]\tepsMean[-]\tepsStd[-]\tepsMax[-]\ttEpsMax[s]\n";
    for (int j = 0; j < points(); ++j) {
        writeNumber(out, m_arcLength[j]);
        writeStatistics(out, m_values[tension][j]);
        writeStatistics(out, m_values[strain][j]);
        out << "\n";
    }
}

void rangeStatistics::writeEndHeader(std::ostream& out, const std::vector<rangeStatistics>& ranges) {
    long nans = 0;
    for (const rangeStatistics& r : ranges) {
        if (r.points() == 0) continue;
        nans += r.at(tension, 0).nanCount + r.at(tension, r.points() - 1).nanCount;
    }
    out << "% End tension of every cable over ";
    if (!ranges.empty()) writeRun(out, ranges.front());
    out << "; NaN values left out: " << nans << "\n";
    out << "% vertex\ts[m]\tTmin[N]\ttTmin[s]\tTmean[N]\tTstd[N]\tTmax[N]\ttTmax[s]\t% cable end\n";
}

void rangeStatistics::writeEndRows(std::ostream& out) const {
    if (points() == 0) return;
    const int rows[2][2] = {{0, m_startVertex}, {points() - 1, m_endVertex}};
    const char* names[2] = {"start", "end"};
    for (int e = 0; e < 2; ++e) {
        const int j = rows[e][0];
        out << rows[e][1] << "\t";
        writeNumber(out, m_arcLength[j]);
        writeStatistics(out, m_values[tension][j]);
        out << "\t% " << m_cableName << " " << names[e] << "\n";
    }
}

}  // namespace kelva
