// One mooring line discretised with the modal discontinuous Galerkin method:
// its mesh and staged modal state, the type properties it derives from, one
// boundary record per end, the nodal work arrays at the quadrature points, its
// stored result files and its scaling map. It computes in scaled units and
// converts to physical units where values leave it (vertices, output).
#pragma once

#include <array>
#include <cstddef>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "cable/cableBC.h"
#include "cable/cableState.h"
#include "cable/cableType.h"
#include "cable/dimensionMap.h"
#include "cable/element.h"
#include "environment/fluidState.h"
#include "numerics/numLib.h"
#include "results/lineIndex.h"
#include "results/meshModeTotals.h"
#include "results/resultFileNames.h"
#include "results/textRecordReader.h"

namespace kelva {

class reader;

class cable : public cableType {
public:
    cable(reader& r, const std::string& name, const numLib& basisSet);
    ~cable() override;
    cable(const cable&) = delete;
    cable& operator=(const cable&) = delete;

    // ---- length, scaling and transforms ----
    // L = sum of element lengths; returns the length of an element of global level 0.
    double setLengthFromMesh();
    void setDimensionMap();
    // Scales the cable once; later calls do nothing.
    void makeNonDim();
    // Modal to nodal and nodal to modal, element by element, for a number of
    // consecutive component arrays.
    static void bwdTrans(const numLib& basisSet, const elementList& mesh, int components, double* nodalOut,
                         const double* modalIn);
    static void fwdTrans(const numLib& basisSet, const elementList& mesh, int components, double* modalOut,
                         const double* nodalIn);
    // DG derivative along s of one scalar modal field, with the given values
    // outside the two ends; beta blends the one-sided values at interfaces.
    void dds(const double* u, double leftValue, double rightValue, double beta, double* out) const;

    // ---- derived quantities at the quadrature points (scaled units) ----
    // Whether getStrain brings the nodal positions and velocities up to date
    // as well as the tangents (the default); the statistics need only the
    // tangents, and the nodal positions and velocities then keep older values.
    void evaluatePositions(bool positions) { m_nodalPositions = positions; }
    double* getStrain();
    void getStrainRate();
    void getTension(double time);
    void updateTensionMagnitude();
    void getMoment();
    void updateShearForce(double* tensionVector, double beta);
    void integratePosition();
    void initMemoryMaterial(double time);
    std::vector<double> sPlot() const;
    // Arc-length position of every quadrature point of a mesh.
    static std::vector<double> sPlotOf(const numLib& basisSet, const elementList& mesh);

    // ---- vertex access (physical units) ----
    void vertexValues(int vertex, double* r, double* q, double* v);
    void setVertexValues(int vertex, const double* r, const double* q, const double* v);
    // Tension then moment, dim values each.
    void vertexForces(int vertex, double* forces);
    void setVertexForces(int vertex, const double* forces);
    void setConnectionType(int vertex, const std::vector<int>& types);
    bool touches(int vertex) const { return m_vertexMap.count(vertex) > 0; }
    // Vertex number to end index: 0 the start end, 1 the far end.
    const std::map<int, int>& vertices() const { return m_vertexMap; }

    // ---- stored results ----
    // openMesh, then openRecords.
    void printOpen(reader& r, int k, char mode);
    // Opens the mesh file and takes its mesh line of record k (the case mesh
    // stays without one); the nodal work arrays are not made yet.
    void openMesh(reader& r, int k, char mode);
    // Sizes the state and work arrays for the mesh, opens the record files and reads record k.
    void openRecords(reader& r, int k, char mode);
    // Bytes of the state and work arrays for the current mesh, made or not.
    std::size_t workBytes() const;
    std::string meshFilePath() const;
    double reload(int k);
    double reloadNext();
    void printClose();
    // Closes and rewrites the cable's files keeping the records marked in
    // keep; true when every repair succeeded.
    bool printCloseAndClean(const std::string& folder, const std::vector<bool>& keep);
    // One row per table, the tables in nodalTable order (null for a table
    // that is not written).
    void printNodal(double time, std::ostream* const* tables, const numLib& basisSet);
    void printSPlot(const std::string& folder);
    // The nodal velocity in physical units (dim * nQ values, component-major).
    void physicalVelocity(double* out) const;
    // The tension magnitude at every nodal point in physical units: the one
    // value the VTK files, the XDMF series and the statistics all show.
    std::vector<double> physicalTensions();
    // The same into out (nQ values).
    void physicalTensions(double* out);

    // ---- read access ----
    const std::string& outputName() const { return m_outputName; }
    const std::string& keyName() const { return m_keyName; }
    int startVertex() const { return m_startVertex; }
    int endVertex() const { return m_endVertex; }
    int nQ() const { return m_state.nQ(); }
    int nModes() const { return m_state.nModes(); }
    int dim() const { return m_state.dim(); }
    double length() const { return m_length; }
    double baseElementLength() const { return m_baseElementLength; }
    double bendingBeta() const { return m_bendingBeta; }
    bool isDimensional() const { return m_dimensional; }
    int nonDimensionalise() const { return m_nonDimensionalise; }
    int printMode() const { return m_printMode; }
    bool binaryResults() const { return m_binaryResults; }
    const numLib& basisSet() const { return m_lib; }
    const elementList& mesh() const { return m_state.mesh(); }
    cableState& state() { return m_state; }
    const cableState& state() const { return m_state; }
    const dimensionMap& scaling() const { return m_map; }
    const cableBC& startEnd() const { return m_startEnd; }
    const cableBC& farEnd() const { return m_farEnd; }
    // Nodal r, q, v (positions are the first dim*nQ values).
    const double* nodalState() const { return m_nodalState.data(); }
    const double* unitTangent() const { return m_tangent.data(); }
    const double* strain() const { return m_strain.data(); }
    const double* strainRate() const { return m_strainRate.data(); }
    const double* tensionMagnitude() const { return m_tensionMagnitude.data(); }
    const double* tensionVector() const { return m_tensionVector.data(); }
    const double* tensionModes() const { return m_tensionModes.data(); }
    const double* bendingMoment() const { return m_moment.data(); }
    const fluidState& fluid() const { return m_fluid; }

private:
    static int readVertex(reader& r, const std::string& key);
    static std::string makeOutputName(const std::string& name);
    bool bending() const;
    const basis& firstBasis() const;
    const basis& lastBasis() const;
    // Offset of the last element's coefficients within one component.
    int lastElementOffset() const;
    // Grows every work array to the current mesh (they never shrink).
    void fitArrays();
    // Where the mesh line of a record comes from, for the messages about it.
    meshSource meshSourceOf(int record) const;
    // Reads the next stored mesh line into the state (validated against the basis set) and fits the arrays.
    double loadMesh(int record);
    void seekRecord(int k);
    // Reads the record the modal file stands on into the state; returns its time.
    double readRecord();
    void printEndPoints(std::ostream& out, double time);

    std::string m_outputName;
    std::string m_keyName;
    const numLib& m_lib;
    int m_startVertex;
    int m_endVertex;
    std::map<int, int> m_vertexMap;
    double m_length;
    cableState m_state;
    double m_baseElementLength;
    cableBC m_startEnd;
    cableBC m_farEnd;
    std::vector<double> m_tensionModes;
    std::vector<double> m_nodalState;
    std::vector<double> m_tangent;
    std::vector<double> m_strain;
    std::vector<double> m_strainRate;
    std::vector<double> m_moment;
    std::vector<double> m_tensionMagnitude;
    double m_bendingBeta = 0.0;
    fluidState m_fluid;
    std::vector<double> m_tensionVector;
    std::vector<double> m_shearWork;
    std::vector<double> m_nodalScratch;
    std::vector<double> m_modalScratch1;
    std::vector<double> m_modalScratch2;
    // The buffer of the binary m_modesFile (made before it, so it outlives it).
    static constexpr std::size_t modesBufferBytes = std::size_t{128} << 10;
    std::vector<char> m_modesBuffer;
    std::fstream m_modesFile;
    // The text records of m_modesFile, read through a buffer of their own.
    textRecordReader m_modesText{m_modesFile};
    std::fstream m_meshFile;
    // In the order of resultFileNames::derivedQuantities.
    std::array<std::fstream, resultFileNames::derivedQuantities.size()> m_derivedFiles;
    bool m_dimensional = true;
    bool m_nodalPositions = true;  // see evaluatePositions
    // Whether the work arrays and the state storage have been made for a mesh (openRecords).
    bool m_arraysMade = false;
    dimensionMap m_map;
    int m_nonDimensionalise = 1;
    bool m_binaryResults = true;
    int m_adaptiveMesh = 0;
    int m_printMode = 1;
    std::string m_folder;
    int m_meshRecord = 0;
    // Record positioning without re-reading the files: the mode totals of the
    // mesh lines (binary records), the line starts of the text modal file
    // (built on the first jump), and the record the modal stream stands on
    // after a read (0 when unknown), which needs no positioning at all.
    meshModeTotals m_meshTotals;
    lineIndex m_modesLines;
    int m_modesNext = 0;
};

}  // namespace kelva
