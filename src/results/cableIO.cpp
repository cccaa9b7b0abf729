// A cable's own result operations: opening its stored files, positioning on
// the record of a time and reading it back into the cable state, writing its
// nodal tables and s-plot, and repairing its files after a crashed run.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <sstream>

#include "cable/cable.h"
#include "input/printer.h"
#include "input/reader.h"
#include "output/outputFile.h"
#include "results/nodalTable.h"
#include "results/recordLayout.h"
#include "results/resultFileNames.h"
#include "results/textNumbers.h"
#include "results/textRecordReader.h"

namespace kelva {

namespace {

using derived = resultFileNames::derived;

// The order in which a cleaning repairs the derived-quantity files, as its
// messages and journal have always listed them.
constexpr std::array<derived, 6> cleaningOrder = {derived::position, derived::velocity, derived::tangent,
                                                  derived::tension,  derived::strain,   derived::strainRate};

// Values per point of a derived quantity: strain and strain rate are scalars.
int componentsOf(derived quantity, int dim) {
    // For dim 3, position, velocity and tangent carry three values per point, while strain and
    // strain rate carry one.
    return quantity == derived::strain || quantity == derived::strainRate ? 1 : dim;
}

// The binary record sizes of a file, one per record, from the count (of modes or points) of each record.
template <class valuesOf>
std::vector<int> recordSizes(const std::vector<int>& counts, valuesOf values) {
    // One entry per record, in record order; the callback turns that record's count into the
    // number of values it stores.
    std::vector<int> sizes(counts.size());
    for (std::size_t k = 0; k < counts.size(); ++k) sizes[k] = static_cast<int>(values(counts[k]));
    return sizes;
}

// Repairs the derived-quantity files of a cable over records of pointsOf
// points; true when every repair succeeded.
bool cleanDerived(const std::string& name, const std::string& folder, const std::vector<bool>& keep,
                  const std::vector<int>& pointsOf, int dim, bool binary) {
    // R is the record count, one keep flag per record; the same R and keep go to every file
    // repaired.
    const int R = static_cast<int>(keep.size());
    bool ok = true;
    for (const derived quantity : cleaningOrder) {
        const std::string file = resultFileNames::file(resultFileNames::derivedStem(name, quantity));
        const int components = componentsOf(quantity, dim);
        const auto values = [components](std::int64_t points) {
            return recordLayout::derivedRecordValues(components, points);
        };
        // The repair call comes before && ok, so a failed repair does not stop the remaining
        // quantities from being repaired; ok only records that something failed.
        if (binary)
            ok = printer::makeBinCausal(file, folder, R, keep, recordSizes(pointsOf, values)) && ok;
        else
            ok = printer::makeCausal(file, folder, keep) && ok;
    }
    return ok;
}

// True when the line opens, after any spaces, with text that reads as a number; an empty line
// gives false.
bool hasNumber(const std::string& line) {
    std::istringstream in(line);
    double x = 0.0;
    return static_cast<bool>(in >> x);
}

std::string mismatchMessage(const meshSource& source, const std::string& problem) {
    std::string where = "FATAL ERROR: Mesh record";
    // Without a file, the record number is left out as well, and the message reads "FATAL ERROR:
    // Mesh record does not match cable A (problem)".
    if (!source.file.empty()) {
        // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on " " + std::string in Release builds.
        where += ' ';
        where += std::to_string(source.record);
        where += " of ";
        where += source.file;
    }
    return where + " does not match cable " + source.cableName + " (" + problem + ")";
}

}  // namespace

// ---- cableState ----

std::string cableState::meshProblem(const std::string& line, int maxOrder) {
    // Checks a mesh line without touching any state. The line holds a header of time, element
    // count, mode count and length, then three integers per element: order, global level and local
    // level. The first problem found is returned as text; an empty string means the line is
    // consistent.
    std::istringstream in(line);
    double time = 0.0;
    double length = 0.0;
    int N = 0;
    int nModes = 0;
    if (!(in >> time >> N >> nModes >> length))
        return "the line does not start with a time, an element count, a mode count and a length";
    if (N < 1) return "element count " + std::to_string(N) + " is not positive";
    // Every arc length, and the scales made from it, would be zero, negative or not a number.
    if (!(length > 0.0) || !std::isfinite(length)) {
        std::ostringstream text;
        text << "length " << length << " is not a positive number";
        return text.str();
    }
    if (nModes < 0) return "mode count " + std::to_string(nModes) + " is negative";
    // Sums order + 1 in a long long so that many elements cannot overflow an int; two elements of
    // orders 3 and 4 require a mode count of 4 + 5 = 9.
    long long sum = 0;
    for (int e = 0; e < N; ++e) {
        int P = 0;
        int globalLevel = 0;
        int localLevel = 0;
        if (!(in >> P >> globalLevel >> localLevel))
            return "only " + std::to_string(e) + " of " + std::to_string(N) + " elements are given";
        if (P < 0) return "element " + std::to_string(e) + " has the negative order " + std::to_string(P);
        if (P > maxOrder)
            return "element " + std::to_string(e) + " has order " + std::to_string(P) +
                   ", above the highest order " + std::to_string(maxOrder) + " of the basis set";
        sum += P + 1;
    }
    if (sum != nModes)
        return "mode count " + std::to_string(nModes) + " differs from " + std::to_string(sum) +
               ", the sum of order + 1 over the elements";
    return "";
}

// Returns the mesh's stored time, or -1 when the line holds no number and nothing was changed.
double cableState::readMesh(const std::string& line, int qPointsAdded, const meshSource& source) {
    // A missing or short mesh file gives nothing to read; the mesh stays as it is.
    if (!hasNumber(line)) return -1.0;
    const std::string problem = meshProblem(line, source.maxOrder);
    if (!problem.empty()) printer::fatalMessage(mismatchMessage(source, problem));

    // The header is parsed again on a fresh stream because meshProblem read its own copy; this
    // stream must stand after the length when applyMesh reads the elements.
    std::istringstream in(line);
    double time = 0.0;
    double length = 0.0;
    int N = 0;
    int nModes = 0;
    in >> time >> N >> nModes >> length;
    // Storage limits are checked only once the line is known to be consistent, so N and nModes are
    // valid here.
    const std::string tooLarge = storageProblem(N, nModes, source);
    if (!tooLarge.empty()) printer::fatalMessage(mismatchMessage(source, tooLarge));
    applyMesh(in, N, nModes, length, qPointsAdded);
    return time;
}

void cableState::applyMesh(std::istream& in, int nElements, int nModes, double length, int qPointsAdded) {
    m_mesh.resize(nElements);
    // The mesh built from the case may have been far larger than the stored one.
    if (m_mesh.capacity() > 2 * m_mesh.size()) m_mesh.shrink_to_fit();
    for (element& e : m_mesh) e.read(in, length, qPointsAdded);
    m_nElements = nElements;
    m_nModes = nModes;
    // Each element adds qPointsAdded - 1 points to its modes: 9 modes over 2 elements with
    // qPointsAdded 2 give 9 + 1 * 2 = 11 points.
    m_nQ = nModes + (qPointsAdded - 1) * nElements;
    m_fieldSize = nModes * m_dim;
    m_tangentRateSize = m_fieldSize;
    m_meshStored = true;
}

double cableState::readMesh(std::istream& stream, int qPointsAdded, const meshSource& source) {
    // peek turns reaching the end right after this line into a failed state; such a stream is
    // cleared and set at its end rather than left failed.
    std::string line;
    std::getline(stream, line);
    stream.peek();
    if (!stream.good()) {
        stream.clear();
        stream.seekg(0, std::ios::end);
    }
    return readMesh(line, qPointsAdded, source);
}

double cableState::readModes(std::istream& stream) {
    double time = -1.0;
    const int tangentRateCount = m_dim * m_nModes;
    // A binary record is read field by field: time, then size() state values, then dim * nModes
    // tangent rates. Any short read sets fail and marks the record as cut at the end.
    if (reader::binaryOutput) {
        reader::readDoubles(stream, 1, &time);
        reader::readDoubles(stream, size(), state());
        reader::readDoubles(stream, tangentRateCount, m_tangentRate.data());
        m_lastRecord = stream.fail() ? recordRead::cutAtEnd : recordRead::whole;
        return time;
    }
    // A text stream already at its end or failed yields no record, and time stays -1.
    if (!stream.good()) {
        m_lastRecord = recordRead::cutAtEnd;
        return time;
    }
    // The text reader starts at the stream's position, and afterwards the stream is moved to where
    // the reader stopped, so both agree for the next read.
    textRecordReader records(stream);
    records.seek(stream.tellg());
    time = readModes(records);
    stream.clear();
    stream.seekg(records.position(), std::ios::beg);
    return time;
}

double cableState::readModes(textRecordReader& records) {
    double time = -1.0;
    const int tangentRateCount = m_dim * m_nModes;
    // One time, the state values and the tangent rates, all on one line.
    const int count = 1 + size() + tangentRateCount;
    // Numbers already converted ahead are used directly when a full record's worth is there.
    // Otherwise the line is parsed here, and it counts as whole only when it holds exactly these
    // values with nothing left over.
    const double* ahead = records.aheadNumbers(count);
    std::string_view line;
    const bool gotLine = records.nextLine(line);
    if (ahead != nullptr && gotLine) {
        time = ahead[0];
        std::copy_n(ahead + 1, size(), state());
        std::copy_n(ahead + 1 + size(), tangentRateCount, m_tangentRate.data());
        m_lastRecord = recordRead::whole;
    } else {
        textNumbers values(line);
        const bool lineWhole = values.read(time) && values.read(size(), state()) &&
                               values.read(tangentRateCount, m_tangentRate.data()) && !values.holdsAnother();
        m_lastRecord = textRecordRead(gotLine, lineWhole, records);
    }
    records.convertAhead(count);
    return time;
}

// ---- cable ----

std::string cable::meshFilePath() const {
    return resultFileNames::path(m_folder, resultFileNames::meshStem(m_outputName));
}

meshSource cable::meshSourceOf(int record) const {
    return {m_keyName, meshFilePath(), record, m_lib.pMax(), resultFileNames::path(m_folder, m_outputName)};
}

double cable::loadMesh(int record) {
    // Reads the mesh at the mesh file's current position, then resizes the state and the cable's
    // arrays to it; callers place the file first, as reload does by skipping to the record's line.
    const double time = m_state.readMesh(m_meshFile, m_lib.qPointsAdded(), meshSourceOf(record));
    m_state.fitStorage();
    fitArrays();
    return time;
}

void cable::seekRecord(int k) {
    m_modesFile.clear();
    if (m_binaryResults) {
        // The byte offset of record k depends on the mode counts of the records before it. An
        // adaptive mesh reads them from the mesh file each time, while a constant mesh builds the
        // totals once and reuses them.
        int modeTotal = 0;
        if (m_adaptiveMesh) {
            reader::readMeshSize(m_meshFile, k, modeTotal);
        } else {
            if (!m_meshTotals.built()) m_meshTotals.build(m_meshFile);
            modeTotal = m_meshTotals.modes(k);
        }
        const long long doubles = recordLayout::valuesBefore(k, dim(), static_cast<long long>(modeTotal) - nModes());
        m_modesFile.seekg(static_cast<std::streamoff>(recordLayout::bytesPerValue * doubles), std::ios::beg);
    } else if (m_adaptiveMesh || k <= 1) {
        m_modesText.seek(0);
        m_modesText.skipLines(k - 1);
    } else if (k != m_modesNext) {
        // The reader already stands on record k after reading record k - 1;
        // any other record is one seek away once the line starts are known.
        if (!m_modesLines.built()) m_modesLines.build(m_modesFile);
        // A negative start means the file has fewer than k - 1 lines, and the reader is then
        // placed at the end.
        const std::streamoff at = m_modesLines.afterLines(k - 1);
        if (at < 0)
            m_modesText.seekEnd();
        else
            m_modesText.seek(at);
    }
}

double cable::readRecord() {
    return m_binaryResults ? m_state.readModes(m_modesFile) : m_state.readModes(m_modesText);
}

void cable::printOpen(reader& r, int k, char mode) {
    // The mesh comes first because openRecords sizes the state and arrays from the mesh that
    // openMesh read.
    openMesh(r, k, mode);
    openRecords(r, k, mode);
}

void cable::openMesh(reader& r, int k, char mode) {
    m_folder = r.outputname();
    m_meshRecord = k;
    // The mode totals, the line index and the next-record marker describe the files of a previous
    // opening, so they are reset before the new mesh is read.
    m_meshTotals = meshModeTotals();
    m_modesLines.clear();
    m_modesNext = 0;
    m_state.readMesh(r.openFile(m_meshFile, resultFileNames::meshStem(m_outputName), mode, k), m_lib.qPointsAdded(),
                     meshSourceOf(k));
}

void cable::openRecords(reader& r, int k, char mode) {
    m_state.fitStorage();
    fitArrays();
    if (m_binaryResults) {
        // A walk reads the records one after another: in large reads, a
        // system call per record would cost as much as the copying.
        if (m_modesFile.is_open()) m_modesFile.close();
        // The buffer is installed after a close and before the open, and m_modesBuffer keeps it
        // alive for as long as the stream uses it.
        m_modesBuffer.resize(modesBufferBytes);
        m_modesFile.rdbuf()->pubsetbuf(m_modesBuffer.data(), static_cast<std::streamsize>(m_modesBuffer.size()));
        r.openBinFile(m_modesFile, m_outputName, mode, k);
    } else
        r.openFile(m_modesFile, m_outputName, mode, k);
    // Record k is read to fill the state. Both files and the text reader are then moved to their
    // ends, and m_modesNext stays 0, so the next seekRecord cannot assume the reader stands on a
    // record.
    seekRecord(k);
    readRecord();
    for (std::fstream* f : {&m_modesFile, &m_meshFile}) {
        f->clear();
        f->seekg(0, std::ios::end);
    }
    m_modesText.seekEnd();
    // Derived-quantity files are opened only in print mode 1, with each one in m_derivedFiles at
    // the same index as its entry in derivedQuantities.
    if (m_printMode != 1) return;
    for (std::size_t i = 0; i < m_derivedFiles.size(); ++i) {
        const std::string stem = resultFileNames::derivedStem(m_outputName, resultFileNames::derivedQuantities[i]);
        if (m_binaryResults)
            r.openBinFile(m_derivedFiles[i], stem, mode, k);
        else
            r.openFile(m_derivedFiles[i], stem, mode, k);
    }
}

double cable::reload(int k) {
    // With an adaptive mesh, the mesh line of record k is found by rewinding and skipping k - 1
    // lines. It is loaded before the record so the state has the sizes that record was written
    // with.
    if (m_adaptiveMesh) {
        m_meshFile.clear();
        m_meshFile.seekg(0, std::ios::beg);
        reader::skipForward(m_meshFile, k - 1);
        m_meshRecord = k;
        loadMesh(k);
    }
    seekRecord(k);
    const double time = readRecord();
    // Marks where the text reader now stands, so seekRecord can skip the seek when record k + 1 is
    // asked for next.
    m_modesNext = k + 1;
    return time;
}

double cable::reloadNext() {
    // Reads the following record without a seek; m_modesNext is advanced only when known, since 0
    // means the reader's position is not tracked.
    if (m_adaptiveMesh) loadMesh(++m_meshRecord);
    if (m_modesNext > 0) ++m_modesNext;
    return readRecord();
}

void cable::printClose() {
    auto close = [](std::fstream& f) {
        if (!f.is_open()) return;
        f.flush();
        f.close();
    };
    close(m_modesFile);
    close(m_meshFile);
    for (std::fstream& f : m_derivedFiles) close(f);
    // The text reader and the next-record marker refer to the closed file, so both are dropped.
    m_modesText.forget();
    m_modesNext = 0;
}

bool cable::printCloseAndClean(const std::string& folder, const std::vector<bool>& keep) {
    std::cout << "Cleaning files of cable : " << m_outputName << " ... " << std::endl;
    const int R = static_cast<int>(keep.size());
    const int D = dim();
    // With a constant mesh, every record has the current mode and point counts.
    std::vector<int> modesOf(R, nModes());
    std::vector<int> pointsOf(R, nQ());
    if (m_adaptiveMesh) {
        m_meshFile.clear();
        m_meshFile.seekg(0, std::ios::beg);
        // Each mesh line gives time, element count and mode count, and the rest of the line is
        // skipped. This must happen before printClose closes the mesh file.
        for (int k = 0; k < R; ++k) {
            double time = 0.0;
            int N = 0;
            m_meshFile >> time >> N >> modesOf[k];
            reader::skipForward(m_meshFile, 1);
            // This is the point count applyMesh uses: 3 elements, 12 modes and qPointsAdded 2 give
            // 1 * 3 + 12 = 15.
            pointsOf[k] = (m_lib.qPointsAdded() - 1) * N + modesOf[k];
        }
    }
    printClose();

    bool ok = true;
    const std::string records = resultFileNames::file(m_outputName);
    const std::string meshes = resultFileNames::file(resultFileNames::meshStem(m_outputName));
    // A constant mesh is stored once for all records: filtering its single
    // line by record would lose it when the first record is superseded.
    if (m_adaptiveMesh && m_binaryResults) ok = printer::makeCausal(meshes, folder, keep) && ok;
    // A binary file is split into records by each record's byte size, taken from its mode count;
    // text files are filtered by line.
    if (m_binaryResults) {
        const auto modal = [D](std::int64_t modes) { return recordLayout::modalRecordValues(D, modes); };
        ok = printer::makeBinCausal(records, folder, R, keep, recordSizes(modesOf, modal)) && ok;
    } else {
        ok = printer::makeCausal(records, folder, keep) && ok;
        // A text mesh file is filtered only when adaptive, for the reason given above for a
        // constant mesh.
        if (m_adaptiveMesh) ok = printer::makeCausal(meshes, folder, keep) && ok;
    }
    if (m_printMode == 1) ok = cleanDerived(m_outputName, folder, keep, pointsOf, D, m_binaryResults) && ok;
    return ok;
}

void cable::physicalVelocity(double* out) const {
    // The velocity block starts after two blocks of dim * nQ values in m_nodalState. It is copied
    // into out and scaled there, leaving the nodal state unchanged.
    const int count = dim() * nQ();
    const double* v = m_nodalState.data() + 2 * count;
    std::copy(v, v + count, out);
    m_map.makeDimMomentumAndScale(count, 1.0 / m_map.gamma(), out);
}

void cable::printEndPoints(std::ostream& out, double time) {
    const int n = nQ();
    const int D = dim();
    // For each end: tension in force units, strain, strain rate, then dim positions, velocities
    // and tangents. For dim 3 that is 12 values per end, and 24 on the line for the first and last
    // points.
    const int block = 3 + 3 * D;
    std::vector<double> values(2 * block);
    std::vector<double> velocity(D * n);
    physicalVelocity(velocity.data());
    const int points[2] = {0, n - 1};
    for (int b = 0; b < 2; ++b) {
        const int i = points[b];
        double* row = values.data() + b * block;
        row[0] = m_tensionMagnitude[i] * m_map.forceScale();
        row[1] = m_strain[i];
        row[2] = m_strainRate[i];
        for (int d = 0; d < D; ++d) {
            // Nodal arrays hold component d of point i at d * n + i.
            row[3 + d] = m_nodalState[d * n + i] * m_map.lengthScale();
            row[3 + D + d] = velocity[d * n + i];
            row[3 + 2 * D + d] = m_tangent[d * n + i];
        }
    }
    printer::printLine(out, 2 * block, time, 1.0, values.data());
}

void cable::printNodal(double time, std::ostream* const* tables, const numLib& basisSet) {
    // A null entry skips that table; the tension and velocity values are computed only for a
    // selected table.
    const auto table = [tables](nodalTable t) { return tables[slot(t)]; };
    const int n = nQ();
    const int D = dim();
    if (std::ostream* out = table(nodalTable::tension)) {
        bwdTrans(basisSet, mesh(), D, m_tensionVector.data(), m_tensionModes.data());
        printer::printLine(*out, D * n, time, m_map.forceScale(), m_tensionVector.data());
    }
    if (std::ostream* out = table(nodalTable::strain)) printer::printLine(*out, n, time, 1.0, m_strain.data());
    if (std::ostream* out = table(nodalTable::strainRate))
        printer::printLine(*out, n, time, 1.0 / m_map.timeScale(), m_strainRate.data());
    if (std::ostream* out = table(nodalTable::position))
        printer::printLine(*out, D * n, time, m_map.lengthScale(), m_nodalState.data());
    if (std::ostream* out = table(nodalTable::velocity)) {
        std::vector<double> velocity(D * n);
        physicalVelocity(velocity.data());
        printer::printLine(*out, D * n, time, 1.0, velocity.data());
    }
    if (std::ostream* out = table(nodalTable::tangent)) printer::printLine(*out, D * n, time, 1.0, m_tangent.data());
    if (std::ostream* out = table(nodalTable::endPointValues)) {
        // The end tension is the one the VTK output shows, whichever tables are selected.
        updateTensionMagnitude();
        printEndPoints(*out, time);
    }
    // The s-plot is recomputed at every time with an adaptive mesh, but only at time 0 with a
    // constant one. It is kept in m_nodalScratch whether or not its table is selected.
    if (m_adaptiveMesh || time == 0.0) {
        m_nodalScratch = sPlot();
        if (std::ostream* out = table(nodalTable::sPlot))
            printer::printLine(*out, n, time, m_map.lengthScale(), m_nodalScratch.data());
    }
}

void cable::printSPlot(const std::string& folder) {
    outputFile file(resultFileNames::path(folder, resultFileNames::sPlotStem(m_outputName)));
    std::ostream& out = file.stream();
    // A constant mesh gives a single row at time 0.
    if (!m_adaptiveMesh) {
        std::vector<double> s = sPlot();
        for (double& x : s) x *= m_map.lengthScale();
        out << 0;
        printer::printMatrix(out, 1, static_cast<int>(s.size()), s);
        file.commit();
        return;
    }
    std::ifstream meshes(resultFileNames::path(folder, resultFileNames::meshStem(m_outputName)), std::ios::binary);
    std::string line;
    while (std::getline(meshes, line)) {
        std::istringstream in(line);
        double time = 0.0;
        double length = 0.0;
        int N = 0;
        int modes = 0;
        // Mesh lines that fail the consistency check are skipped here, whereas readMesh reports
        // them.
        if (!cableState::meshProblem(line, m_lib.pMax()).empty()) continue;
        in >> time >> N >> modes >> length;
        elementList stored(N);
        for (element& e : stored) e.read(in, length, m_lib.qPointsAdded());
        const std::vector<double> s = sPlotOf(m_lib, stored);
        out << time;
        printer::printMatrix(out, 1, static_cast<int>(s.size()), s);
    }
    file.commit();
}

}  // namespace kelva
