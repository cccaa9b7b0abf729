// Dense kernels on plain arrays of double: the vector updates, matrix products
// and pointwise field operations used to assemble the basis operators and to
// transform cable fields, plus the Gauss-Jordan inverse. Matrices are row-major
// (entry (i, j) of an m x n matrix at i*n + j); vector fields of n points are
// component-major (component d of point i at d*n + i). Apart from invert, no
// kernel allocates or checks its arguments: they run per element and time step.
#pragma once

#include <string>
#include <vector>

namespace kelva::matrixOp {

double dot(const int& n, const double* a, const double* b);
void axpy(const int& n, const double& alpha, const double* x, double* y);
void axpyz(const int& n, const double& alpha, const double* x, const double* y, double* z);
void axy(const int& n, const double& alpha, const double* x, double* y);
void scale(const int& n, const double& alpha, double* x);
void addConstant(const int& n, const double& alpha, double* x);

// y = A x with A m x n.
void MV(const int& m, const int& n, const double* A, const double* x, double* y);
// y = alpha (A x).
void MV(const int& m, const int& n, const double& alpha, const double* A, const double* x, double* y);
// y = y + alpha (A x).
void MVadd(const int& m, const int& n, const double& alpha, const double* A, const double* x, double* y);
// Y = A X for `columns` columns at once, A m x n given as its transpose At
// (n rows of m), X `columns` columns of n values one after another, Y as many
// columns of m. Every entry is summed from zero over the n terms in ascending
// order, as MV sums it, so each column is MV's bit for bit; the work runs
// across the m entries of a column instead of along each dot product.
void MVcolumns(const int& m, const int& n, const int& columns, const double* At, const double* X, double* Y);
// y = A^T x where A has n rows of length m; y has m entries, x has n.
void MTV(const int& m, const int& n, const double* A, const double* x, double* y);
// C = A B^T with A m x n, B p x n and C m x p. C is overwritten.
void MM(const int& m, const int& n, const int& p, const double* A, const double* B, double* C);
// Outer product C[i][j] = a[i] b[j], C m x n.
void OP(const int& m, const int& n, const double* a, const double* b, double* C);
// B = A^T with A m x n; A and B must not overlap.
void transposeTo(const double* A, double* B, const int& m, const int& n);

// out[i] = sum over components of a[d*n+i] b[d*n+i]; a dim other than 1, 2 or 3
// takes the first component only.
void scalarProd(const int& dim, const int& n, const double* a, const double* b, double* out);
// out[d*n+i] = v[d*n+i] * s[i] and v[d*n+i] / s[i] for each component d < dim.
void componentMultiply(const int& dim, const int& n, const double* v, const double* s, double* out);
void componentDivide(const int& dim, const int& n, const double* v, const double* s, double* out);

// Cross products of three-component vectors whose components lie stride apart.
void crossProduct(const double* a, const double* b, double* c, const int& stride);
void crossProductAdd(const double* a, const double* b, double* c, const int& stride);
// The same for n points, component d of point i at i + d*stride.
void crossProductAll(const int& n, const double* a, const double* b, double* c, const int& stride);
void crossProductAllAdd(const int& n, const double* a, const double* b, double* c, const int& stride);

// Pointwise magnitude of a vector field of n points in 1, 2 or 3 components.
using normFunction = void (*)(const int& n, const double* v, double* out);
void l2Norm1D(const int& n, const double* v, double* out);
void l2Norm2D(const int& n, const double* v, double* out);
void l2Norm3D(const int& n, const double* v, double* out);
// The magnitude kernel of the current dimension count, chosen by the global
// physical settings so callers need not test the dimension themselves.
extern normFunction l2Norm;

// Drops the entries of a (x, y, z) list that the model's dimension does not
// carry: dim 2 keeps (x, z), dim 1 keeps (x); dim 3, any other value, or a
// list shorter than three entries is left unchanged.
template <class T>
void projectToDim(const int& dim, std::vector<T>& list) {
    if (list.size() < 3) return;
    if (dim == 2) {
        list.erase(list.begin() + 1);
    } else if (dim == 1) {
        list.erase(list.begin() + 2);
        list.erase(list.begin() + 1);
    }
}

// Replaces the n x n matrix held in A by its inverse (Gauss-Jordan with partial
// pivoting). Ends the process on a singular matrix or when A holds fewer than
// n*n values.
void invert(std::vector<double>& A, int n);

}  // namespace kelva::matrixOp
