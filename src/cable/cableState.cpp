#include "cable/cableState.h"

#include <algorithm>
#include <filesystem>
#include <iostream>

#include "input/printer.h"
#include "input/reader.h"
#include "results/textRecordReader.h"
#include "results/recordLayout.h"

namespace kelva {

namespace {

// Every element costs a few kilobytes of work arrays; far beyond any mooring
// line, a count this large is a typing error that would exhaust memory.
constexpr int mostElements = 100000;

}  // namespace

cableState::cableState(reader& r, const std::string& cableName, double length, int qPointsAdded) {
    m_dim = reader::read(r.m_input, "dimensionNumber", 3);
    m_vectorFields = 3;
    m_stateComponents = m_vectorFields * m_dim;

    const int N = readElementCount(r, cableName);
    const int requested = reader::read(r.m_input, cableName + ".mesh.P", reader::read(r.m_input, cableName + ".P", 4));
    if (requested != 4)
        std::cout << "We're sorry, but polynomial order cannot be changed in this version. P=4 is always used instead."
                  << std::endl;
    m_creationOrder = 4;
    for (int i = 0; i < N; ++i) m_mesh.emplace_back(i, m_creationOrder, m_creationOrder + qPointsAdded, length / N);

    m_creationElements = N;
    m_nElements = N;
    m_nQ = (m_creationOrder + qPointsAdded) * N;
    m_nModes = (m_creationOrder + 1) * N;
    m_fieldSize = m_dim * m_nModes;
    m_tangentRateSize = m_fieldSize;
    m_caseStateValues = static_cast<long long>(m_vectorFields) * m_fieldSize;
    // No storage yet: the stored mesh, read next, decides how much is needed,
    // so a case that promises a large mesh costs nothing until one is stored.
}

void cableState::fitStorage() {
    if (m_tangentRate.size() < static_cast<size_t>(m_fieldSize)) m_tangentRate.resize(m_fieldSize, 0.0);
    reserve(m_vectorFields * m_fieldSize);
}

std::size_t cableState::storageBytes() const {
    // The staged values and their derivatives, the saved copy, the tangent rate and its saved copy.
    const std::size_t values = static_cast<std::size_t>(m_vectorFields) * m_fieldSize;
    return sizeof(double) * (static_cast<std::size_t>(m_Nstages) * 2 * values + values + 2 * m_fieldSize) +
           sizeof(element) * 2 * m_mesh.size();
}

int cableState::readElementCount(reader& r, const std::string& cableName) {
    int N = 1;
    std::string& key = m_elementCountKey;
    key = cableName + ".mesh.N";
    if (!reader::read(r.m_input, key, N)) {
        key = cableName + ".N";
        if (!reader::read(r.m_input, key, N)) {
            key = cableName + ".mesh.N";
            std::cout << "Warning no input to number of elements for cable: " << cableName << ".\n"
                      << "Will use a single element. Specify:  " << cableName << ".mesh.N = <int>" << std::endl;
            return 1;
        }
    }
    // Without an element the cable has no ends to attach.
    if (N < 1 || N > mostElements)
        printer::fatalError("The input " + key + " (the number of elements of cable " + cableName +
                            ") must be between 1 and " + std::to_string(mostElements) + ". Found " + std::to_string(N) +
                            ".");
    return N;
}

std::string cableState::storageProblem(int nElements, int nModes, const meshSource& source) const {
    const long long stateValues = 3LL * m_dim * nModes;
    if (stateValues <= std::max<long long>(capacity(), m_caseStateValues) || source.modesFile.empty()) return "";
    // Binary values take 8 bytes; text ones at least a digit and a separator.
    const long long recordValues = recordLayout::modalRecordValues(m_dim, nModes);
    const long long needed = recordValues * (reader::binaryOutput ? recordLayout::bytesPerValue : 2);
    std::error_code ec;
    const auto held = std::filesystem::file_size(source.modesFile, ec);
    const long long available = ec ? 0 : static_cast<long long>(held);
    if (needed <= available) return "";
    return "a record of its " + std::to_string(nElements) + " elements and " + std::to_string(nModes) +
           " modes takes at least " + std::to_string(needed) + " bytes, but " + source.modesFile + " holds " +
           std::to_string(available);
}

recordRead cableState::textRecordRead(bool gotLine, bool lineWhole, textRecordReader& file) {
    if (!gotLine) return recordRead::cutAtEnd;
    if (lineWhole) return recordRead::whole;
    // A line of the wrong length is a record cut off only when nothing follows it.
    return file.atEnd() ? recordRead::cutAtEnd : recordRead::malformed;
}

void cableState::saveState() {
    kelvaObject::saveState();
    m_savedMesh = m_mesh;
    m_savedTangentRate.assign(m_tangentRate.begin(), m_tangentRate.begin() + m_dim * m_nModes);
    m_savedSizes = {m_nElements, m_nModes, m_nQ};
}

void cableState::loadState() {
    if (m_savedSizes.empty()) return;  // nothing saved yet
    kelvaObject::loadState();
    m_nElements = m_savedSizes.at(0);
    m_nModes = m_savedSizes.at(1);
    m_nQ = m_savedSizes.at(2);
    m_mesh = m_savedMesh;
    m_tangentRate = m_savedTangentRate;
    m_tangentRate.resize(static_cast<size_t>(m_nModes) * m_dim);
    m_fieldSize = m_nModes * m_dim;
}

}  // namespace kelva
