// The range of one cable over the output times of a run: at every nodal point
// the minimum and maximum (with the output times at which they first occur),
// the mean and the standard deviation of the tension magnitude and of the
// strain, in physical units. It is updated one output time at a time with
// Welford's running mean and variance, so its memory is fixed by the number
// of points and does not grow with the number of times. NaN values are left
// out of the statistics and counted.
#pragma once

#include <array>
#include <ostream>
#include <string>
#include <vector>

#include "statistics/cablePoints.h"

namespace kelva {

class cable;

class rangeStatistics : public cablePoints {
public:
    enum quantity { tension = 0, strain = 1 };

    // Running statistics of one value at one point.
    struct accumulator {
        long count = 0;     // values taken into the statistics
        long nanCount = 0;  // NaN values left out
        double mean = 0.0;
        double sumOfSquares = 0.0;  // of the deviations from the running mean
        double minimum = 0.0;
        double timeOfMinimum = 0.0;
        double maximum = 0.0;
        double timeOfMaximum = 0.0;

        void add(double value, double time);
        // Of the values taken (divided by their count, not count - 1): the
        // spread of the run itself, 0 for a single value. NaN when none.
        double standardDeviation() const;
    };

    // arcLength holds the physical arc-length position of every nodal point.
    rangeStatistics(std::string cableName, std::vector<double> arcLength, int startVertex, int endVertex);
    // Named, placed and sized after the cable's current mesh.
    explicit rangeStatistics(const cable& c);

    // One output time: tension and strain hold one physical value per point.
    // Returns the number of NaN values found.
    long add(double time, const double* tensions, const double* strains);
    // One output time of the cable's current state, with the tension in the
    // physical units the VTK export writes.
    long add(double time, cable& c);

    const accumulator& at(quantity q, int point) const { return m_values[q][point]; }
    long nanCount(quantity q) const;

    // A header line on the run, a header line naming the columns, then one row
    // per point: arc length, then for tension and strain the minimum, its time,
    // mean, standard deviation, maximum and its time.
    void writeTable(std::ostream& out) const;
    // The two header lines of the end-tension table.
    static void writeEndHeader(std::ostream& out, const std::vector<rangeStatistics>& ranges);
    // Two rows of the end-tension table, start end then far end.
    void writeEndRows(std::ostream& out) const;

private:
    void sizeToPoints();
    static void writeStatistics(std::ostream& out, const accumulator& a);

    std::array<std::vector<accumulator>, 2> m_values;
};

}  // namespace kelva
