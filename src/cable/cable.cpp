/*
 * Implements the cable's numerical work between its modal state and its quadrature points. The
 * transforms run element by element, grouped into runs of equal order. The DG derivative couples
 * neighbouring elements through blended interface values. getStrain fills tangents and strain;
 * getMoment and getTension then build the bending moment, shear and tension, in scaled units after
 * makeNonDim. The vertex methods map a vertex number to one of the two end records. They return
 * zeros until fitArrays has set m_arraysMade.
 */
#include "cable/cable.h"

#include <algorithm>
#include <cmath>
#include <iostream>

#include "input/printer.h"
#include "input/reader.h"
#include "numerics/matrixOp.h"

namespace kelva {

// Members are built in declaration order, so m_state exists before m_baseElementLength divides by
// its element count. A missing length key passes -1 to the state.
cable::cable(reader& r, const std::string& name, const numLib& basisSet)
    : cableType(r, name),
      m_outputName(name),
      m_keyName(name),
      m_lib(basisSet),
      m_startVertex(readVertex(r, name + ".startVertex")),
      m_endVertex(readVertex(r, name + ".endVertex")),
      m_length(reader::read(r.m_input, name + ".length", -1.0)),
      m_state(r, name, m_length, basisSet.qPointsAdded()),
      m_baseElementLength(m_length / m_state.nElements()),
      m_startEnd(-1, m_state.dim()),
      m_farEnd(1, m_state.dim()),
      m_map(m_gamma0) {
    // The work arrays are made once the mesh is known (openRecords).
    m_bendingBeta = reader::read(r.m_input, name + ".bendingBeta", 0.0);
    // The per-cable key falls back to the global key, which itself defaults to 1.
    m_nonDimensionalise = reader::read(r.m_input, name + ".nonDimensionalise",
                                       reader::read(r.m_input, "nonDimensionalise", 1));
    m_adaptiveMesh = 0;
    m_printMode = reader::read(r.m_input, "print.mode", 1);
    // This replaces the plain name that the initializer list stored.
    m_outputName = makeOutputName(name);
    m_vertexMap[m_startVertex] = 0;
    // When both vertex keys name the same vertex, this second assignment wins, and that vertex
    // reaches only the far end.
    m_vertexMap[m_endVertex] = 1;
    m_binaryResults = reader::binaryOutput;
    // The cross products of the bending terms need three components.
    if (material().EI() > 0.0 && dim() != 3)
        std::cout << "WARNING: bending stiffness of cable " << name << " is not used in " << dim()
                  << " space dimensions." << std::endl;
}

cable::~cable() { printClose(); }

int cable::readVertex(reader& r, const std::string& key) {
    int vertex = 0;
    if (!reader::read(r.m_input, key, vertex)) printer::fatalNotFound(key, "");
    return vertex;
}

// cableObject3 stores its results as cable3; a name too short for that rule keeps its name.
std::string cable::makeOutputName(const std::string& name) {
    // The rule removes the six characters after the fifth, wherever "Object" actually occurs in
    // the name.
    if (name.find("Object") == std::string::npos || name.size() < 11) return name;
    return name.substr(0, 5) + name.substr(11);
}

// The arrays only grow, so after a switch to a smaller mesh the larger buffers stay. A fluid state
// with too few points is replaced, and its earlier contents are lost.
void cable::fitArrays() {
    const size_t D = m_state.dim();
    const size_t nQ = m_state.nQ();
    const size_t nModes = m_state.nModes();
    auto grow = [](std::vector<double>& v, size_t n) {
        if (v.size() < n) v.resize(n, 0.0);
    };
    grow(m_tensionModes, D * nModes);
    grow(m_nodalState, 3 * D * nQ);
    grow(m_tangent, D * nQ);
    grow(m_strain, nQ);
    grow(m_strainRate, nQ);
    grow(m_moment, D * nQ);
    grow(m_tensionMagnitude, nQ);
    grow(m_tensionVector, D * nQ);
    grow(m_shearWork, D * nQ);
    grow(m_nodalScratch, nQ);
    grow(m_modalScratch1, D * nModes);
    grow(m_modalScratch2, D * nModes);
    if (m_fluid.n < static_cast<int>(nQ)) m_fluid = fluidState(static_cast<int>(nQ));
    m_arraysMade = true;
}

std::size_t cable::workBytes() const {
    const std::size_t D = m_state.dim();
    const std::size_t nQ = m_state.nQ();
    const std::size_t nModes = m_state.nModes();
    // Per point: nodal state (3 D), tangent, moment, tension vector, shear
    // work (D each), fluid state (3 D + 1), strain, strain rate, tension
    // magnitude, scratch (1 each). Per mode: tension modes and two scratch arrays (D each).
    const std::size_t values = nQ * (10 * D + 5) + nModes * 3 * D;
    return sizeof(double) * values + m_state.storageBytes();
}

bool cable::bending() const { return material().EI() > 0.0 && dim() == 3; }

const basis& cable::firstBasis() const { return m_lib[mesh().front().P]; }
const basis& cable::lastBasis() const { return m_lib[mesh().back().P]; }
// Example: with 12 modes per component and a last element of P = 3, its coefficients start at
// offset 8.
int cable::lastElementOffset() const { return nModes() - (mesh().back().P + 1); }

// An element of global level g counts as 0.5^g base elements. Example: two level-1 elements of
// length 5 and one level-0 element of length 10 give L = 20, levels = 2 and a base length of 10.
double cable::setLengthFromMesh() {
    double L = 0.0;
    double levels = 0.0;
    for (const element& e : mesh()) {
        L += e.length;
        levels += std::pow(0.5, e.globalLevel);
    }
    m_length = L;
    m_baseElementLength = L / levels;
    return m_baseElementLength;
}

void cable::setDimensionMap() {
    if (!m_dimensional) return;
    const int D = dim();
    // A mode of 0 keeps unit scales and a zero reference. Otherwise the reference is the nodal
    // position at the first quadrature point of each component, so m_nodalState must already hold
    // current positions.
    if (m_nonDimensionalise == 0) {
        m_map.set(1.0, 1.0, 1.0, std::vector<double>(D, 0.0), m_gamma0);
        return;
    }
    std::vector<double> reference(D);
    for (int d = 0; d < D; ++d) reference[d] = m_nodalState[d * nQ()];
    m_map.set(m_length, m_gamma0, material().EA(), reference, m_gamma0);
}

void cable::makeNonDim() {
    if (!m_dimensional) return;
    // The flag is cleared first, so every later call returns at the guard above.
    m_dimensional = false;
    const double L = m_map.lengthScale();
    m_length /= L;
    m_baseElementLength /= L;
    material().makeNonDim(m_map.forceScale(), m_map.timeScale(), L);
    m_gamma0 /= m_map.massScale();
    for (element& e : m_state.mesh()) e.length /= L;
    m_state.setTimeScale(m_map.timeScale());
}

namespace {

// Consecutive elements of one order share their operator, so their fields go
// through one product; a mesh of one order takes every component at once.
// visit(first element of the run, number of element fields in it).
template <class Visit>
void forEachRun(const elementList& mesh, int components, Visit visit) {
    // Example: orders 2, 2, 3 with three components visit (two elements, one element) for each
    // component, which is six visits. The visits walk in component-major storage order, and
    // callers advance their pointers by each count.
    if (mesh.empty()) return;
    const auto sameAs = [&](const element& a, const element& b) { return a.P == b.P && a.Q == b.Q; };
    const bool uniform =
        std::all_of(mesh.begin(), mesh.end(), [&](const element& e) { return sameAs(e, mesh.front()); });
    if (uniform) {
        visit(mesh.front(), components * static_cast<int>(mesh.size()));
        return;
    }
    for (int c = 0; c < components; ++c) {
        std::size_t i = 0;
        while (i < mesh.size()) {
            std::size_t j = i + 1;
            while (j < mesh.size() && sameAs(mesh[j], mesh[i])) ++j;
            visit(mesh[i], static_cast<int>(j - i));
            i = j;
        }
    }
}

}  // namespace

// MVcolumns applies the transposed basis matrix to count coefficient columns at once. An element
// with its own point count instead uses the rows of V it needs.
void cable::bwdTrans(const numLib& basisSet, const elementList& mesh, int components, double* nodalOut,
                     const double* modalIn) {
    forEachRun(mesh, components, [&](const element& e, int count) {
        const basis& b = basisSet[e.P];
        if (e.Q == b.Q)
            matrixOp::MVcolumns(e.Q, e.P + 1, count, b.Vt.data(), modalIn, nodalOut);
        else  // an element whose points are not its basis' own reads the rows it has
            for (int k = 0; k < count; ++k) matrixOp::MV(e.Q, e.P + 1, b.V.data(), modalIn + k * (e.P + 1), nodalOut + k * e.Q);
        modalIn += count * (e.P + 1);
        nodalOut += count * e.Q;
    });
}

void cable::fwdTrans(const numLib& basisSet, const elementList& mesh, int components, double* modalOut,
                     const double* nodalIn) {
    forEachRun(mesh, components, [&](const element& e, int count) {
        const basis& b = basisSet[e.P];
        if (e.Q == b.Q)
            matrixOp::MVcolumns(e.P + 1, e.Q, count, b.fwdT.data(), nodalIn, modalOut);
        else
            for (int k = 0; k < count; ++k) matrixOp::MV(e.P + 1, e.Q, b.fwd.data(), nodalIn + k * e.Q, modalOut + k * (e.P + 1));
        modalOut += count * (e.P + 1);
        nodalIn += count * e.Q;
    });
}

// Each element gets inverse-mass times (Dflux u − left flux · leftValues + right flux ·
// rightValues), scaled by 2/length. The scale holds because sPlotOf maps the reference coordinate
// onto length L with ds = L/2 dz. The interface flux computed for element i is carried over as
// element i+1's left flux, so both elements share it. With beta = 0 the two sides are averaged;
// with beta = 0.5 only the next element's value counts.
void cable::dds(const double* u, double leftValue, double rightValue, double beta, double* out) const {
    const elementList& elements = mesh();
    double flux = leftValue;
    std::vector<double> rhs;
    for (size_t i = 0; i < elements.size(); ++i) {
        const element& e = elements[i];
        const basis& b = m_lib[e.P];
        const int n = e.P + 1;
        rhs.resize(n);
        matrixOp::MV(n, n, b.Dflux.data(), u, rhs.data());
        matrixOp::axpy(n, -flux, b.leftValues.data(), rhs.data());
        if (i + 1 < elements.size()) {
            const basis& next = m_lib[elements[i + 1].P];
            flux = (0.5 - beta) * b.bwdTransDown(u) + (beta + 0.5) * next.bwdTransUp(u + n);
        } else {
            flux = rightValue;
        }
        matrixOp::axpy(n, flux, b.rightValues.data(), rhs.data());
        matrixOp::MV(n, n, 2.0 / e.length, b.invM.data(), rhs.data(), out);
        u += n;
        out += n;
    }
}

// ---- derived quantities ----

double* cable::getStrain() {
    const int n = nQ();
    const int D = dim();
    if (m_nodalPositions)
        bwdTrans(m_lib, mesh(), 3 * D, m_nodalState.data(), m_state.state());
    else
        bwdTrans(m_lib, mesh(), D, m_nodalState.data() + D * n, m_state.state() + D * nModes());
    const double* q = m_nodalState.data() + D * n;
    // Strain is |q| − 1 and the tangent is q/|q|. Example: q = (0, 0, 1.02) gives a strain of 0.02
    // and a tangent of (0, 0, 1).
    matrixOp::l2Norm(n, q, m_strain.data());
    matrixOp::componentDivide(D, n, q, m_strain.data(), m_tangent.data());
    matrixOp::addConstant(n, -1.0, m_strain.data());
    // The strain used afterwards is its projection onto each element's polynomials.
    fwdTrans(m_lib, mesh(), 1, m_modalScratch1.data(), m_strain.data());
    bwdTrans(m_lib, mesh(), 1, m_strain.data(), m_modalScratch1.data());
    // This needs the tangents just computed.
    getStrainRate();
    return m_strain.data();
}

// m_tensionVector serves here only as scratch for the nodal tangent rate; getTension overwrites it
// afterwards.
void cable::getStrainRate() {
    bwdTrans(m_lib, mesh(), dim(), m_tensionVector.data(), m_state.tangentRate());
    matrixOp::scalarProd(dim(), nQ(), m_tensionVector.data(), m_tangent.data(), m_strainRate.data());
}

// The material sees time divided by the state's time scale. The shear is added with −beta, the
// opposite blend to the one getMoment uses.
void cable::getTension(double time) {
    const int n = nQ();
    material().getForce(n, time / m_state.timeScale(), m_strain.data(), m_strainRate.data(),
                        m_tensionMagnitude.data());
    matrixOp::componentMultiply(dim(), n, m_tangent.data(), m_tensionMagnitude.data(), m_tensionVector.data());
    if (bending()) updateShearForce(m_tensionVector.data(), -m_bendingBeta);
    fwdTrans(m_lib, mesh(), dim(), m_tensionModes.data(), m_tensionVector.data());
}

// This takes the component of the tension along the unit tangent, recovered from the modal
// tension.
void cable::updateTensionMagnitude() {
    bwdTrans(m_lib, mesh(), dim(), m_tensionVector.data(), m_tensionModes.data());
    matrixOp::scalarProd(dim(), nQ(), m_tensionVector.data(), m_tangent.data(), m_tensionMagnitude.data());
}

// The moment is EI t × dt/ds, with the end tangents as the outside values. m_tensionVector holds
// dt/ds as scratch, so this must run before getTension, which reads m_moment through
// updateShearForce.
void cable::getMoment() {
    if (!bending()) return;
    const int n = nQ();
    const int D = dim();
    for (int d = 0; d < D; ++d) {
        fwdTrans(m_lib, mesh(), 1, m_modalScratch1.data(), m_tangent.data() + d * n);
        dds(m_modalScratch1.data(), m_startEnd.endTangent()[d], m_farEnd.endTangent()[d], m_bendingBeta,
            m_modalScratch2.data());
        bwdTrans(m_lib, mesh(), 1, m_tensionVector.data() + d * n, m_modalScratch2.data());
    }
    matrixOp::crossProductAll(n, m_tangent.data(), m_tensionVector.data(), m_moment.data(), n);
    matrixOp::scale(D * n, material().EI(), m_moment.data());
}

// m_moment is left divided by the squared stretch (1 + ε)². The end moments are divided the same
// way before they serve as outside values. The resulting t × w is added to the tension passed in.
void cable::updateShearForce(double* tensionVector, double beta) {
    if (dim() != 3) return;
    const int n = nQ();
    const double stretchStart = (1.0 + m_strain[0]) * (1.0 + m_strain[0]);
    const double stretchEnd = (1.0 + m_strain[n - 1]) * (1.0 + m_strain[n - 1]);
    for (int d = 0; d < 3; ++d) {
        double* M = m_moment.data() + d * n;
        double* w = m_shearWork.data() + d * n;
        for (int i = 0; i < n; ++i) M[i] /= (1.0 + m_strain[i]) * (1.0 + m_strain[i]);
        fwdTrans(m_lib, mesh(), 1, m_modalScratch1.data(), M);
        dds(m_modalScratch1.data(), m_startEnd.endMoment()[d] / stretchStart, m_farEnd.endMoment()[d] / stretchEnd,
            beta, m_modalScratch2.data());
        bwdTrans(m_lib, mesh(), 1, w, m_modalScratch2.data());
        for (int i = 0; i < n; ++i) w[i] /= 1.0 + m_strain[i];
    }
    matrixOp::crossProductAllAdd(n, m_tangent.data(), m_shearWork.data(), tensionVector, n);
}

// For every element the integrator rebuilds the position coefficients from q, keeping the
// element's first coefficient from before. The nodal positions are then refreshed.
void cable::integratePosition() {
    if (!m_arraysMade) return;  // no stored state yet
    const int D = dim();
    const int nM = nModes();
    double* r = m_state.state();
    const double* q = r + D * nM;
    for (int d = 0; d < D; ++d) {
        int offset = d * nM;
        for (const element& e : mesh()) {
            const int n = e.P + 1;
            const double mean = r[offset];
            matrixOp::MV(n, n, 0.5 * e.length, m_lib[e.P].integrator.data(), q + offset, r + offset);
            r[offset] = mean;
            offset += n;
        }
    }
    bwdTrans(m_lib, mesh(), D, m_nodalState.data(), r);
}

void cable::initMemoryMaterial(double time) {
    getStrain();
    // getStrain supplies the strain and strain rate the material starts from.
    material().init(nQ(), time / m_state.timeScale(), m_strain.data(), m_strainRate.data());
}

std::vector<double> cable::sPlot() const { return sPlotOf(m_lib, mesh()); }

std::vector<double> cable::sPlotOf(const numLib& basisSet, const elementList& mesh) {
    std::vector<double> s;
    double start = 0.0;
    for (const element& e : mesh) {
        // A reference point z maps to start + L(1 + z)/2. Example: start 10, length 4: z = −1
        // gives 10 and z = 1 gives 14.
        for (double z : basisSet[e.P].z) s.push_back(start + 0.5 * e.length + 0.5 * z * e.length);
        start += e.length;
    }
    return s;
}

// ---- vertex access ----

void cable::vertexValues(int vertex, double* r, double* q, double* v) {
    auto it = m_vertexMap.find(vertex);
    // An unknown vertex leaves the outputs untouched.
    if (it == m_vertexMap.end()) return;
    // Before the stored state is read there is none: the values of a zero state.
    if (!m_arraysMade) {
        // Before the arrays exist there is no state to read, so the outputs are zeros.
        for (double* values : {r, q, v}) std::fill(values, values + dim(), 0.0);
        return;
    }
    if (it->second == 0)
        m_startEnd.set_rqv(nModes(), m_state.state(), m_map, firstBasis(), r, q, v);
    else
        m_farEnd.set_rqv(nModes(), m_state.state() + lastElementOffset(), m_map, lastBasis(), r, q, v);
}

void cable::setVertexValues(int vertex, const double* r, const double* q, const double* v) {
    auto it = m_vertexMap.find(vertex);
    if (it == m_vertexMap.end()) return;
    (it->second == 0 ? m_startEnd : m_farEnd).set_u(m_map, r, q, v);
}

// forces receives 2·dim values; an unknown vertex leaves them untouched, and they are zeros before
// the arrays are made.
void cable::vertexForces(int vertex, double* forces) {
    auto it = m_vertexMap.find(vertex);
    if (it == m_vertexMap.end()) return;
    const int D = dim();
    if (!m_arraysMade) {
        std::fill(forces, forces + 2 * D, 0.0);
        return;
    }
    if (it->second == 0) {
        m_startEnd.set_T(nModes(), m_tensionModes.data(), m_map, firstBasis(), forces);
        m_startEnd.set_M(nQ(), m_moment.data(), m_map, forces + D);
    } else {
        m_farEnd.set_T(nModes(), m_tensionModes.data() + lastElementOffset(), m_map, lastBasis(), forces);
        // The far end's moment starts at the last point, nQ − 1, of the first component's row.
        m_farEnd.set_M(nQ(), m_moment.data() + nQ() - 1, m_map, forces + D);
    }
}

// The tension is taken from the first dim values and the moment from the next dim values.
void cable::setVertexForces(int vertex, const double* forces) {
    auto it = m_vertexMap.find(vertex);
    if (it == m_vertexMap.end()) return;
    cableBC& end = it->second == 0 ? m_startEnd : m_farEnd;
    end.set_T(m_map, forces);
    end.set_M(m_map, forces + dim());
}

void cable::setConnectionType(int vertex, const std::vector<int>& types) {
    auto it = m_vertexMap.find(vertex);
    if (it == m_vertexMap.end()) return;
    (it->second == 0 ? m_startEnd : m_farEnd).setConnectionTypes(types);
}

std::vector<double> cable::physicalTensions() {
    std::vector<double> tensions(static_cast<std::size_t>(nQ()));
    physicalTensions(tensions.data());
    return tensions;
}

// The magnitude is refreshed from the modal tension before it is copied and converted to physical
// force.
void cable::physicalTensions(double* out) {
    updateTensionMagnitude();
    std::copy(tensionMagnitude(), tensionMagnitude() + nQ(), out);
    scaling().makeDimForce(nQ(), out);
}

}  // namespace kelva
