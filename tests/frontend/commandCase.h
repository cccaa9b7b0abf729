// A results folder written for one end-to-end test of the commands, and runs
// of the built program on it. Cables stored as straight lines give every
// output a closed form: with uniform strain eps the tension is EA * eps at
// every point and the points lie on the line at (1 + eps) times their arc length.
#pragma once

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "support/resultsWriter.h"
#include "support/testSupport.h"

namespace kelva::test {

constexpr double cableEA = 1e6;   // storedCable's default
constexpr double cableLength = 100.0;

// Origin and direction of the straight cables in dim dimensions; in two
// dimensions the second component is the vertical.
inline straightLine lineIn(int dim, double strain) {
    switch (dim) {
        case 1:
            return {{10.0}, {1.0}, strain, {}, cableLength};
        case 2:
            return {{10.0, -5.0}, {0.6, 0.8}, strain, {}, cableLength};
        default:
            return {{1.0, 2.0, 3.0}, {0.6, 0.0, 0.8}, strain, {}, cableLength};
    }
}

// Every cable of f a straight line of lineIn(f.dim); record k (from 1) holds
// the strain strainOfRecord[k - 1], so that each record can be recognised.
inline modalRecordFn strainPerRecord(const resultsFolder& f, const std::vector<double>& strainOfRecord) {
    std::vector<modalRecordFn> records;
    for (double strain : strainOfRecord)
        records.push_back(straightLines(f, std::vector<straightLine>(f.cables.size(), lineIn(f.dim, strain))));
    return [records](int cable, int record, double time) { return records.at(record - 1)(cable, record, time); };
}

inline storedCable cableNamed(const std::string& name, std::vector<storedElement> mesh) {
    storedCable c;
    c.name = name;
    c.mesh = std::move(mesh);
    return c;
}

class commandCase {
public:
    explicit commandCase(resultsFolder f) : results(std::move(f)) {
        results.folder = dir.str();
        writeResults(results);
    }

    // kelvaPost.x <folder> options...
    runResult run(const std::vector<std::string>& options) const {
        std::vector<std::string> args{dir.str()};
        args.insert(args.end(), options.begin(), options.end());
        return runProgram(args);
    }

    std::string file(const std::string& name) const { return dir.file(name); }

    tempFolder dir{"kelva_cmd"};
    resultsFolder results;
};

// The numbers of one line of a table or VTK file.
inline std::vector<double> numbersOf(const std::string& line) {
    std::istringstream in(line);
    std::vector<double> values;
    double x = 0.0;
    while (in >> x) values.push_back(x);
    return values;
}

}  // namespace kelva::test
