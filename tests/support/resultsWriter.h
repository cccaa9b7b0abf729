// Builds complete results folders for tests, as a simulation run leaves them:
// the case copy setup.txt, time.dat, and per cable its modal records, mesh
// file and six derived-quantity files, per rigid body its binary records.
// A crashed-and-restarted run is simply a time list whose times repeat; its
// records are written in list order, so the records of the restart follow.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace kelva::test {

// One element of a stored mesh line.
struct storedElement {
    int order = 4;
    int globalLevel = 0;
    int localLevel = 0;
};

// A cable of the folder: the keys the case needs for it and its stored mesh.
struct storedCable {
    std::string name = "cable1";  // key name; the files use outputName()
    double length = 100.0;        // physical length
    int startVertex = 1;
    int endVertex = 2;
    int typeNumber = 1;
    double gamma0 = 10.0;
    double rho = 7850.0;
    double diameter = 0.1;
    std::string material = "biLinear";
    double EA = 1e6;
    std::vector<storedElement> mesh = std::vector<storedElement>(4);
    bool meshLinePerRecord = false;  // adaptive form of the mesh file

    int nModes() const;
    int nQ(int qPointsAdded) const;
    // Length of an element of global level 0: the length written in the mesh
    // line, so that the element lengths read back add up to the cable length.
    double baseElementLength() const;
    // cableObject7 stores its results as cable7.
    std::string outputName() const;
};

// A point body of the folder.
struct storedBody {
    std::string name = "rigidBody1";
    int vertex = 2;
    double mass = 1000.0;
    double volume = 1.0;
};

// Content of one modal record after its time: 4 * dim * nModes values, the
// state (r, q, v, component-major, elements in cable order) then the tangent
// rate modes.
using modalRecordFn = std::function<std::vector<double>(int cable, int record, double time)>;
// Content of one body record after its time: 13 state values.
using bodyRecordFn = std::function<std::vector<double>(int body, int record, double time)>;

// Everything that goes into one results folder. Records are numbered from 1.
struct resultsFolder {
    std::string folder;
    std::vector<double> times = {0.0, 1.0, 2.0};
    int dim = 3;
    int qPointsAdded = 2;
    bool binary = true;
    int textDigits = 16;  // significant digits of text records: the run writes 16; 17 keep every double
    int printMode = 1;  // 1: the six derived files are written
    std::vector<storedCable> cables = {storedCable{}};
    std::vector<storedBody> bodies;
    std::vector<double> vertexLocations;  // number, x, y, z per vertex; omitted when empty
    std::string caseText;                 // written as setup.txt instead of the composed case when set
    std::string extraKeys;                // appended to the composed case (conditions and the like)
    modalRecordFn modal;                  // default: recordTag values
    bodyRecordFn body;                    // default: recordTag values
};

// The value at index i of every default record k: unique per record, exact in text.
double recordTag(int record, std::size_t i);

// The minimal case for the folder's cables and bodies, then extraKeys.
std::string composeCase(const resultsFolder& f);

// Writes every file of the folder (the folder itself must exist). Throws
// std::invalid_argument when a callback returns a record of the wrong size.
void writeResults(const resultsFolder& f);

// Record sizes in doubles.
std::size_t modalRecordSize(int dim, int nModes);
std::size_t vectorRecordSize(int dim, int nQ);
std::size_t scalarRecordSize(int nQ);
constexpr std::size_t bodyRecordSize = 14;

// Suffixes of the derived-quantity files, in the order they are repaired.
const std::vector<std::string>& derivedSuffixes();
bool isVectorQuantity(const std::string& suffix);

// A whole binary result file decoded as little-endian doubles.
std::vector<double> readBinaryFile(const std::string& path);

// A straight cable from origin along a unit direction, stretched by a uniform
// strain and moving with a uniform momentum per unit length.
struct straightLine {
    std::vector<double> origin;     // dim values
    std::vector<double> direction;  // dim values, unit length
    double strain = 0.0;
    std::vector<double> momentum;   // dim values; empty for none
    // Positions and arc length are stored divided by this (scaled units).
    double lengthScale = 1.0;
};

// Modal records of straight cables in Legendre modes, one line per cable of f
// (captured by value, so set f.cables and f.dim first); zero tangent rate.
modalRecordFn straightLines(const resultsFolder& f, const std::vector<straightLine>& lines);

}  // namespace kelva::test
