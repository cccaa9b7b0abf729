// The staged modal state of one discontinuous Galerkin cable: the element
// mesh, the modal coefficients of position, tangent and momentum (component-
// major, elements in mesh order), the modal coefficients of the tangent rate,
// and the size bookkeeping that follows from the mesh.
#pragma once

#include <cstddef>
#include <istream>
#include <limits>
#include <string>
#include <vector>

#include "cable/element.h"
#include "cable/kelvaObject.h"

namespace kelva {

class reader;
class textRecordReader;

// Where a stored mesh line comes from, for the report when it does not fit.
struct meshSource {
    std::string cableName;
    std::string file;
    int record = 0;
    int maxOrder = std::numeric_limits<int>::max();
    // The modal file whose records the mesh describes; a mesh larger than the
    // storage built from the case must fit its records into this file.
    std::string modesFile = "";
};

// How the last modal record read came out: whole; cut off by the end of the
// file (a run that stopped while writing it, or no record at all); or a text
// line with too few or too many values in the middle of the file.
enum class recordRead { whole, cutAtEnd, malformed };

class cableState : public kelvaObject {
public:
    cableState(reader& r, const std::string& cableName, double length, int qPointsAdded);

    void saveState() override;
    void loadState() override;

    // Sizes the storage for the current mesh (it never shrinks). Until then
    // the state holds no values: storage follows the mesh actually used.
    void fitStorage();
    // Bytes the storage takes once fitted to the current mesh.
    std::size_t storageBytes() const;
    // Whether the mesh came from a stored mesh line rather than from the case.
    bool meshStored() const { return m_meshStored; }
    // The case key that gave the element count of the mesh built from the case.
    const std::string& elementCountKey() const { return m_elementCountKey; }

    // Reads one stored mesh line into the state and returns its time. A line
    // without any number (missing or short mesh file) leaves the mesh as it
    // is. A line that cannot describe a mesh of the basis set ends the run.
    // Only the sizes change; fitStorage makes the storage for them.
    double readMesh(const std::string& line, int qPointsAdded, const meshSource& source = {});
    // Reads the next line of the stream; at its end the stream is cleared and left at its end.
    double readMesh(std::istream& stream, int qPointsAdded, const meshSource& source = {});
    // Reads one modal record (time, state, tangent rate modes), binary or
    // text after reader::binaryOutput, and returns its time (-1 when nothing was read).
    double readModes(std::istream& stream);
    // Reads the next line of a text modal file as one record.
    double readModes(textRecordReader& records);

    // What makes a stored mesh line unusable, empty when it fits.
    static std::string meshProblem(const std::string& line, int maxOrder);
    // What keeps a stored mesh of nElements and nModes from being taken: a
    // mesh that needs more storage than the state holds must describe records
    // that fit into the modal file of the source; empty when it can be taken.
    std::string storageProblem(int nElements, int nModes, const meshSource& source) const;

    // How the last readModes came out; nothing read from a record that is not
    // whole may be taken as stored state.
    recordRead lastRecord() const { return m_lastRecord; }
    // A text record: gotLine says whether a line was read, lineWhole whether
    // it held the values of one record and no further number, file the lines
    // it came from.
    static recordRead textRecordRead(bool gotLine, bool lineWhole, textRecordReader& file);

    int dim() const { return m_dim; }
    int nModes() const { return m_nModes; }
    int nQ() const { return m_nQ; }
    int nElements() const { return m_nElements; }
    int fieldSize() const { return m_fieldSize; }
    int creationOrder() const { return m_creationOrder; }
    int creationElements() const { return m_creationElements; }
    elementList& mesh() { return m_mesh; }
    const elementList& mesh() const { return m_mesh; }
    double* tangentRate() { return m_tangentRate.data(); }
    const double* tangentRate() const { return m_tangentRate.data(); }
    const std::vector<int>& savedSizes() const { return m_savedSizes; }

private:
    int readElementCount(reader& r, const std::string& cableName);
    void applyMesh(std::istream& in, int nElements, int nModes, double length, int qPointsAdded);

    elementList m_mesh;
    std::vector<double> m_tangentRate;
    int m_dim = 3;
    int m_vectorFields = 3;
    int m_stateComponents = 9;
    int m_tangentRateSize = 0;
    int m_creationOrder = 4;
    int m_creationElements = 0;
    int m_nModes = 0;
    int m_nQ = 0;
    int m_nElements = 0;
    int m_fieldSize = 0;
    // State values of the mesh built from the case: a stored mesh up to this
    // size needs no check against its record file before storage is made.
    long long m_caseStateValues = 0;
    bool m_meshStored = false;
    std::string m_elementCountKey;
    elementList m_savedMesh;
    std::vector<double> m_savedTangentRate;
    std::vector<int> m_savedSizes;
    recordRead m_lastRecord = recordRead::whole;
};

}  // namespace kelva
