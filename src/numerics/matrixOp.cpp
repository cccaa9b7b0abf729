/*
 * Implements the dense kernels as plain loops over raw arrays. Most products reduce to dot, so
 * they share its zero-start, ascending summation. MVcolumns reaches the same sums through two-lane
 * accumulators over a transposed operand. invert builds two mMatrix views, one on a copy of the
 * matrix and one on the caller's vector reset to the identity. It then runs forward elimination
 * and back substitution, which turn that identity into the inverse. l2Norm points to one of the
 * three magnitude kernels and starts at the three-component one.
 */
#include "numerics/matrixOp.h"

#include <cmath>
#include <iostream>

#include "input/printer.h"
#include "numerics/mMatrix.h"

namespace kelva::matrixOp {

// Starts at the three-component kernel; each call goes to whichever kernel the pointer holds at
// that moment.
normFunction l2Norm = l2Norm3D;

// Summed from zero in ascending index order; MV, MVadd and MM all reduce to this, so they share
// that rounding.
double dot(const int& n, const double* a, const double* b) {
    double sum = 0.0;
    for (int i = 0; i < n; ++i) sum += a[i] * b[i];
    return sum;
}

void axpy(const int& n, const double& alpha, const double* x, double* y) {
    for (int i = 0; i < n; ++i) y[i] = alpha * x[i] + y[i];
}

void axpyz(const int& n, const double& alpha, const double* x, const double* y, double* z) {
    for (int i = 0; i < n; ++i) z[i] = alpha * x[i] + y[i];
}

void axy(const int& n, const double& alpha, const double* x, double* y) {
    for (int i = 0; i < n; ++i) y[i] = alpha * x[i];
}

void scale(const int& n, const double& alpha, double* x) {
    for (int i = 0; i < n; ++i) x[i] = alpha * x[i];
}

void addConstant(const int& n, const double& alpha, double* x) {
    for (int i = 0; i < n; ++i) x[i] = x[i] + alpha;
}

void MV(const int& m, const int& n, const double* A, const double* x, double* y) {
    for (int i = 0; i < m; ++i) y[i] = dot(n, A + static_cast<long>(i) * n, x);
}

// alpha multiplies each finished dot product, not the entries of A.
void MV(const int& m, const int& n, const double& alpha, const double* A, const double* x, double* y) {
    for (int i = 0; i < m; ++i) y[i] = alpha * dot(n, A + static_cast<long>(i) * n, x);
}

void MVadd(const int& m, const int& n, const double& alpha, const double* A, const double* x, double* y) {
    for (int i = 0; i < m; ++i) y[i] += alpha * dot(n, A + static_cast<long>(i) * n, x);
}

namespace {

// Two doubles in one SSE2 register (any x86-64); the vector extension adds
// and multiplies lane by lane with the rounding of the scalar operations.
using lanePair = double __attribute__((vector_size(16)));

// Copying through memcpy lets p sit at any alignment.
lanePair loadPair(const double* p) {
    lanePair v;
    __builtin_memcpy(&v, p, sizeof v);
    return v;
}

void storePair(double* p, lanePair v) { __builtin_memcpy(p, &v, sizeof v); }

// One column: y = A x, two entries of y at a time.
void columnProduct(int m, int n, const double* At, const double* x, double* y) {
    // At holds n rows of m values, so A(i, k) is At[k*m + i] and consecutive i are adjacent in
    // memory. Blocks of four entries use two pair accumulators, then one pair is done, then single
    // entries: for m = 7 that is rows 0-3, then 4-5, then 6. Each lane still adds its n terms in
    // ascending k, starting from zero.
    int i = 0;
    for (; i + 4 <= m; i += 4) {
        lanePair low = {0.0, 0.0};
        lanePair high = {0.0, 0.0};
        for (int k = 0; k < n; ++k) {
            const lanePair xk = {x[k], x[k]};
            const double* a = At + static_cast<long>(k) * m + i;
            low += loadPair(a) * xk;
            high += loadPair(a + 2) * xk;
        }
        storePair(y + i, low);
        storePair(y + i + 2, high);
    }
    for (; i + 2 <= m; i += 2) {
        lanePair sum = {0.0, 0.0};
        for (int k = 0; k < n; ++k) sum += loadPair(At + static_cast<long>(k) * m + i) * lanePair{x[k], x[k]};
        storePair(y + i, sum);
    }
    for (; i < m; ++i) {
        double sum = 0.0;
        for (int k = 0; k < n; ++k) sum += At[static_cast<long>(k) * m + i] * x[k];
        y[i] = sum;
    }
}

}  // namespace

// Column j of X starts at j*n and column j of Y at j*m.
void MVcolumns(const int& m, const int& n, const int& columns, const double* At, const double* X, double* Y) {
    for (int j = 0; j < columns; ++j) columnProduct(m, n, At, X + static_cast<long>(j) * n, Y + static_cast<long>(j) * m);
}

// y is cleared first and then built up row by row of A, so each entry is still summed in ascending
// i.
void MTV(const int& m, const int& n, const double* A, const double* x, double* y) {
    for (int j = 0; j < m; ++j) y[j] = 0.0;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < m; ++j) y[j] += A[static_cast<long>(i) * m + j] * x[i];
}

// Row j of B is dotted with row i of A, which is why B is given as p x n and the result is A B^T.
void MM(const int& m, const int& n, const int& p, const double* A, const double* B, double* C) {
    // C is assigned, not scaled by zero, so storage that was never set (or holds
    // non-finite values) cannot leak into the product.
    for (int i = 0; i < m; ++i)
        for (int j = 0; j < p; ++j)
            C[static_cast<long>(i) * p + j] = dot(n, A + static_cast<long>(i) * n, B + static_cast<long>(j) * n);
}

void OP(const int& m, const int& n, const double* a, const double* b, double* C) {
    for (int i = 0; i < m; ++i)
        for (int j = 0; j < n; ++j) C[static_cast<long>(i) * n + j] = a[i] * b[j];
}

void transposeTo(const double* A, double* B, const int& m, const int& n) {
    for (int i = 0; i < m; ++i)
        for (int j = 0; j < n; ++j) B[static_cast<long>(j) * m + i] = A[static_cast<long>(i) * n + j];
}

// For dim = 3 and n = 2: out[0] = a0 b0 + a2 b2 + a4 b4, since the components of point 0 sit n
// apart.
void scalarProd(const int& dim, const int& n, const double* a, const double* b, double* out) {
    const int components = (dim == 2 || dim == 3) ? dim : 1;
    for (int i = 0; i < n; ++i) {
        double sum = a[i] * b[i];
        for (int d = 1; d < components; ++d) sum += a[d * n + i] * b[d * n + i];
        out[i] = sum;
    }
}

void componentMultiply(const int& dim, const int& n, const double* v, const double* s, double* out) {
    for (int d = 0; d < dim; ++d)
        for (int i = 0; i < n; ++i) out[d * n + i] = v[d * n + i] * s[i];
}

void componentDivide(const int& dim, const int& n, const double* v, const double* s, double* out) {
    for (int d = 0; d < dim; ++d)
        for (int i = 0; i < n; ++i) out[d * n + i] = v[d * n + i] / s[i];
}

// Components sit at offsets 0, stride and 2*stride; with stride n this matches component-major
// fields of n points.
void crossProduct(const double* a, const double* b, double* c, const int& stride) {
    const int s1 = stride;
    const int s2 = 2 * stride;
    c[0] = a[s1] * b[s2] - a[s2] * b[s1];
    c[s1] = a[s2] * b[0] - a[0] * b[s2];
    c[s2] = a[0] * b[s1] - a[s1] * b[0];
}

void crossProductAdd(const double* a, const double* b, double* c, const int& stride) {
    const int s1 = stride;
    const int s2 = 2 * stride;
    c[0] += a[s1] * b[s2] - a[s2] * b[s1];
    c[s1] += a[s2] * b[0] - a[0] * b[s2];
    c[s2] += a[0] * b[s1] - a[s1] * b[0];
}

void crossProductAll(const int& n, const double* a, const double* b, double* c, const int& stride) {
    for (int i = 0; i < n; ++i) crossProduct(a + i, b + i, c + i, stride);
}

void crossProductAllAdd(const int& n, const double* a, const double* b, double* c, const int& stride) {
    for (int i = 0; i < n; ++i) crossProductAdd(a + i, b + i, c + i, stride);
}

void l2Norm1D(const int& n, const double* v, double* out) {
    for (int i = 0; i < n; ++i) out[i] = std::abs(v[i]);
}

void l2Norm2D(const int& n, const double* v, double* out) {
    for (int i = 0; i < n; ++i) out[i] = std::sqrt(v[i] * v[i] + v[n + i] * v[n + i]);
}

// The parentheses fix the order of the additions: x² + y² first, then z².
void l2Norm3D(const int& n, const double* v, double* out) {
    for (int i = 0; i < n; ++i)
        out[i] = std::sqrt(v[2 * n + i] * v[2 * n + i] + (v[i] * v[i] + v[n + i] * v[n + i]));
}

namespace {

[[noreturn]] void reportSingular() {
    printer::fatalMessage("Matrix is singular! Cannot reduce. Exiting.");
}

// Forward elimination to upper-triangular form with partial pivoting; the
// multipliers are kept below the diagonal of W, every row operation is
// repeated on the right-hand side R.
void redUpTri(mMatrix& W, mMatrix& R, int n) {
    // W swaps rows only from column k on, because entries left of k in those rows are not read
    // again. R swaps across all columns, since its identity columns are filled everywhere. Rows
    // with a zero in column k skip the update. Otherwise W is updated from k+1 on, and column k
    // keeps the multiplier f.
    for (int k = 0; k < n; ++k) {
        double max = 0.0;
        const int b = W.pivotI(k, max);
        // No usable pivot in column k ends the process through reportSingular.
        if (b < 0) reportSingular();
        if (b != k) {
            W.swap_row(k, b, k);
            R.swap_row(k, b, 0);
        }
        for (int i = k + 1; i < n; ++i) {
            if (*W(i, k) == 0.0) continue;
            const double f = *W(i, k) / *W(k, k);
            *W(i, k) = f;
            W.subtractScaledRow(i, k, f, k + 1);
            R.subtractScaledRow(i, k, f, 0);
        }
    }
}

// Back substitution on the upper triangle of W, leaving the solution in R.
void upTriangleToIdentity(mMatrix& W, mMatrix& R, int n) {
    // Rows are processed from the bottom. By the time row i is reached, every later row's
    // contribution has been removed from R's row i, so dividing by W(i,i) makes it row i of the
    // solution. Then W(j,i) times that row is subtracted from each earlier row j. Only the
    // diagonal and upper triangle of W are read.
    for (int i = n - 1; i >= 0; --i) {
        const double inverse = 1.0 / *W(i, i);
        for (int j = 0; j < n; ++j) *R(i, j) *= inverse;
        for (int j = 0; j < i; ++j) R.subtractScaledRow(j, i, *W(j, i), 0);
    }
}

}  // namespace

// [[0, 2], [1, 0]] traced: the pivot swaps the rows, giving W = [[1, 0], [0, 2]] and R = [[0, 1],
// [1, 0]]. No elimination is needed, and back substitution halves row 1 to [0.5, 0], leaving A =
// [[0, 1], [0.5, 0]].
void invert(std::vector<double>& A, int n) {
    std::vector<double> work(A);
    // The size check comes before A is overwritten, so a short vector is
    // reported instead of being written past its end.
    mMatrix W(n, n, work);
    // A is cleared and set to the identity only after work holds its copy; the R view on A then
    // receives every row operation.
    for (double& value : A) value = 0.0;
    for (int i = 0; i < n; ++i) A[static_cast<long>(i) * n + i] = 1.0;
    mMatrix R(n, n, A);
    redUpTri(W, R, n);
    upTriangleToIdentity(W, R, n);
}

}  // namespace kelva::matrixOp
