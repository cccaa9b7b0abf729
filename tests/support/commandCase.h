// A results folder written for one end-to-end test of the commands, and runs
// of the built program on it. Cables stored as straight lines give every
// output a closed form: with uniform strain eps the tension is EA * eps at
// every point and the points lie on the line at (1 + eps) times their arc length.
#pragma once

#include <cstdlib>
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

// Modal records of a straight cable (the first of f) whose strain is
// baseStrain * (1 + s / L) times factorOfRecord[k - 1] in record k, s being
// the arc length: the tangent modes of every element hold that linear strain
// exactly, so the tension at every point and time has a closed form.
inline modalRecordFn linearStrainRecords(const resultsFolder& f, double baseStrain, std::vector<double> factorOfRecord) {
    const modalRecordFn straight = straightLines(f, {lineIn(f.dim, 0.0)});
    const straightLine line = lineIn(f.dim, 0.0);
    const storedCable cable = f.cables.at(0);
    const int dim = f.dim;
    return [=](int k, int record, double time) {
        std::vector<double> values = straight(k, record, time);
        const double factor = factorOfRecord.at(record - 1);
        const double h = cable.baseElementLength();
        int offset = 0;
        for (std::size_t e = 0; e < cable.mesh.size(); ++e) {
            const double middle = baseStrain * (1.0 + (e + 0.5) * h / cableLength);
            const double slope = baseStrain * 0.5 * h / cableLength;  // per unit of the reference coordinate
            for (int d = 0; d < dim; ++d) {
                double* q = &values[(dim + d) * cable.nModes() + offset];
                q[0] = (1.0 + factor * middle) * line.direction[d];
                q[1] = factor * slope * line.direction[d];
            }
            offset += cable.mesh[e].order + 1;
        }
        return values;
    };
}

// One straight cable of two third-order elements whose record k, at time k
// - 1, holds the strain 0.01 (1 + s / L) factors[k - 1]: the tension is
// 10 kN (1 + s / L) factors[k - 1] at every point s.
constexpr double seriesBaseStrain = 0.01;
inline resultsFolder linearStrainCase(const std::vector<double>& factors) {
    resultsFolder f;
    f.times.clear();
    for (std::size_t k = 0; k < factors.size(); ++k) f.times.push_back(static_cast<double>(k));
    f.cables[0].mesh = std::vector<storedElement>(2, storedElement{3, 0, 0});
    f.modal = linearStrainRecords(f, seriesBaseStrain, factors);
    return f;
}

// Troughs at 1 between crests of 3, 4, 2, 5, 3.5, 2.5 and 4.5: a series
// with peaks of different heights, so that short-term statistics have a fit.
inline std::vector<double> crestFactors() {
    std::vector<double> f;
    for (double h : {3.0, 4.0, 2.0, 5.0, 3.5, 2.5, 4.5}) {
        f.push_back(1.0);
        f.push_back(h);
    }
    return f;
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

// The numbers of one row; NaN is read too.
inline std::vector<double> columnsOf(const std::string& line) {
    std::istringstream in(line);
    std::vector<double> values;
    std::string word;
    while (in >> word && word != "%") values.push_back(std::strtod(word.c_str(), nullptr));
    return values;
}

// The header lines (starting with %) and the number rows of a table.
struct table {
    std::vector<std::string> header;
    std::vector<std::vector<double>> rows;
};

inline table readTable(const std::string& path) {
    table t;
    for (const std::string& line : readLines(path)) {
        if (line.rfind("%", 0) == 0)
            t.header.push_back(line);
        else
            t.rows.push_back(columnsOf(line));
    }
    return t;
}

}  // namespace kelva::test
