// Fatigue of one cable over the output times of a run: at every nodal point
// the tension magnitude is rainflow counted as it streams in, and the counted
// cycles give Miner damage on the cable's T-N curve, the fatigue life, the
// damage-equivalent load and the largest range. Memory is fixed by the
// number of points and their open reversals, not by the number of times.
// NaN values are left out of the count of their point and counted.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "statistics/cablePoints.h"
#include "statistics/cycleSums.h"
#include "statistics/rainflowCounter.h"
#include "statistics/tnCurve.h"

namespace kelva {

class cable;

// T-N curve and nominal area of one cable.
struct fatigueDesign {
    tnCurve curve = tnCurve::standard();
    double area = 0.0;      // nominal area, m^2
    double diameter = 0.0;  // nominal chain diameter the area comes from, m; 0 when the area was given
};

class fatigueStatistics : public cablePoints {
public:
    static constexpr double secondsPerYear = 365.25 * 86400.0;

    // The figures of one point.
    struct result {
        double cycles = 0.0;
        double damage = 0.0;
        double life = 0.0;  // years; inf without damage
        double del = 0.0;   // damage-equivalent load, N
        double maxRange = 0.0;
    };

    // arcLength holds the physical arc-length position of every nodal point.
    fatigueStatistics(std::string cableName, std::vector<double> arcLength, int startVertex, int endVertex,
                      fatigueDesign design, double eqFrequency);
    // Named, placed and sized after the cable's current mesh.
    fatigueStatistics(const cable& c, fatigueDesign design, double eqFrequency);

    // One output time: one tension in N per point. Returns the number of NaN values.
    long add(double time, const double* tensions);
    // One output time of the cable's current state, with the tensions the VTK export writes.
    long add(double time, cable& c);

    // Closed and still open cycles of a point, as if the run ended now.
    cycleSums sums(int point) const;
    // All NaN when the point never had a value.
    result at(int point) const;
    // The first point with a value whose damage, life or DEL is not a finite
    // number (a life is infinite only without damage), or -1.
    int firstNotFinite() const;
    // aD (area in mm^2)^m, the divisor of the sum of n range^m that gives the damage.
    static double damageDivisor(const fatigueDesign& design);
    // Last output time minus the first, s.
    double duration() const { return times() > 0 ? lastTime() - firstTime() : 0.0; }
    // Cycles of the damage-equivalent load: duration times f_eq.
    double equivalentCycles() const { return duration() * m_eqFrequency; }

    const fatigueDesign& design() const { return m_design; }
    long nanCount() const;
    // Reversals held by all counters of the cable.
    std::size_t openReversals() const;

    // A header line on the run and the design, a header line naming the
    // columns, then one row per point.
    void writeTable(std::ostream& out) const;
    // The two header lines of the end table.
    static void writeEndHeader(std::ostream& out, const std::vector<fatigueStatistics>& cables);
    // Two rows of the end table, start end then far end.
    void writeEndRows(std::ostream& out) const;

private:
    struct point {
        rainflowCounter counter;
        cycleSums closed;
        long nanCount = 0;
    };

    void writeResult(std::ostream& out, int point) const;

    void sizeToPoints();

    fatigueDesign m_design;
    double m_eqFrequency;
    std::vector<point> m_points;
};

}  // namespace kelva
