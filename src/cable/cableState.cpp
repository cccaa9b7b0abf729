#include "cable/cableState.h"

#include <iostream>

#include "input/printer.h"
#include "input/reader.h"

namespace kelva {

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
    m_tangentRate.assign(m_fieldSize, 0.0);
    init(m_vectorFields * m_fieldSize);
}

int cableState::readElementCount(reader& r, const std::string& cableName) {
    int N = 1;
    if (reader::read(r.m_input, cableName + ".mesh.N", N) || reader::read(r.m_input, cableName + ".N", N)) {
        // No element would leave the cable without ends to attach.
        if (N < 1)
            printer::fatalError("The number of elements of cable " + cableName + " must be at least 1; found " +
                                std::to_string(N) + ".");
        return N;
    }
    std::cout << "Warning no input to number of elements for cable: " << cableName << ".\n"
              << "Will use a single element. Specify:  " << cableName << ".mesh.N = <int>" << std::endl;
    return 1;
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
