/*
 * Evaluates Jacobi polynomials with the three-term recurrence, starting from degree 0 (the
 * constant 1) and degree 1 (firstDegree). Derivatives come from the identity d/dx P_n^(a,b) =
 * (n+a+b+1)/2 P_{n-1}^(a+1,b+1). jacobiRoots runs Newton steps on those two evaluations.
 * gllQuadrature takes the roots of P^(1,1)_{Q-2} as its interior points and weights every point
 * with the Legendre value P_{Q-1}. The table forms build each degree-major row from the two rows
 * above it.
 */
#include "numerics/legendreLib.h"

#include <cmath>
#include <iostream>
#include <numbers>

namespace kelva::legendreLib {

namespace {

// Newton steps stop once the update is below the double machine epsilon.
constexpr double rootTolerance = 2.220446049250313e-16;
constexpr int maxNewtonIterations = 999;

// Coefficients of the three-term recurrence for degree k:
// a1 P_k = (a2 + a3 x) P_{k-1} - a4 P_{k-2}.
struct recurrence {
    double a1, a2, a3, a4;
};

// For alpha = beta = 0 and k = 2: s = 4, a1 = 16, a2 = 0, a3 = 24 and a4 = 8, so P_2 = (24x·x -
// 8)/16 = (3x² - 1)/2, the Legendre polynomial.
recurrence coefficients(int k, int alpha, int beta) {
    const double a = alpha;
    const double b = beta;
    const double s = 2.0 * k + a + b;
    return {2.0 * k * (k + a + b) * (s - 2.0), (s - 1.0) * (a * a - b * b), (s - 2.0) * (s - 1.0) * s,
            2.0 * (k + a - 1.0) * (k + b - 1.0) * s};
}

double firstDegree(int alpha, int beta, double x) {
    return ((alpha - beta) + (alpha + beta + 2) * x) / 2.0;
}

}  // namespace

// Any n below one, negative values included, yields the constant 1; otherwise only the last two
// degrees are kept while the recurrence climbs to n.
void jacobiPn(const int& n, const int& alpha, const int& beta, const double& x, double& out) {
    if (n <= 0) {
        out = 1.0;
        return;
    }
    double previous = 1.0;
    double current = firstDegree(alpha, beta, x);
    for (int k = 2; k <= n; ++k) {
        const recurrence c = coefficients(k, alpha, beta);
        const double next = ((c.a2 + c.a3 * x) * current - c.a4 * previous) / c.a1;
        previous = current;
        current = next;
    }
    out = current;
}

// Row 1 is written only when n ≥ 1, so for n ≤ 0 only the m ones of row 0 are touched and out may
// be that short.
void jacobiPn(const int& n, const int& alpha, const int& beta, const int& m, const double* x, double* out) {
    for (int i = 0; i < m; ++i) out[i] = 1.0;
    if (n <= 0) return;
    for (int i = 0; i < m; ++i) out[m + i] = firstDegree(alpha, beta, x[i]);
    for (int k = 2; k <= n; ++k) {
        const recurrence c = coefficients(k, alpha, beta);
        const double* p1 = out + static_cast<long>(k - 1) * m;
        const double* p2 = out + static_cast<long>(k - 2) * m;
        double* pk = out + static_cast<long>(k) * m;
        for (int i = 0; i < m; ++i) pk[i] = ((c.a2 + c.a3 * x[i]) * p1[i] - c.a4 * p2[i]) / c.a1;
    }
}

void jacobiDer(const int& n, const int& alpha, const int& beta, const double& x, double& out) {
    if (n <= 0) {
        out = 0.0;
        return;
    }
    double p = 0.0;
    jacobiPn(n - 1, alpha + 1, beta + 1, x, p);
    out = (n + alpha + beta + 1) / 2.0 * p;
}

// Row 0 stays zero because P_0 is constant. Rows 1..n receive the table of
// P_{k-1}^(alpha+1,beta+1), written one row down, and each row k is then scaled by
// (k+alpha+beta+1)/2.
void jacobiDer(const int& n, const int& alpha, const int& beta, const int& m, const double* x, double* out) {
    for (int i = 0; i < m; ++i) out[i] = 0.0;
    if (n < 1) return;
    jacobiPn(n - 1, alpha + 1, beta + 1, m, x, out + m);
    for (int k = 1; k <= n; ++k) {
        const double factor = (k + alpha + beta + 1) / 2.0;
        double* row = out + static_cast<long>(k) * m;
        for (int i = 0; i < m; ++i) row[i] *= factor;
    }
}

void jacobiRoots(int n, double alpha, double beta, double* z) {
    const int a = static_cast<int>(alpha);
    const int b = static_cast<int>(beta);
    for (int k = 0; k < n; ++k) {
        // The initial guesses -cos((2k+1)π/2n) increase with k; from the second root on, the guess
        // is moved halfway toward the previous root.
        const double chebyshev = -std::cos((2.0 * k + 1.0) * std::numbers::pi / (2.0 * n));
        double r = (k == 0) ? chebyshev : (z[k - 1] + chebyshev) / 2.0;
        double delta = 0.0;
        bool converged = false;
        for (int iteration = 0; iteration < maxNewtonIterations && !converged; ++iteration) {
            double p = 0.0;
            double d = 0.0;
            jacobiPn(n, a, b, r, p);
            jacobiDer(n, a, b, r, d);
            // Deflation: the roots already found are divided out of the polynomial.
            double s = 0.0;
            for (int i = 0; i < k; ++i) s += 1.0 / (r - z[i]);
            // Newton step on p divided by the product of (r - z_i): the logarithmic derivative of
            // that quotient is d/p - s, which gives this update.
            delta = -p / (d - s * p);
            r += delta;
            converged = std::abs(delta) < rootTolerance;
        }
        if (!converged)
            std::cout << "Warning!! : The polynomial zeros algorithm for quad point " << k << ", order " << n
                      << ", did not converge. Remaining delta xi is: " << delta << std::endl;
        z[k] = r;
    }
}

// Q = 3 traced: the interior root of P_1^(1,1) = 2x is 0. With P_2(0) = -1/2 the middle weight is
// 2/(6·1/4) = 4/3, and the ends, where P_2 = 1, get 2/6 = 1/3, so the weights sum to 2. For Q = 2,
// jacobiRoots gets n = 0 and writes nothing, leaving the two ends with weight 1 each. Q < 1 writes
// nothing at all.
void gllQuadrature(const int& Q, double* z, double* w) {
    if (Q < 1) return;
    if (Q == 1) {
        z[0] = 0.0;
        w[0] = 2.0;
        return;
    }
    z[0] = -1.0;
    jacobiRoots(Q - 2, 1.0, 1.0, z + 1);
    z[Q - 1] = 1.0;
    for (int i = 0; i < Q; ++i) {
        double p = 0.0;
        jacobiPn(Q - 1, 0, 0, z[i], p);
        w[i] = 2.0 / (Q * (Q - 1.0) * (p * p));
    }
}

// Diagonal entry i of a (P+1)-wide row-major matrix sits at i(P+2); for P = 2 that is indices 0, 4
// and 8, which receive 2, 2/3 and 2/5.
void massMatrix(const int& P, double* M) {
    for (int i = 0; i <= P; ++i) M[static_cast<long>(i) * (P + 2)] = 2.0 / (2.0 * i + 1.0);
}

// Writes (2i+1)/2, the reciprocals of massMatrix's entries, at the same diagonal positions.
void inverseMassMatrix(const int& P, double* M) {
    for (int i = 0; i <= P; ++i) M[static_cast<long>(i) * (P + 2)] = 1.0 / (2.0 / (2.0 * i + 1.0));
}

}  // namespace kelva::legendreLib
