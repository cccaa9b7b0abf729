// What the statistics of one cable have in common: its name, the vertices of
// its ends, the arc length of its nodal points in physical units, the span of
// output times taken so far, and how their tables write a number, the run and
// the rows of the two ends.
#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace kelva {

class cable;

class cablePoints {
public:
    // arcLength holds the physical arc-length position of every nodal point.
    cablePoints(std::string cableName, std::vector<double> arcLength, int startVertex, int endVertex);
    // Named, placed and sized after the cable's current mesh.
    explicit cablePoints(const cable& c);

    const std::string& cableName() const { return m_cableName; }
    // The name as a table's `%` lines hold it: its control bytes escaped, so it cannot end the line.
    std::string headerName() const;
    const std::vector<double>& arcLength() const { return m_arcLength; }
    int points() const { return static_cast<int>(m_arcLength.size()); }
    int startVertex() const { return m_startVertex; }
    int endVertex() const { return m_endVertex; }
    int times() const { return m_times; }
    double firstTime() const { return m_firstTime; }  // earliest output time
    double lastTime() const { return m_lastTime; }    // latest output time

protected:
    // Takes one output time into the span.
    void addTime(double time);
    // The mesh of a cable is fixed for the whole run; a different point count
    // would read past the arrays. `during` names the statistics in the message.
    void requireSameMesh(const cable& c, const std::string& during) const;

    // Spelled the same way for every reader of the tables (numpy, MATLAB, spreadsheets).
    static void writeNumber(std::ostream& out, double x);
    // "<n> output times, t = <first> to <last> s"
    void writeRun(std::ostream& out) const;
    // The start row, then the far-end row: vertex, arc length, the values of
    // the point (written by `values`), and a comment naming the end.
    void writeEndRows(std::ostream& out, const std::function<void(std::ostream&, int point)>& values) const;

private:
    std::string m_cableName;
    std::vector<double> m_arcLength;
    int m_startVertex;
    int m_endVertex;
    int m_times = 0;
    double m_firstTime = 0.0;
    double m_lastTime = 0.0;
};

}  // namespace kelva
