/*
 * Default exchanges that do nothing, for objects that override only some of them, plus the map
 * from vertex number to local index.
 */
#include "cable/vertexMap.h"

namespace kelva {

void vertexMap::vertexValues(int, double*, double*, double*) {}
void vertexMap::vertexForces(int, double*) {}
void vertexMap::setVertexValues(int, const double*, const double*, const double*) {}
void vertexMap::setVertexForces(int, const double*) {}

void vertexMap::addVertex(int vertex) {
    // Example: adding vertex 7 and then vertex 3 maps 7 to 0 and 3 to 1, and vertexCount becomes
    // 2.
    m_vertexMap[vertex] = m_vertexCount;
    ++m_vertexCount;
}

}  // namespace kelva
