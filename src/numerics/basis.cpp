/*
 * Builds, for one element of order P with Q Gauss-Lobatto-Legendre points on [-1, 1], the flat
 * row-major tables a spectral element works with: mode values, mass and inverse, weak derivatives,
 * end rows, an antiderivative, forward transforms, maps to and from the element's two halves, and
 * a modal filter. Type 0 uses Legendre modes, type 1 boundary-interior modes. set() calls the
 * builders in a fixed order because each reads tables built by earlier ones.
 */
#include "numerics/basis.h"

#include <algorithm>
#include <cmath>

#include "input/printer.h"
#include "numerics/legendreLib.h"
#include "numerics/matrixOp.h"

namespace kelva {

namespace {

std::vector<double> transposed(const std::vector<double>& A, int rows, int cols) {
    std::vector<double> result(static_cast<size_t>(rows) * cols);
    matrixOp::transposeTo(A.data(), result.data(), rows, cols);
    return result;
}

// A B with A rows x inner and B inner x cols.
std::vector<double> times(const std::vector<double>& A, const std::vector<double>& B, int rows, int inner,
                          int cols) {
    const std::vector<double> BT = transposed(B, inner, cols);
    std::vector<double> result(static_cast<size_t>(rows) * cols, 0.0);
    matrixOp::MM(rows, inner, cols, A.data(), BT.data(), result.data());
    return result;
}

// Mode-major table of the boundary-interior modes of order P >= 1 at m points.
void boundaryInteriorModes(int P, int m, const double* x, double* table) {
    // Interior mode i (1..P-1) is (1-x)(1+x)/4 times the Jacobi(1,1) polynomial of degree i-1; P =
    // 2 gives the single bubble (1-x^2)/4.
    if (P > 1) {
        legendreLib::jacobiPn(P - 2, 1, 1, m, x, table + m);
        for (int i = 1; i < P; ++i)
            for (int q = 0; q < m; ++q) table[i * m + q] *= (1.0 - x[q]) * 0.25 * (1.0 + x[q]);
    }
    for (int q = 0; q < m; ++q) {
        table[q] = (1.0 - x[q]) / 2.0;
        table[P * m + q] = (1.0 + x[q]) / 2.0;
    }
}

// Mode-major table of the derivatives of the boundary-interior modes.
void boundaryInteriorDerivatives(int P, int m, const double* x, double* table) {
    if (P > 1) {
        std::vector<double> p(static_cast<size_t>(P - 1) * m);
        std::vector<double> dp(static_cast<size_t>(P - 1) * m);
        legendreLib::jacobiPn(P - 2, 1, 1, m, x, p.data());
        legendreLib::jacobiDer(P - 2, 1, 1, m, x, dp.data());
        for (int i = 1; i < P; ++i)
            for (int q = 0; q < m; ++q) {
                const int k = (i - 1) * m + q;
                // Product rule on (1-x^2)/4 times p: the factor's derivative is -x/2.
                table[i * m + q] = (1.0 - x[q]) * (1.0 + x[q]) / 4.0 * dp[k] + (-x[q] / 2.0) * p[k];
            }
    }
    for (int q = 0; q < m; ++q) {
        table[q] = -0.5;
        table[P * m + q] = 0.5;
    }
}

}  // namespace

basis::basis(int order, int points, int basisType) { set(order, points, basisType); }

void basis::set(int order, int points, int basisType) {
    P = order;
    Q = points;
    type = (order == 0) ? 0 : basisType;
    // No order or a negative point count: nothing can be built.
    if (P < 0 || Q < 0) {
        *this = basis();
        P = order;
        Q = points;
        return;
    }
    z.assign(static_cast<size_t>(std::max(Q, 0)), 0.0);
    w.assign(z.size(), 0.0);
    legendreLib::gllQuadrature(Q, z.data(), w.data());
    V = getVandermonde(type, z);
    // Evaluated at the ends themselves (equal to the first and last rows of V),
    // so the end values stay right for any rule.
    leftValues = getVandermonde(type, {-1.0});
    rightValues = getVandermonde(type, {1.0});
    setMass();
    setWeakDerivative();
    setWeakDerivativeFlux();
    setFluxAndEdge();
    setIntegrator();
    setForwardTransform();
    setSplit();
    setMerge();
    setFilter();
}

std::vector<double> basis::getVandermonde(int basisType, const std::vector<double>& points) const {
    // Any type other than 0 or 1 ends the run with exit code 1 and no text.
    if (basisType != 0 && basisType != 1) printer::fatal("", 1);
    const int n = P + 1;
    const int m = static_cast<int>(points.size());
    if (n <= 0) return {};
    std::vector<double> table(static_cast<size_t>(n) * m);
    if (basisType == 0 || P == 0)
        legendreLib::jacobiPn(P, 0, 0, m, points.data(), table.data());
    else
        boundaryInteriorModes(P, m, points.data(), table.data());
    return transposed(table, n, m);
}

// Coefficients to the value at the left end, -1; bwdTransDown gives the right end, +1.
double basis::bwdTransUp(const double* u) const { return matrixOp::dot(P + 1, leftValues.data(), u); }

double basis::bwdTransDown(const double* u) const { return matrixOp::dot(P + 1, rightValues.data(), u); }

std::vector<double> basis::derivativeTable() const {
    const int n = P + 1;
    std::vector<double> table(static_cast<size_t>(std::max(n, 0)) * z.size());
    if (n <= 0) return table;
    if (type == 0)
        legendreLib::jacobiDer(P, 0, 0, Q, z.data(), table.data());
    else
        boundaryInteriorDerivatives(P, Q, z.data(), table.data());
    return table;
}

void basis::setMass() {
    const int n = P + 1;
    // W is V transposed with column q scaled by weight w[q], so W f integrates point values f
    // against each mode, and M = W V.
    W = transposed(V, Q, n);
    for (int i = 0; i < n; ++i)
        for (int q = 0; q < Q; ++q) W[i * Q + q] *= w[q];
    M.assign(static_cast<size_t>(n) * n, 0.0);
    invM.assign(M.size(), 0.0);
    if (type == 0) {
        // Legendre mass and inverse come in closed form from legendreLib; the other type uses the
        // quadrature product and a numeric inverse.
        legendreLib::massMatrix(P, M.data());
        legendreLib::inverseMassMatrix(P, invM.data());
    } else {
        M = times(W, V, n, Q, n);
        invM = M;
        matrixOp::invert(invM, n);
    }
}

void basis::setWeakDerivative() {
    const int n = P + 1;
    // D[i][j] is the quadrature of mode i times the derivative of mode j.
    D = times(W, transposed(derivativeTable(), n, Q), n, Q, n);
}

void basis::setWeakDerivativeFlux() {
    const int n = P + 1;
    std::vector<double> outer(static_cast<size_t>(n) * n);
    Dflux = D;
    // Dflux = D + l l^T - r r^T with l, r the end values; by integration by parts this equals
    // minus D transposed when the quadrature is exact.
    matrixOp::OP(n, n, leftValues.data(), leftValues.data(), outer.data());
    matrixOp::axpy(n * n, 1.0, outer.data(), Dflux.data());
    matrixOp::OP(n, n, rightValues.data(), rightValues.data(), outer.data());
    matrixOp::axpy(n * n, -1.0, outer.data(), Dflux.data());
}

void basis::setFluxAndEdge() {
    const int n = P + 1;
    edge = leftValues;
    edge.insert(edge.end(), rightValues.begin(), rightValues.end());
    flux = transposed(edge, 2, n);
    // edge is 2 x (P+1), left row then right; flux is its transpose with the left-end column
    // negated.
    for (int i = 0; i < n; ++i) flux[2 * i] = -flux[2 * i];
}

void basis::setIntegrator() {
    const int n = P + 1;
    integrator.assign(static_cast<size_t>(n) * n, 0.0);
    if (P < 1) return;
    // Least-squares antiderivative: the modes 1..P whose weak derivative matches
    // M f best; mode 0 (the free constant) stays zero.
    std::vector<double> DpT(static_cast<size_t>(P) * n);
    // DpT holds columns 1..P of D, transposed; the normal equations (DpT DpT^T) c = DpT M f give
    // the coefficients, copied into rows 1..P so row 0 stays zero.
    for (int i = 0; i < n; ++i)
        for (int j = 1; j < n; ++j) DpT[(j - 1) * n + i] = D[i * n + j];
    std::vector<double> G = times(DpT, transposed(DpT, P, n), P, n, P);
    matrixOp::invert(G, P);
    const std::vector<double> rows = times(G, times(DpT, M, P, n, n), P, P, n);
    std::copy(rows.begin(), rows.end(), integrator.begin() + n);
}

void basis::setForwardTransform() {
    // fwd = invM W maps point values to coefficients by L2 projection; Vt and fwdT keep the
    // transposed layouts.
    fwd = times(invM, W, P + 1, P + 1, Q);
    Vt.resize(V.size());
    matrixOp::transposeTo(V.data(), Vt.data(), Q, P + 1);
    fwdT.resize(fwd.size());
    matrixOp::transposeTo(fwd.data(), fwdT.data(), P + 1, Q);
}

void basis::setSplit() {
    const int n = P + 1;
    std::vector<double> left(z.size());
    std::vector<double> right(z.size());
    for (size_t q = 0; q < z.size(); ++q) {
        // Each half's points in parent coordinates: z = -1 maps to -1 and 0, z = 1 to 0 and 1.
        left[q] = (z[q] - 1.0) / 2.0;
        right[q] = (z[q] + 1.0) / 2.0;
    }
    // The parent is evaluated with this basis' own modes, so that splitting
    // and merging are inverse to each other for either basis type.
    split = times(fwd, getVandermonde(type, left), n, Q, n);
    const std::vector<double> lower = times(fwd, getVandermonde(type, right), n, Q, n);
    split.insert(split.end(), lower.begin(), lower.end());
}

void basis::setMerge() {
    const int n = P + 1;
    // An even rule puts no point at 0, so each point lies in exactly one half.
    const int Q2 = (Q % 2 == 0) ? Q + 2 : Q + 1;
    const int half = Q2 / 2;
    std::vector<double> z2(static_cast<size_t>(Q2));
    std::vector<double> w2(static_cast<size_t>(Q2));
    legendreLib::gllQuadrature(Q2, z2.data(), w2.data());
    std::vector<double> local(z2.size());
    // The first half of the points is taken as the left child and mapped to its local coordinate,
    // 2z+1 on the left and 2z-1 on the right.
    for (int q = 0; q < Q2; ++q) local[q] = (q < half) ? 2.0 * z2[q] + 1.0 : 2.0 * z2[q] - 1.0;
    const std::vector<double> child = getVandermonde(type, local);
    std::vector<double> B(static_cast<size_t>(Q2) * 2 * n, 0.0);
    for (int q = 0; q < Q2; ++q) {
        const int block = (q < half) ? 0 : n;
        // Each row of B holds the weighted modes of the child containing that point, zero in the
        // other block, so merge projects stacked child coefficients onto the parent.
        for (int j = 0; j < n; ++j) B[q * 2 * n + block + j] = w2[q] * child[q * n + j];
    }
    const std::vector<double> projected = times(transposed(getVandermonde(type, z2), Q2, n), B, n, Q2, 2 * n);
    merge = times(invM, projected, n, n, 2 * n);
}

void basis::setFilter() {
    const int n = P + 1;
    // Since P - cutoff is 1 whenever the loop runs, for P >= 2 only the top mode is scaled, by
    // exp(-36), and orders 0 and 1 keep all ones.
    const int cutoff = (P >= 2) ? P - 1 : 1;
    filter.assign(static_cast<size_t>(std::max(n, 0)), 1.0);
    for (int i = cutoff + 1; i <= P; ++i)
        filter[i] = std::exp(-36.0 * std::pow(static_cast<double>(i - cutoff) / (P - cutoff), 32));
}

}  // namespace kelva
