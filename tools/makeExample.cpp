// Writes the example results folder shipped with the project: two chain lines
// in the vertical x-z plane, each running from a seabed anchor to one fairlead
// that surges and heaves, stored as a quasi-static elastic catenary once per
// second over one period of the motion. The part of a line nearer its anchor
// than the touchdown point rests on a frictionless seabed, so the anchors
// feel a purely horizontal pull. The folder is then read back through the
// cable model, which must recover the catenary's strain; a change that breaks
// the stored layout therefore shows up when the example is regenerated.
//
// Usage: makeExample <folder>   (the folder is created when missing)
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "cable/cable.h"
#include "input/globals.h"
#include "input/reader.h"
#include "numerics/basis.h"
#include "numerics/matrixOp.h"
#include "numerics/numLib.h"
#include "support/resultsWriter.h"

namespace kelva {

namespace {

constexpr double pi = 3.141592653589793;
constexpr int dim = 3;

// ---- the case ----
constexpr double gravity = 9.81;
constexpr double waterDensity = 1025.0;
constexpr double seabedLevel = -100.0;
constexpr double gamma0 = 100.0;  // chain, kg/m
constexpr double chainDensity = 7850.0;
constexpr double EA = 5e8;
constexpr double lineLength = 440.0;
constexpr int elementCount = 10;
constexpr int elementOrder = 4;
constexpr int qPointsAdded = 2;
// Fairlead motion: centre, amplitude (x, y, z) and frequency in Hz.
constexpr std::array<double, 3> fairleadCentre = {0.0, 0.0, -5.0};
constexpr std::array<double, 3> fairleadAmplitude = {5.0, 0.0, 2.0};
constexpr double fairleadFrequency = 0.05;
// One period of the motion, one record per second: 21 records keep the
// folder, derived files included, near half a megabyte.
constexpr double recordStep = 1.0;
constexpr int recordCount = 21;
// Half the time step of the central differences that give velocities and
// tangent rates; small against the period, large against the solver's
// position tolerance.
constexpr double rateStep = 0.01;

struct mooringLine {
    std::string name;
    int anchorVertex;
    std::array<double, 3> anchor;
};

const std::vector<mooringLine>& mooringLines() {
    static const std::vector<mooringLine> lines = {{"cable1", 1, {-400.0, 0.0, seabedLevel}},
                                                   {"cable2", 3, {400.0, 0.0, seabedLevel}}};
    return lines;
}
constexpr int fairleadVertex = 2;

double submergedWeight() { return gamma0 * gravity * (1.0 - waterDensity / chainDensity); }

std::array<double, 3> fairleadAt(double t) {
    std::array<double, 3> p = fairleadCentre;
    for (int d = 0; d < 3; ++d) p[d] += fairleadAmplitude[d] * std::sin(2.0 * pi * fairleadFrequency * t);
    return p;
}

// ---- elastic catenary with a grounded part ----

// Shape and tension of a line of unstretched length L and submerged weight w
// per length, from its anchor (s = 0) to its upper end. H is the horizontal
// tension; V the vertical tension at the anchor. A negative V means that the
// first -V/w of the line lies on the seabed, where it carries H alone.
struct catenary {
    double w = 0.0;
    double L = 0.0;
    double H = 0.0;
    double V = 0.0;

    struct point {
        double x;   // horizontal distance from the anchor
        double z;   // rise above the anchor
        double Tv;  // vertical tension
    };

    double groundedLength() const { return V < 0.0 ? std::min(-V / w, L) : 0.0; }

    point at(double s) const {
        const double grounded = groundedLength();
        const double stretch = 1.0 + H / EA;
        if (s <= grounded) return {s * stretch, 0.0, 0.0};
        const double V0 = std::max(V, 0.0);
        const double u = s - grounded;
        const double a = H / w;
        const double v0 = V0 / H;
        const double v1 = (V0 + w * u) / H;
        return {grounded * stretch + a * (std::asinh(v1) - std::asinh(v0)) + H * u / EA,
                a * (std::hypot(1.0, v1) - std::hypot(1.0, v0)) + (V0 * u + 0.5 * w * u * u) / EA, V0 + w * u};
    }

    // Inextensible start: a grounded part and a suspended part of length
    // sqrt(Z^2 + 2 Z H/w) when the span allows it, a shallow parabola else.
    void startFrom(double X, double Z) {
        const double aMax = (L * L - Z * Z) / (2.0 * Z);
        auto suspended = [&](double a) { return std::sqrt(Z * Z + 2.0 * Z * a); };
        auto span = [&](double a) { return L - suspended(a) + a * std::asinh(suspended(a) / a); };
        if (Z > 0.0 && L > Z && X > L - Z && X < span(aMax)) {
            double lo = 1e-9 * aMax;
            double hi = aMax;
            for (int i = 0; i < 200 && hi - lo > 1e-12 * aMax; ++i) {
                const double mid = 0.5 * (lo + hi);
                (span(mid) < X ? lo : hi) = mid;
            }
            const double a = 0.5 * (lo + hi);
            H = w * a;
            V = -w * (L - suspended(a));
            return;
        }
        const double chord = std::hypot(X, Z);
        const double sag = std::sqrt(3.0 * X * std::max(L - chord, 1e-3 * L) / 8.0);
        H = w * X * X / (8.0 * sag);
        V = 0.5 * w * L - H * Z / X;
    }

    std::array<double, 2> misfit(double h, double v, double X, double Z) const {
        catenary c = *this;
        c.H = h;
        c.V = v;
        const point end = c.at(L);
        return {end.x - X, end.z - Z};
    }

    // Damped Newton on (H, V) with a finite-difference Jacobian, until the
    // upper end sits within a nanometre of (X, Z).
    void solve(double X, double Z) {
        startFrom(X, Z);
        auto size = [](const std::array<double, 2>& r) { return std::hypot(r[0], r[1]); };
        std::array<double, 2> r = misfit(H, V, X, Z);
        for (int it = 0; it < 100 && size(r) > 1e-9; ++it) {
            const double dH = 1e-7 * H;
            const double dV = 1e-7 * std::max(std::abs(V), H);
            const auto rH = misfit(H + dH, V, X, Z);
            const auto rV = misfit(H, V + dV, X, Z);
            const double j11 = (rH[0] - r[0]) / dH, j12 = (rV[0] - r[0]) / dV;
            const double j21 = (rH[1] - r[1]) / dH, j22 = (rV[1] - r[1]) / dV;
            const double det = j11 * j22 - j12 * j21;
            const double stepH = -(j22 * r[0] - j12 * r[1]) / det;
            const double stepV = -(j11 * r[1] - j21 * r[0]) / det;
            double factor = 1.0;
            bool improved = false;
            for (int halving = 0; halving < 50 && !improved; ++halving, factor *= 0.5) {
                const double h = H + factor * stepH;
                if (h <= 0.0) continue;
                const auto trial = misfit(h, V + factor * stepV, X, Z);
                if (size(trial) < size(r)) {
                    H = h;
                    V += factor * stepV;
                    r = trial;
                    improved = true;
                }
            }
            if (!improved) break;
        }
        if (!(size(r) <= 1e-7))
            throw std::runtime_error("catenary did not converge for span " + std::to_string(X) + ", rise " +
                                     std::to_string(Z));
    }
};

// ---- nodal samples of one line ----

// Arc length of every quadrature point, elements in order.
std::vector<double> quadraturePoints(const basis& b) {
    const double h = lineLength / elementCount;
    std::vector<double> s;
    for (int e = 0; e < elementCount; ++e)
        for (double z : b.z) s.push_back(e * h + 0.5 * h * (1.0 + z));
    return s;
}

// Physical values at the quadrature points, vectors component-major.
struct lineSample {
    std::vector<double> r;        // dim * nQ
    std::vector<double> q;        // dim * nQ, |q| = 1 + strain
    std::vector<double> tension;  // nQ, magnitude
};

lineSample sampleLine(const mooringLine& line, double t, const std::vector<double>& s) {
    const std::array<double, 3> top = fairleadAt(t);
    // The catenary is solved in the line's own vertical plane; sign is the
    // direction of the anchor-to-fairlead run along x.
    const double sign = top[0] >= line.anchor[0] ? 1.0 : -1.0;
    catenary c;
    c.w = submergedWeight();
    c.L = lineLength;
    c.solve(std::abs(top[0] - line.anchor[0]), top[2] - line.anchor[2]);

    const std::size_t n = s.size();
    lineSample out{std::vector<double>(dim * n), std::vector<double>(dim * n), std::vector<double>(n)};
    for (std::size_t i = 0; i < n; ++i) {
        const catenary::point p = c.at(s[i]);
        const double T = std::hypot(c.H, p.Tv);
        const double stretch = 1.0 + T / EA;
        out.r[i] = line.anchor[0] + sign * p.x;
        out.r[n + i] = line.anchor[1];
        out.r[2 * n + i] = line.anchor[2] + p.z;
        out.q[i] = sign * stretch * c.H / T;
        out.q[n + i] = 0.0;
        out.q[2 * n + i] = stretch * p.Tv / T;
        out.tension[i] = T;
    }
    return out;
}

std::vector<double> centralDifference(const std::vector<double>& before, const std::vector<double>& after) {
    std::vector<double> rate(before.size());
    for (std::size_t i = 0; i < rate.size(); ++i) rate[i] = (after[i] - before[i]) / (2.0 * rateStep);
    return rate;
}

// Everything stored for one line at one time, physical units.
struct lineRecord {
    lineSample now;
    std::vector<double> velocity;     // dim * nQ
    std::vector<double> tangentRate;  // dim * nQ
    std::vector<double> strainRate;   // nQ
};

lineRecord recordLine(const mooringLine& line, double t, const std::vector<double>& s) {
    lineRecord rec{sampleLine(line, t, s), {}, {}, {}};
    const lineSample before = sampleLine(line, t - rateStep, s);
    const lineSample after = sampleLine(line, t + rateStep, s);
    rec.velocity = centralDifference(before.r, after.r);
    rec.tangentRate = centralDifference(before.q, after.q);
    rec.strainRate = centralDifference(before.tension, after.tension);
    for (double& x : rec.strainRate) x /= EA;
    return rec;
}

// ---- stored forms ----

// Legendre coefficients of consecutive nodal component arrays, element by element.
std::vector<double> toModes(const basis& b, const std::vector<double>& nodal) {
    const int Q = b.Q;
    const int modes = b.P + 1;
    const std::size_t blocks = nodal.size() / Q;
    std::vector<double> out(blocks * modes, 0.0);
    for (std::size_t blk = 0; blk < blocks; ++blk)
        for (int i = 0; i < modes; ++i)
            for (int q = 0; q < Q; ++q) out[blk * modes + i] += b.fwd[i * Q + q] * nodal[blk * Q + q];
    return out;
}

// Values at the element's points of the vector field whose modes x holds,
// component after component: dim * Q values.
std::vector<double> nodalOf(const basis& b, const std::vector<double>& x) {
    const int modes = b.P + 1;
    std::vector<double> out(dim * b.Q, 0.0);
    for (int d = 0; d < dim; ++d)
        for (int q = 0; q < b.Q; ++q)
            for (int i = 0; i < modes; ++i) out[d * b.Q + q] += b.V[q * modes + i] * x[d * modes + i];
    return out;
}

// The smallest change of the modes x that removes the misfit g of the
// linearised conditions G x (one row per condition): x -= G^T (G G^T)^-1 g.
// Conditions at the points of a nearly straight element are nearly
// dependent, so G G^T gets a tiny ridge; the change then stays small and
// the misfit goes as far as the conditions allow.
void leastChange(const std::vector<double>& G, const std::vector<double>& g, std::vector<double>& x) {
    const int rows = static_cast<int>(g.size());
    const int cols = static_cast<int>(x.size());
    std::vector<double> GGt(rows * rows, 0.0);
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < rows; ++j)
            for (int k = 0; k < cols; ++k) GGt[i * rows + j] += G[i * cols + k] * G[j * cols + k];
    double ridge = 0.0;
    for (int i = 0; i < rows; ++i) ridge = std::max(ridge, GGt[i * rows + i]);
    for (int i = 0; i < rows; ++i) GGt[i * rows + i] += 1e-13 * ridge;
    matrixOp::invert(GGt, rows);
    for (int i = 0; i < rows; ++i) {
        double lambda = 0.0;
        for (int j = 0; j < rows; ++j) lambda += GGt[i * rows + j] * g[j];
        for (int k = 0; k < cols; ++k) x[k] -= G[i * cols + k] * lambda;
    }
}

// Rows d(t . field)/dx at every point for the unit tangent t at the points.
std::vector<double> alongTangent(const basis& b, const std::vector<double>& tangent) {
    const int modes = b.P + 1;
    std::vector<double> G(b.Q * dim * modes);
    for (int q = 0; q < b.Q; ++q)
        for (int d = 0; d < dim; ++d)
            for (int i = 0; i < modes; ++i) G[(q * dim + d) * modes + i] = tangent[d * b.Q + q] * b.V[q * modes + i];
    return G;
}

std::vector<double> unitTangentOf(const basis& b, const std::vector<double>& nodal, std::vector<double>* length) {
    std::vector<double> t(nodal.size());
    for (int q = 0; q < b.Q; ++q) {
        const double l = std::sqrt(nodal[q] * nodal[q] + nodal[b.Q + q] * nodal[b.Q + q] +
                                   nodal[2 * b.Q + q] * nodal[2 * b.Q + q]);
        for (int d = 0; d < dim; ++d) t[d * b.Q + q] = nodal[d * b.Q + q] / l;
        if (length) (*length)[q] = l;
    }
    return t;
}

// Conditions on the point values g(x) = 0 as conditions on their Legendre
// coefficients: Q point values of a field of order P are not independent.
void toModalConditions(const basis& b, std::vector<double>& G, std::vector<double>& g) {
    const int modes = b.P + 1;
    const int cols = static_cast<int>(G.size()) / b.Q;
    std::vector<double> PG(modes * cols, 0.0);
    std::vector<double> Pg(modes, 0.0);
    for (int i = 0; i < modes; ++i)
        for (int q = 0; q < b.Q; ++q) {
            const double f = b.fwd[i * b.Q + q];
            Pg[i] += f * g[q];
            for (int k = 0; k < cols; ++k) PG[i * cols + k] += f * G[q * cols + k];
        }
    G = std::move(PG);
    g = std::move(Pg);
}

// The cable model takes the strain as the element-wise projection of |q| - 1
// at the points. The strain is of order 1e-4, so the small error in the
// direction of a projected q would change it a lot; the modes of q are
// therefore moved by the least amount that makes the projected |q| equal the
// projected 1 + strain of the catenary. The strain rate is read at the points
// without projection, as the tangent rate's component along the tangent, so
// the tangent rate modes are moved to give the catenary's strain rate there;
// this matters next to the touchdown point, where the tangent rate jumps.
void matchStrain(const basis& b, std::vector<double>& q, std::vector<double>& rate, const double* stretch,
                 const double* strainRate) {
    std::vector<double> length(b.Q);
    for (int it = 0; it < 50; ++it) {
        const std::vector<double> t = unitTangentOf(b, nodalOf(b, q), &length);
        std::vector<double> g(b.Q);
        for (int p = 0; p < b.Q; ++p) g[p] = length[p] - stretch[p];
        std::vector<double> G = alongTangent(b, t);
        toModalConditions(b, G, g);
        double worst = 0.0;
        for (double x : g) worst = std::max(worst, std::abs(x));
        if (worst < 1e-15) break;
        leastChange(G, g, q);
    }
    const std::vector<double> t = unitTangentOf(b, nodalOf(b, q), nullptr);
    const std::vector<double> r = nodalOf(b, rate);
    std::vector<double> g(b.Q);
    for (int p = 0; p < b.Q; ++p) {
        g[p] = -strainRate[p];
        for (int d = 0; d < dim; ++d) g[p] += t[d * b.Q + p] * r[d * b.Q + p];
    }
    leastChange(alongTangent(b, t), g, rate);
}

// The modal record in the cable's scaled units: lengths by the line length,
// forces by EA, mass by gamma0, hence speeds by c = sqrt(EA/gamma0) and time
// by L/c.
std::vector<double> modalRecord(const basis& b, const lineRecord& rec) {
    const double c = std::sqrt(EA / gamma0);
    const double timeScale = lineLength / c;
    std::vector<double> nodal;
    for (double x : rec.now.r) nodal.push_back(x / lineLength);
    for (double x : rec.now.q) nodal.push_back(x);
    for (double x : rec.velocity) nodal.push_back(x / c);
    for (double x : rec.tangentRate) nodal.push_back(x * timeScale);
    std::vector<double> modes = toModes(b, nodal);

    const int P1 = b.P + 1;
    const int nModes = elementCount * P1;
    double* q = modes.data() + dim * nModes;
    double* qRate = modes.data() + 3 * dim * nModes;
    std::vector<double> qe(dim * P1);
    std::vector<double> rateE(dim * P1);
    std::vector<double> stretch(b.Q);
    std::vector<double> strainRate(b.Q);
    for (int e = 0; e < elementCount; ++e) {
        for (int d = 0; d < dim; ++d)
            for (int i = 0; i < P1; ++i) {
                qe[d * P1 + i] = q[d * nModes + e * P1 + i];
                rateE[d * P1 + i] = qRate[d * nModes + e * P1 + i];
            }
        for (int p = 0; p < b.Q; ++p) {
            stretch[p] = 1.0 + rec.now.tension[e * b.Q + p] / EA;
            strainRate[p] = rec.strainRate[e * b.Q + p] * timeScale;
        }
        matchStrain(b, qe, rateE, stretch.data(), strainRate.data());
        for (int d = 0; d < dim; ++d)
            for (int i = 0; i < P1; ++i) {
                q[d * nModes + e * P1 + i] = qe[d * P1 + i];
                qRate[d * nModes + e * P1 + i] = rateE[d * P1 + i];
            }
    }
    return modes;
}

// The six derived quantities of one record, physical units, keyed by file suffix.
std::vector<double> derivedValues(const std::string& suffix, const lineRecord& rec) {
    const std::size_t n = rec.now.tension.size();
    std::vector<double> unitTangent(dim * n);
    std::vector<double> stretch(n);
    for (std::size_t i = 0; i < n; ++i) {
        stretch[i] = std::sqrt(rec.now.q[i] * rec.now.q[i] + rec.now.q[n + i] * rec.now.q[n + i] +
                               rec.now.q[2 * n + i] * rec.now.q[2 * n + i]);
        for (int d = 0; d < dim; ++d) unitTangent[d * n + i] = rec.now.q[d * n + i] / stretch[i];
    }
    if (suffix == "_position") return rec.now.r;
    if (suffix == "_velocity") return rec.velocity;
    if (suffix == "_tangent") return unitTangent;
    std::vector<double> values;
    if (suffix == "_tension")
        for (int d = 0; d < dim; ++d)
            for (std::size_t i = 0; i < n; ++i) values.push_back(rec.now.tension[i] * unitTangent[d * n + i]);
    if (suffix == "_strain")
        for (std::size_t i = 0; i < n; ++i) values.push_back(stretch[i] - 1.0);
    if (suffix == "_strainRate") values = rec.strainRate;
    return values;
}

void writeLittleEndian(std::ostream& out, double x) {
    const auto bits = std::bit_cast<std::uint64_t>(x);
    char bytes[8];
    for (int i = 0; i < 8; ++i) bytes[i] = static_cast<char>((bits >> (8 * i)) & 0xffu);
    out.write(bytes, 8);
}

// The writer fills the derived files with placeholders of the right size;
// the example carries the real values instead.
void writeDerivedFiles(const test::resultsFolder& f, const std::vector<std::vector<lineRecord>>& records) {
    for (std::size_t c = 0; c < f.cables.size(); ++c)
        for (const std::string& suffix : test::derivedSuffixes()) {
            std::ofstream out(f.folder + "/" + f.cables[c].outputName() + suffix + ".dat",
                              std::ios::binary | std::ios::trunc);
            for (std::size_t k = 0; k < f.times.size(); ++k) {
                writeLittleEndian(out, f.times[k]);
                for (double x : derivedValues(suffix, records[c][k])) writeLittleEndian(out, x);
            }
            if (!out) throw std::runtime_error("cannot write the " + suffix + " file of " + f.cables[c].name);
        }
}

std::string conditionKeys() {
    std::string keys =
        "gravity = 1\n"
        "waterDensity = 1025\n"
        "waterLevel = 0\n"
        "ground.type = springDampGround\n"
        "ground.level = -100\n"
        "ground.stiffness = 1e6\n";
    for (const mooringLine& line : mooringLines()) {
        const std::string bc = "bc" + std::to_string(line.anchorVertex);
        keys += bc + ".mode = fixed\n" + bc + ".vertex = " + std::to_string(line.anchorVertex) + "\n";
    }
    keys +=
        "bc2.mode = sine\n"
        "bc2.vertex = 2\n"
        "bc2.amplitude = [5 0 2]\n"
        "bc2.frequency = 0.05\n";
    return keys;
}

test::resultsFolder exampleFolder(const std::string& folder) {
    test::resultsFolder f;
    f.folder = folder;
    f.dim = dim;
    f.qPointsAdded = qPointsAdded;
    f.binary = true;
    f.printMode = 1;
    f.times.clear();
    for (int k = 0; k < recordCount; ++k) f.times.push_back(k * recordStep);
    f.cables.clear();
    for (const mooringLine& line : mooringLines()) {
        test::storedCable c;
        c.name = line.name;
        c.length = lineLength;
        c.startVertex = line.anchorVertex;
        c.endVertex = fairleadVertex;
        c.typeNumber = 1;
        c.gamma0 = gamma0;
        c.rho = chainDensity;
        c.diameter = 2.0 * std::sqrt(gamma0 / chainDensity / pi);
        c.material = "biLinear";
        c.EA = EA;
        c.mesh = std::vector<test::storedElement>(elementCount, test::storedElement{elementOrder, 0, 0});
        f.cables.push_back(c);
    }
    const std::array<double, 3> F = fairleadCentre;
    f.vertexLocations = {1, mooringLines()[0].anchor[0], 0, seabedLevel, fairleadVertex, F[0], F[1], F[2], 3,
                         mooringLines()[1].anchor[0], 0, seabedLevel};
    f.extraKeys = conditionKeys();
    f.caseText =
        "% Two chain lines from seabed anchors (vertices 1 and 3) to a fairlead\n"
        "% (vertex 2) that surges and heaves; written by tools/makeExample.\n" +
        test::composeCase(f);
    return f;
}

// ---- read-back ----

struct readBackSummary {
    // Largest |strain - projected T/EA| / (T/EA): the stored layout and scaling.
    double layout = 0.0;
    // Largest |strain - T/EA| / (T/EA): what the order-4 elements make of the catenary.
    double discretisation = 0.0;
    // Largest |strain rate - catenary strain rate| over the largest catenary strain rate.
    double strainRate = 0.0;
    // Largest distance of a line's upper end from the prescribed fairlead position, m,
    // and of its velocity from the prescribed one, m/s.
    double fairleadPosition = 0.0;
    double fairleadVelocity = 0.0;
    // Largest fall of the tension from one point to the next towards the fairlead, N.
    double tensionDrop = 0.0;
    bool fairleadCarriesMost = true;
    std::vector<std::array<double, 2>> endTensions;  // per line at the first record: anchor, fairlead, N
};

// The element-wise projection of nodal values, as the cable model applies it to the strain.
std::vector<double> projected(const basis& b, const std::vector<double>& nodal) {
    const std::vector<double> modes = toModes(b, nodal);
    const int P1 = b.P + 1;
    std::vector<double> out(nodal.size(), 0.0);
    for (std::size_t e = 0; e < nodal.size() / b.Q; ++e)
        for (int q = 0; q < b.Q; ++q)
            for (int i = 0; i < P1; ++i) out[e * b.Q + q] += b.V[q * P1 + i] * modes[e * P1 + i];
    return out;
}

std::array<double, 3> fairleadVelocityAt(double t) {
    const double omega = 2.0 * pi * fairleadFrequency;
    return {fairleadAmplitude[0] * omega * std::cos(omega * t), fairleadAmplitude[1] * omega * std::cos(omega * t),
            fairleadAmplitude[2] * omega * std::cos(omega * t)};
}

// Builds every line from the written folder as the post-processor does,
// reloads every record and compares with the catenary it came from.
readBackSummary readBack(const std::string& folder, const basis& b,
                         const std::vector<std::vector<lineRecord>>& records) {
    reader r(folder);
    globals::set(r);
    const numLib lib(12, 0, qPointsAdded);
    readBackSummary sum;
    for (std::size_t c = 0; c < mooringLines().size(); ++c) {
        cable line(r, mooringLines()[c].name, lib);
        line.printOpen(r, 1, 'a');
        line.setLengthFromMesh();
        line.setDimensionMap();
        line.makeNonDim();
        const dimensionMap& scale = line.scaling();
        const int n = line.nQ();
        double rateError = 0.0;
        double rateSize = 0.0;
        for (int k = 1; k <= static_cast<int>(records[c].size()); ++k) {
            const double t = line.reload(k);
            line.getStrain();
            line.getMoment();
            line.getTension(t);
            const lineRecord& rec = records[c][k - 1];
            std::vector<double> exact(rec.now.tension);
            for (double& x : exact) x /= EA;
            const std::vector<double> expected = projected(b, exact);
            const double* T = line.tensionMagnitude();
            for (int i = 0; i < n; ++i) {
                sum.layout = std::max(sum.layout, std::abs(line.strain()[i] - expected[i]) / exact[i]);
                sum.discretisation = std::max(sum.discretisation, std::abs(line.strain()[i] - exact[i]) / exact[i]);
                rateError = std::max(rateError, std::abs(line.strainRate()[i] / scale.timeScale() - rec.strainRate[i]));
                rateSize = std::max(rateSize, std::abs(rec.strainRate[i]));
                if (i > 0) sum.tensionDrop = std::max(sum.tensionDrop, scale.forceScale() * (T[i - 1] - T[i]));
            }
            sum.fairleadCarriesMost = sum.fairleadCarriesMost && T[n - 1] > T[0];
            const std::array<double, 3> top = fairleadAt(t);
            const std::array<double, 3> topVelocity = fairleadVelocityAt(t);
            for (int d = 0; d < dim; ++d) {
                const double* nodal = line.nodalState();
                sum.fairleadPosition = std::max(
                    sum.fairleadPosition, std::abs(nodal[(d + 1) * n - 1] * scale.lengthScale() - top[d]));
                sum.fairleadVelocity = std::max(
                    sum.fairleadVelocity,
                    std::abs(nodal[(2 * dim + d + 1) * n - 1] * scale.momentumScale() / scale.gamma() - topVelocity[d]));
            }
            if (k == 1) sum.endTensions.push_back({scale.forceScale() * T[0], scale.forceScale() * T[n - 1]});
        }
        line.printClose();
        sum.strainRate = std::max(sum.strainRate, rateError / rateSize);
    }
    return sum;
}

int run(const std::string& folder) {
    std::filesystem::create_directories(folder);
    test::resultsFolder f = exampleFolder(folder);
    const numLib lib(elementOrder, 0, qPointsAdded);
    const basis& b = lib[elementOrder];
    const std::vector<double> s = quadraturePoints(b);

    std::vector<std::vector<lineRecord>> records(mooringLines().size());
    for (std::size_t c = 0; c < mooringLines().size(); ++c)
        for (double t : f.times) records[c].push_back(recordLine(mooringLines()[c], t, s));
    f.modal = [&](int c, int record, double) { return modalRecord(b, records[c][record - 1]); };
    test::writeResults(f);
    writeDerivedFiles(f, records);
    std::cout << "Wrote " << f.times.size() << " records of " << f.cables.size() << " lines to " << folder << "\n";

    const readBackSummary sum = readBack(folder, b, records);
    for (std::size_t c = 0; c < sum.endTensions.size(); ++c)
        std::cout << mooringLines()[c].name << " at t = " << f.times.front() << ": tension " << sum.endTensions[c][0]
                  << " N at the anchor, " << sum.endTensions[c][1] << " N at the fairlead (catenary "
                  << records[c].front().now.tension.front() << " N, " << records[c].front().now.tension.back()
                  << " N)\n";
    std::cout << "Read back over all records:\n"
              << "  strain against the projected catenary strain, relative: " << sum.layout << "\n"
              << "  strain against the catenary strain at the points, relative: " << sum.discretisation << "\n"
              << "  strain rate against the catenary strain rate, relative to its largest value: "
              << sum.strainRate << "\n"
              << "  upper end against the fairlead motion: " << sum.fairleadPosition << " m, "
              << sum.fairleadVelocity << " m/s\n"
              << "  largest tension fall towards the fairlead: " << sum.tensionDrop << " N\n";
    const bool faithful = sum.layout < 1e-9 && sum.strainRate < 1e-2 && sum.fairleadPosition < 1e-3 && sum.fairleadVelocity < 1e-3 &&
                          sum.fairleadCarriesMost;
    if (!faithful) std::cout << "The stored state does not read back as the catenary it was made from.\n";
    return faithful ? 0 : 1;
}

}  // namespace

}  // namespace kelva

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cout << "Usage: makeExample <folder>\n";
        return 1;
    }
    try {
        return kelva::run(argv[1]);
    } catch (const std::exception& e) {
        std::cout << "makeExample: " << e.what() << "\n";
        return 1;
    }
}
