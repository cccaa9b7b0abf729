/*
 * Builds a rigid body from input keys, moves its attached vertices with it, keeps the reactions
 * they hand back, and reloads stored states from its binary result file. The constructor reads the
 * vertices, slave offsets and initial state, then builds R from the quaternion. Loads are kept per
 * local vertex, six values each, in body axes. setVertexForces and projectPositions use R as it
 * stands, while vertexValues rebuilds it first. Reloading seeks to a record by index and accepts
 * whole records only, and cleaning closes the file before the records are rewritten.
 */
#include "bodies/dynamicRigidBody.h"

#include <algorithm>

#include "input/globals.h"
#include "input/printer.h"
#include "input/reader.h"
#include "numerics/matrixOp.h"
#include "numerics/quaternion.h"
#include "results/recordLayout.h"
#include "results/resultFileNames.h"

namespace kelva {

namespace {

// Doubles per record of <body>.dat, as recordLayout counts them for nState state values;
// reloadNext reads record[0] as the time and the state from record + 1.
constexpr int recordSize = static_cast<int>(recordLayout::bodyRecordValues(dynamicRigidBody::nState));

// A list under key that must hold expected values, copied to out; false when absent.
bool readSized(reader& r, const std::string& key, int expected, double* out) {
    std::vector<double> values;
    if (!reader::read(r.m_input, key, values)) return false;
    // The check has to come before the copy, which writes values.size() doubles into out.
    printer::fatalCheckSize(static_cast<int>(values.size()), expected, key);
    std::copy(values.begin(), values.end(), out);
    return true;
}

// y = R^T x for three values.
void rotateBack(const std::vector<double>& R, const double* x, double* y) { matrixOp::MTV(3, 3, R.data(), x, y); }

}  // namespace

dynamicRigidBody::dynamicRigidBody(reader& r, std::string name)
    : m_name(std::move(name)), m_fluid(1), m_state(nState), m_R(9, 0.0), m_forceWork(3, 0.0), m_loadWork(6, 0.0) {
    // Every body works with three coordinates per point and the vertical gravity g3.
    if (globals::m_dimensionNumber != 3)
        printer::fatalError("Rigid body " + m_name + " needs dimensionNumber = 3. Rigid bodies are not supported in " +
                            std::to_string(globals::m_dimensionNumber) + " dimensions.");
    // The count is the master plus its slaves; m_vertexLoads then holds six values (force, then
    // moment) for each of them.
    m_vertexCount = read(r, m_name);
    m_vertexLoads.assign(6 * static_cast<size_t>(m_vertexCount), 0.0);
    // read only copies the initial state, so R is built here; without this call R stays all zeros.
    updateRotation();
    // Bodies of external rigid body conditions carry no mass or volume of their own.
    if (m_name.rfind("bc", 0) != 0) readMassAndVolume(r);
}

void dynamicRigidBody::readMassAndVolume(reader& r) {
    m_mass = r.mustRead<double>(m_name + ".mass", m_name + ".m");
    m_volume = r.mustRead<double>(m_name + ".volume", m_name + ".V");
    // Gravity is the third entry of m_g, or 0 when m_g is shorter. With g3 = -9.81, volume 1 and
    // rhoWater 1025, buoyancy is 10055.25 and weight is -9.81 times the mass.
    const double g3 = globals::m_g.size() > 2 ? globals::m_g[2] : 0.0;
    m_buoyancy = -m_volume * globals::m_rhoWater * g3;
    m_weight = m_mass * g3;
}

int dynamicRigidBody::read(reader& r, const std::string& name) {
    const std::vector<int> vertices = readVertexList(r, name);
    // Vertices are added in list order, with the master first.
    for (int v : vertices) addVertex(v);
    // The master has no offset, so the slave count is one less than the vertex count.
    readSlavePositions(r, name, static_cast<int>(vertices.size()) - 1);
    const std::vector<double> initial = readInitialState(r, name);
    setState(initial.data());
    return static_cast<int>(vertices.size());
}

std::vector<int> dynamicRigidBody::readVertexList(reader& r, const std::string& name) {
    int master = 0;
    if (!reader::read(r.m_input, name + ".vertex", master) &&
        !reader::read(r.m_input, name + ".vertexNumber", master))
        printer::fatalNotFound(name + ".vertex", "");
    std::vector<int> vertices{master};
    reader::read(r.m_input, name + ".slaves", vertices);
    return vertices;
}

void dynamicRigidBody::readSlavePositions(reader& r, const std::string& name, int slaves) {
    // Three zeros for the master come first, so local vertex c has its offset at 3*c; with two
    // slaves, the second starts at index 6.
    m_slavePositions.assign(3, 0.0);
    if (slaves <= 0) return;
    const std::string key = name + ".slavePositions";
    std::vector<double> offsets;
    if (!reader::read(r.m_input, key, offsets)) printer::fatalNotFound(key, "");
    // Every slave needs its three offsets; a short list would leave vertices without one.
    if (static_cast<int>(offsets.size()) < 3 * slaves)
        printer::fatalCheckSize(static_cast<int>(offsets.size()), 3 * slaves, key);
    // A longer list is appended whole, but only the first 3*slaves values are reached by index.
    m_slavePositions.insert(m_slavePositions.end(), offsets.begin(), offsets.end());
}

std::vector<double> dynamicRigidBody::readInitialState(reader& r, const std::string& name) {
    // Layout is r at 0..2, q at 3..6, v at 7..9 and omega at 10..12; a full initialState key wins
    // over all the split keys.
    std::vector<double> s(nState, 0.0);
    if (readSized(r, name + ".initialState", nState, s.data())) return s;
    // The quaternion starts as [1 0 0 0] and stays so unless q or rpy is given.
    s[3] = 1.0;
    readSized(r, name + ".initialState.r", 3, &s[0]);
    readSized(r, name + ".initialState.v", 3, &s[7]);
    readSized(r, name + ".initialState.omega", 3, &s[10]);
    // A given q is normalised and is used instead of rpy.
    if (readSized(r, name + ".initialState.q", 4, &s[3])) {
        quaternion::unit(&s[3]);
        return s;
    }
    double angles[3];
    if (readSized(r, name + ".initialState.rpy", 3, angles)) {
        // rpy is read in degrees, so 90 becomes pi/2.
        for (double& a : angles) a *= 3.141592653589793 / 180.0;
        quaternion::updateFromEuler(angles, &s[3]);
    }
    return s;
}

void dynamicRigidBody::updateRotation() { quaternion::setRotationMatrix(m_state.state() + 3, m_R.data()); }

int dynamicRigidBody::localIndex(int vertex) const {
    const auto it = m_vertexMap.find(vertex);
    return it == m_vertexMap.end() ? -1 : it->second;
}

// R is not rebuilt here; a caller that needs the new orientation calls updateRotation.
void dynamicRigidBody::setState(const double* s) { std::copy_n(s, nState, m_state.state()); }

void dynamicRigidBody::setState(const double* s, int kind) {
    double* x = m_state.state();
    if (kind == nState || kind == 7) {
        std::copy_n(s, kind, x);
    } else {
        std::copy_n(s, 3, x);
        if (kind == 6) quaternion::updateFromEuler(s + 3, x + 3);
    }
    updateRotation();
}

// q is left alone: a body defines no cable end direction.
void dynamicRigidBody::vertexValues(int vertex, double* r, double*, double* v) {
    // Vertices this body does not touch are left as they are.
    const int c = localIndex(vertex);
    if (c < 0) return;
    updateRotation();
    const double* x = m_state.state();
    std::copy_n(x, 3, r);
    // v is stored in body axes, so R turns it into global axes.
    matrixOp::MV(3, 3, m_R.data(), x + 7, v);
    if (c == 0) return;
    const double* p = &m_slavePositions[3 * c];
    double omegaCrossP[3];
    // A slave at body offset p gets r + R p and R(v + omega x p); for example, omega = (0,0,1) and
    // p = (1,0,0) give omega x p = (0,1,0).
    matrixOp::crossProduct(x + 10, p, omegaCrossP, 1);
    matrixOp::MVadd(3, 3, 1.0, m_R.data(), p, r);
    matrixOp::MVadd(3, 3, 1.0, m_R.data(), omegaCrossP, v);
}

void dynamicRigidBody::vertexForces(int, double*) {}

void dynamicRigidBody::setVertexValues(int vertex, const double* r, const double*, const double* v) {
    // Only local index 0 writes the state; slaves and vertices this body does not touch are
    // ignored.
    if (localIndex(vertex) != 0) return;
    double* x = m_state.state();
    std::copy_n(r, 3, x);
    // The global velocity is turned back to body axes with R^T.
    rotateBack(m_R, v, x + 7);
}

void dynamicRigidBody::setVertexForces(int vertex, const double* forces) {
    const int c = localIndex(vertex);
    if (c < 0) return;
    // Each call overwrites this vertex's six values, so loads do not add up over repeated calls.
    double* B = &m_vertexLoads[6 * c];
    rotateBack(m_R, forces, B);
    rotateBack(m_R, forces + 3, B + 3);
    for (int i = 0; i < 6; ++i) B[i] = -B[i];
}

void dynamicRigidBody::solve(const double&, environment&) {}

int dynamicRigidBody::getQuadPoints(double* points) {
    std::copy_n(m_state.state(), 3, points);
    return 1;
}

void dynamicRigidBody::projectPositions(double* out) const {
    const double* x = m_state.state();
    // Local vertex 0 has a zero offset, so its position is r itself.
    for (int c = 0; c < m_vertexCount; ++c) {
        std::copy_n(x, 3, out + 3 * c);
        matrixOp::MVadd(3, 3, 1.0, m_R.data(), &m_slavePositions[3 * c], out + 3 * c);
    }
}

void dynamicRigidBody::sumVertexForces(double* out) const {
    for (int c = 0; c < m_vertexCount; ++c) {
        const double* B = &m_vertexLoads[6 * c];
        for (int i = 0; i < 6; ++i) out[i] += B[i];
        // The moment of each force about r is offset x force, both in body axes.
        matrixOp::crossProductAdd(&m_slavePositions[3 * c], B, out + 3, 1);
    }
}

void dynamicRigidBody::printOpen(reader& r, int k, char mode) {
    r.openBinFile(m_resultFile, m_name, mode, k);
    // In any mode other than 't', record k is loaded right after opening.
    if (mode != 't') reload(k);
}

double dynamicRigidBody::reload(int k) {
    // A record missing at an earlier time must not block later reloads.
    m_resultFile.clear();
    m_resultFile.seekg(static_cast<std::streamoff>(recordLayout::bodyRecordStart(k, nState)));
    return reloadNext();
}

double dynamicRigidBody::reloadNext() {
    // Only a complete record is loaded; a truncated one leaves the state as it was.
    double record[recordSize];
    reader::readDoubles(m_resultFile, recordSize, record);
    // record[0] is the record's time, and the state values follow it.
    if (!m_resultFile) return -1.0;
    setState(record + 1);
    return record[0];
}

void dynamicRigidBody::printClose() {
    m_resultFile.flush();
    m_resultFile.close();
}

bool dynamicRigidBody::printCloseAndClean(const std::string& folder, const std::vector<bool>& keep) {
    // The file is closed before makeBinCausal rewrites it.
    printClose();
    const int n = static_cast<int>(keep.size());
    // There is one record per keep flag, each recordSize doubles long.
    return printer::makeBinCausal(resultFileNames::file(m_name), folder, n, keep, std::vector<int>(n, recordSize));
}

}  // namespace kelva
