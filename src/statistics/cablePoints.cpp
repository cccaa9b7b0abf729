/*
 * Holds the per-cable data that the statistics tables share and writes their common pieces:
 * numbers with NaN spelled out, the run line and the two end rows. The cable constructor converts
 * plot arc lengths to physical units, and addTime widens the time span as outputs are taken in.
 */
#include "statistics/cablePoints.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "cable/cable.h"
#include "input/printer.h"
#include "output/escapedText.h"

namespace kelva {

cablePoints::cablePoints(std::string cableName, std::vector<double> arcLength, int startVertex, int endVertex)
    : m_cableName(std::move(cableName)),
      m_arcLength(std::move(arcLength)),
      m_startVertex(startVertex),
      m_endVertex(endVertex) {}

cablePoints::cablePoints(const cable& c) : cablePoints(c.outputName(), c.sPlot(), c.startVertex(), c.endVertex()) {
    // Multiplies each arc length by the cable's length scale, so the tables show physical
    // positions.
    for (double& s : m_arcLength) s *= c.scaling().lengthScale();
}

void cablePoints::addTime(double time) {
    // The first time taken sets both ends of the span; later ones only widen it, so the times may
    // arrive in any order.
    m_firstTime = m_times == 0 ? time : std::min(m_firstTime, time);
    m_lastTime = m_times == 0 ? time : std::max(m_lastTime, time);
    ++m_times;
}

void cablePoints::requireSameMesh(const cable& c, const std::string& during) const {
    if (c.nQ() != points())
        printer::fatalMessage("FATAL ERROR: The mesh of cable " + c.outputName() + " changed during " + during +
                              ". Exiting kelvaPost.x");
}

void cablePoints::writeNumber(std::ostream& out, double x) {
    // NaN is written as "NaN" rather than in the stream's own spelling of it.
    if (std::isnan(x))
        out << "NaN";
    else
        out << x;
}

void cablePoints::writeRun(std::ostream& out) const {
    out << m_times << " output times, t = " << m_firstTime << " to " << m_lastTime << " s";
}

std::string cablePoints::headerName() const { return escapedText::of(m_cableName); }

void cablePoints::writeEndRows(std::ostream& out, const std::function<void(std::ostream&, int)>& values) const {
    // A cable without points writes no end rows.
    if (points() == 0) return;
    // Each row pairs a point index with its vertex: point 0 with the start vertex and the last
    // point with the end vertex. With a single point both rows use point 0.
    const int rows[2][2] = {{0, m_startVertex}, {points() - 1, m_endVertex}};
    const char* names[2] = {"start", "end"};
    for (int e = 0; e < 2; ++e) {
        out << rows[e][1] << "\t";
        writeNumber(out, m_arcLength[rows[e][0]]);
        values(out, rows[e][0]);
        out << "\t% " << headerName() << " " << names[e] << "\n";
    }
}

}  // namespace kelva
