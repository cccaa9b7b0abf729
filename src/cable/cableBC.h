// One end of a cable: converts between the cable's scaled modal state at that
// end and the physical position, tangent, velocity, tension and moment that a
// vertex exchanges, and keeps what the vertex last handed back. Every quantity
// with a direction along the cable is multiplied by the end's side, so a
// vertex always sees values oriented away from the cable end.
#pragma once

#include <vector>

#include "numerics/basis.h"

namespace kelva {

class dimensionMap;

class cableBC {
public:
    // side -1: the start end (s = 0); +1: the far end (s = L).
    cableBC(int side, int dim);

    // Physical end values of the element whose coefficients start at modes;
    // component d of field f lies at modes + (f*dim + d)*stride.
    void set_rqv(int stride, const double* modes, const dimensionMap& map, const basis& b, double* r, double* q,
                 double* v) const;
    // Stores the physical values a vertex hands back, scaled.
    void set_u(const dimensionMap& map, const double* r, const double* q, const double* v);
    void setDimensions_rqv(const dimensionMap& map, double* r, double* q, double* v) const;
    void setDimensions_u(const dimensionMap& map);
    // Stores the physical end tension / end moment a vertex hands back, scaled.
    void set_T(const dimensionMap& map, const double* T);
    void set_M(const dimensionMap& map, const double* M);
    // Physical end tension from the tension modes of the end element.
    void set_T(int stride, const double* modes, const dimensionMap& map, const basis& b, double* out) const;
    // Physical end moment from nodal moment values (component d at values[d*stride]).
    void set_M(int stride, const double* values, const dimensionMap& map, double* out) const;

    int side() const { return m_side; }
    int valueCount() const { return m_valueCount; }
    // r, q, v of the end, scaled, with q oriented along increasing s.
    const std::vector<double>& endValues() const { return m_endValues; }
    const double* endTangent() const { return m_endValues.data() + m_dim; }
    const std::vector<double>& workValues() const { return m_workValues; }
    const std::vector<double>& endTension() const { return m_endTension; }
    const std::vector<double>& endMoment() const { return m_endMoment; }
    const std::vector<int>& connectionTypes() const { return m_connectionTypes; }
    void setConnectionTypes(const std::vector<int>& types) { m_connectionTypes = types; }

private:
    double endValue(const basis& b, const double* u) const { return (b.*m_endEvaluator)(u); }

    int m_dim;
    int m_valueCount;
    int m_side;
    std::vector<double> m_endValues;
    std::vector<double> m_workValues;
    std::vector<double> m_endTension;
    std::vector<double> m_endMoment;
    std::vector<int> m_connectionTypes;
    double (basis::*m_endEvaluator)(const double*) const;
};

}  // namespace kelva
