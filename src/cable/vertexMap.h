// Base of every object that offers access to its attachment points by vertex
// number (cable ends, rigid bodies): which vertices it touches, and the four
// value and force exchanges that a vertex drives.
#pragma once

#include <map>

namespace kelva {

class vertexMap {
public:
    vertexMap() = default;
    virtual ~vertexMap() = default;

    // End position r, direction q and velocity v at the given vertex, dim values each.
    virtual void vertexValues(int vertex, double* r, double* q, double* v);
    // Force then moment at the given vertex, dim values each.
    virtual void vertexForces(int vertex, double* forces);
    virtual void setVertexValues(int vertex, const double* r, const double* q, const double* v);
    virtual void setVertexForces(int vertex, const double* forces);

    // Maps the vertex number to the next local index; a repeated number takes the later index.
    void addVertex(int vertex);
    bool touches(int vertex) const { return m_vertexMap.count(vertex) > 0; }
    int vertexCount() const { return m_vertexCount; }
    const std::map<int, int>& vertices() const { return m_vertexMap; }

protected:
    int m_vertexCount = 0;
    std::map<int, int> m_vertexMap;
};

}  // namespace kelva
