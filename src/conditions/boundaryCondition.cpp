/*
 * Reads the keys every boundary condition shares under its name prefix, fills the per-axis types
 * and a single value block for one vertex, and supplies the vertex accessors and the time ramp
 * that derived conditions build on. The constructor's order matters: the times come first because
 * readType makes dampTime relative to startTime, and readValues decides the rotation type that the
 * clamp normalisation needs. Derived conditions refresh value, rotValue and velocity in evaluate;
 * callers then read them through vertexValues or vertexForces and hand loads back through
 * setVertexForces.
 */
#include "conditions/boundaryCondition.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "input/kelvaIO.h"
#include "input/printer.h"
#include "input/reader.h"
#include "numerics/matrixOp.h"

namespace kelva {

namespace {

constexpr double pi = 3.141592653589793;

// The raw text of a key or of its template alternative; empty when absent.
bool findValue(reader& r, const std::string& key, std::string& value) {
    value = kelvaIO::findKey(r.m_input, key);
    if (value == kelvaIO::keyNotFound) value = kelvaIO::alternativeKey(r.m_input, key);
    return value != kelvaIO::keyNotFound;
}

std::vector<std::string> splitWords(std::string text) {
    kelvaIO::stripFromUnwanted(text);
    std::istringstream words(text);
    std::vector<std::string> out;
    for (std::string w; words >> w;) out.push_back(w);
    return out;
}

}  // namespace

boundaryCondition::boundaryCondition(reader& r, const std::string& name)
    : m_name(name), m_dim(reader::read(r.m_input, "dimensionNumber", 3)) {
    // Every axis starts as translation type 1; readType later switches Neumann axes to 2, so this
    // has to come first.
    m_translationType.assign(m_dim, 1);
    m_rotationType.assign(m_dim, 2);
    readTimes(r);
    readVertex(r);
    // The base condition serves only its own vertex, as block 0; blockOf gives -1 for any other
    // vertex.
    m_vertexIndex[m_vertex] = 0;
    readType(r);
    readValues(r);
    m_outputValues.assign(3, 0.0);
}

void boundaryCondition::readTimes(reader& r) {
    const double caseStart = reader::read(r.m_input, "startTime", 0.0);
    m_startTime = reader::read(r.m_input, m_name + ".startTime", caseStart);
    const double caseEnd = reader::read(r.m_input, "endTime", 1e32);
    m_endTime = reader::read(r.m_input, m_name + ".endTime", caseEnd);
    m_rampTime = reader::read(r.m_input, m_name + ".rampTime", 0.0);
    // A const default: a plain double would select the found/missing overload.
    const double endDefault = m_endTime;
    m_dampTime = reader::read(r.m_input, m_name + ".dampTime", endDefault);
    m_staggerTimeFraction = reader::read(r.m_input, "API.staggerTimeFraction", 0.0);
}

void boundaryCondition::readVertex(reader& r) {
    if (!reader::read(r.m_input, m_name + ".vertex", m_vertex) &&
        !reader::read(r.m_input, m_name + ".vertexNumber", m_vertex))
        printer::fatalNotFound(m_name + ".vertex", "");
}

void boundaryCondition::readType(reader& r) {
    const std::string key = m_name + ".type";
    std::string text;
    // Without the key all three axes are Dirichlet; a single word such as neumann applies to every
    // axis, so in three dimensions each translationType entry becomes 2.
    m_type = findValue(r, key, text) ? splitWords(text) : std::vector<std::string>(3, "dirichlet");
    if (m_type.size() == 1) m_type.assign(3, m_type.front());
    printer::fatalCheckSize(static_cast<int>(m_type.size()), 3, key);

    // dampTime becomes relative to startTime, like the elapsed time e that setRampedValues
    // compares it with: start 2 and an absent dampTime defaulting to end 10 give 8.
    m_dampTime -= m_startTime;
    matrixOp::projectToDim(m_dim, m_type);
    const int n = std::min(m_dim, static_cast<int>(m_type.size()));
    for (int i = 0; i < n; ++i)
        if (m_type[i] == "neumann") m_translationType[i] = 2;
}

std::vector<double> boundaryCondition::readTriple(reader& r, const std::string& key) {
    std::vector<double> values;
    if (!reader::read(r.m_input, key, values)) return {0.0, 0.0, 0.0};
    // A single number is spread over all three axes, so .value 5 gives {5, 5, 5}; two numbers end
    // the run through the size check.
    if (values.size() == 1) values.assign(3, values.front());
    printer::fatalCheckSize(static_cast<int>(values.size()), 3, key);
    return values;
}

void boundaryCondition::readValues(reader& r) {
    m_value = readTriple(r, m_name + ".value");
    m_rotValue = readTriple(r, m_name + ".rotValue");
    int clamp = 0;
    const bool clamped = reader::read(r.m_input, m_name + ".clamp", clamp);
    // Only whether .clamp is found decides the rotation type: 1 on every axis when found, 2
    // otherwise.
    m_rotationType.assign(m_dim, clamped ? 1 : 2);

    m_velocity.assign(3, 0.0);
    matrixOp::projectToDim(m_dim, m_value);
    matrixOp::projectToDim(m_dim, m_rotValue);
    matrixOp::projectToDim(m_dim, m_velocity);
    if (clamped) normaliseClampedDirection();
}

void boundaryCondition::normaliseClampedDirection() {
    double sumSq = 0.0;
    for (int i = 0; i < m_dim; ++i) sumSq += m_rotValue[i] * m_rotValue[i];
    // A clamped end takes its direction from rotValue; without one it has none.
    if (!(sumSq > 0.0) || !std::isfinite(sumSq))
        printer::fatalError("Boundary condition " + m_name + " is clamped, but " + m_name +
                            ".rotValue gives no direction. A clamped condition needs a non-zero, finite " +
                            m_name + ".rotValue.");
    // A rotValue of {3, 4, 0} gives norm 5 and the unit direction {0.6, 0.8, 0}; the check above
    // keeps zero, NaN and infinite sums away from this division.
    const double norm = std::sqrt(sumSq);
    for (int i = 0; i < m_dim; ++i) m_rotValue[i] /= norm;
}

int boundaryCondition::blockOf(int vertex) const {
    const auto it = m_vertexIndex.find(vertex);
    return it == m_vertexIndex.end() ? -1 : it->second;
}

void boundaryCondition::vertexValues(int vertex, double* r, double* q, double* v) {
    const int k = blockOf(vertex);
    if (k < 0) return;
    const int at = m_dim * k;
    std::copy_n(m_value.begin() + at, m_dim, r);
    std::copy_n(m_rotValue.begin() + at, m_dim, q);
    std::copy_n(m_velocity.begin() + at, m_dim, v);
}

void boundaryCondition::vertexForces(int vertex, double* F) {
    const int k = blockOf(vertex);
    if (k < 0) return;
    const int at = m_dim * k;
    std::copy_n(m_value.begin() + at, m_dim, F);
    std::copy_n(m_rotValue.begin() + at, m_dim, F + m_dim);
}

void boundaryCondition::setVertexValues(int, const double*, const double*, const double*) {}

void boundaryCondition::setVertexForces(int, const double* F) {
    // The vertex hands over 2*dim values (force and moment); never read past them.
    const int n = std::min(outDofs(), 2 * m_dim);
    // With the base outDofs of 3 and dim 3, n is 3 and only the force is kept; in two dimensions n
    // is min(3, 4) = 3.
    std::copy_n(F, n, m_outputValues.begin());
}

void boundaryCondition::setCoefficients(const double&, const double*) {}

void boundaryCondition::setCoefficients(const double&, const double&, const double&, double*, double*, double*) {}

void boundaryCondition::getOutputValues(double* out) const {
    std::copy_n(m_outputValues.begin(), outDofs(), out);
}

// At x = 0 the factor is 0.5*(1 + sin(-pi/2)) = 0, at x = 0.5 it is 0.5, and from x = 1 on it
// stays 1.
double boundaryCondition::rampFactor(double x) { return x < 1.0 ? 0.5 * (1.0 + std::sin(pi * (x - 0.5))) : 1.0; }

double boundaryCondition::rampRate(double x, double T) {
    // The derivative of the factor with respect to elapsed time; for a ramp of 2 time units it is
    // pi/4 at the midpoint and zero once the ramp is over.
    return x < 1.0 ? pi / (2.0 * T) * std::cos(pi * (x - 0.5)) : 0.0;
}

void boundaryCondition::setRampedValues(const double& e, double* values, double* rates) const {
    const double elapsedEnd = m_endTime - m_startTime;
    // Damping fades the motion out between dampTime and the end time (both
    // relative to the start), so that it arrives at rest when it is frozen.
    const double dampLength = std::max(1e-12, elapsedEnd - m_dampTime);
    const double xDamp = (e - m_dampTime) / dampLength;
    // The 1e-12 floors keep a zero rampTime or a zero damping length from dividing by zero; when
    // dampTime defaults to the end time the damping length is zero and no damping branch is ever
    // taken.
    const double rampLength = std::max(1e-12, m_rampTime);
    const double xRamp = e / rampLength;
    for (int i = 0; i < m_dim; ++i) {
        // The ramp is tested first, so it wins over damping where the two phases overlap.
        if (e < m_rampTime) {
            // Product rule: rates holds the unramped rate on entry and d(v*f)/dt = v*f' + v'*f;
            // with a 2-unit ramp at e = 1 the value is halved.
            rates[i] = values[i] * rampRate(xRamp, rampLength) + rates[i] * rampFactor(xRamp);
            values[i] *= rampFactor(xRamp);
        } else if (e == elapsedEnd) {
            // Frozen from the end time on; a damped motion has faded to rest there.
            if (e > m_dampTime) values[i] *= 1.0 - rampFactor(xDamp);
            // The exact equality holds when callers clamp t to endTime before subtracting
            // startTime, as sineBC does.
            rates[i] = 0.0;
        } else if (e > m_dampTime) {
            rates[i] = -values[i] * rampRate(xDamp, dampLength) + rates[i] * (1.0 - rampFactor(xDamp));
            values[i] *= 1.0 - rampFactor(xDamp);
        }
    }
}

}  // namespace kelva
