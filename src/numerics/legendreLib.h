// Jacobi polynomials, their derivatives and roots, and the Gauss-Lobatto-
// Legendre rule on [-1, 1]: the raw material every modal basis is built from.
// Free functions without state; output arrays belong to the caller and must be
// large enough. Table forms are degree-major: row k (k = 0..n) holds the
// degree-k values at all m points.
#pragma once

namespace kelva::legendreLib {

// out = P_n^(alpha,beta)(x), unnormalised (P_n^(0,0)(1) = 1).
void jacobiPn(const int& n, const int& alpha, const int& beta, const double& x, double& out);
// out = table of P_0..P_n at the m points x, (n+1) x m.
void jacobiPn(const int& n, const int& alpha, const int& beta, const int& m, const double* x, double* out);
// out = d/dx P_n^(alpha,beta)(x).
void jacobiDer(const int& n, const int& alpha, const int& beta, const double& x, double& out);
// out = table of the derivatives of P_0..P_n at the m points x, (n+1) x m.
void jacobiDer(const int& n, const int& alpha, const int& beta, const int& m, const double* x, double* out);

// z[0..n-1] = the roots of P_n^(alpha,beta) in increasing order (Newton with
// deflation); alpha and beta are truncated to int. A root that does not
// converge is kept as found and reported with a warning line.
void jacobiRoots(int n, double alpha, double beta, double* z);

// Q-point Gauss-Lobatto-Legendre points z (increasing, z[0] = -1,
// z[Q-1] = +1) and weights w; exact for polynomials of degree 2Q-3. A single
// point cannot hold both ends, so Q = 1 gives the midpoint rule z = 0, w = 2.
void gllQuadrature(const int& Q, double* z, double* w);

// Diagonal of the Legendre mass matrix, 2/(2i+1), and of its inverse, written
// into a zeroed (P+1) x (P+1) row-major matrix; other entries are untouched.
void massMatrix(const int& P, double* M);
void inverseMassMatrix(const int& P, double* M);

}  // namespace kelva::legendreLib
