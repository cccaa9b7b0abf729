// A cable built the way the mooring system builds it, from a results folder
// written for the test: the case, the basis set, and the stored records.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cable/cable.h"
#include "input/reader.h"
#include "numerics/numLib.h"
#include "support/resultsWriter.h"
#include "support/testSupport.h"

namespace kelva::test {

class cableFixture {
public:
    explicit cableFixture(resultsFolder f, int pMax = 12) : folder(std::move(f)) {
        folder.folder = dir.str();
        writeResults(folder);
        r = std::make_unique<reader>(dir.str());
        lib = numLib(pMax, 0, folder.qPointsAdded);
        c = std::make_unique<cable>(*r, folder.cables[0].name, lib);
    }

    // Opens the stored files at record k and scales the cable, as the system's start state does.
    void open(int k = 1) {
        c->printOpen(*r, k, 'a');
        c->setLengthFromMesh();
        c->setDimensionMap();
        c->makeNonDim();
    }

    std::string file(const std::string& suffix) const {
        return dir.file(folder.cables[0].outputName() + suffix);
    }

    tempFolder dir;
    resultsFolder folder;
    std::unique_ptr<reader> r;
    numLib lib;
    std::unique_ptr<cable> c;
};

// Modal coefficients of one scalar function of arc length on every element of
// a mesh, from its values at the element's quadrature points (exact for
// polynomials up to the element order).
inline std::vector<double> modesOf(const numLib& lib, const elementList& mesh, const std::function<double(double)>& f) {
    std::vector<double> nodal;
    double start = 0.0;
    for (const element& e : mesh) {
        for (double z : lib[e.P].z) nodal.push_back(f(start + 0.5 * e.length * (1.0 + z)));
        start += e.length;
    }
    int nModes = 0;
    for (const element& e : mesh) nModes += e.P + 1;
    std::vector<double> modes(nModes);
    cable::fwdTrans(lib, mesh, 1, modes.data(), nodal.data());
    return modes;
}

}  // namespace kelva::test
