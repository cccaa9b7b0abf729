// All operators of one polynomial order on the reference element [-1, 1]: the
// Gauss-Lobatto-Legendre rule, the modes at its points, and the matrices that
// move a cable's fields between modal coefficients and nodal values, that
// differentiate, integrate and read end values, and that split an element into
// halves or merge two halves. Built once, read-only afterwards. Matrices are
// row-major vectors.
#pragma once

#include <vector>

namespace kelva {

class basis {
public:
    basis() = default;
    // Type 0: Legendre modes; type 1: boundary-interior modes. Order 0 is always
    // Legendre. Any other type ends the process with exit code 1.
    basis(int order, int points, int basisType);

    void set(int order, int points, int basisType);

    // The modes of the given type at arbitrary points, one row of P+1 values
    // per point. A type other than 0 and 1 ends the process silently (exit 1).
    std::vector<double> getVandermonde(int basisType, const std::vector<double>& points) const;

    // Value at xi = -1 and at xi = +1 of the modal coefficients u (P+1 values).
    double bwdTransUp(const double* u) const;
    double bwdTransDown(const double* u) const;

    int P = 0;     // order
    int Q = 0;     // number of quadrature points
    int type = 0;  // 0 Legendre, 1 boundary-interior
    std::vector<double> z;            // Q points, increasing
    std::vector<double> w;            // Q weights
    std::vector<double> V;            // Q x (P+1): V[q][i] = phi_i(z_q)
    std::vector<double> M;            // (P+1) x (P+1) mass matrix
    std::vector<double> invM;         // (P+1) x (P+1) inverse mass matrix
    std::vector<double> D;            // (P+1) x (P+1): int phi_i phi_j'
    std::vector<double> integrator;   // (P+1) x (P+1): coefficients of an antiderivative, mode 0 zero
    std::vector<double> Dflux;        // (P+1) x (P+1): -int phi_i' phi_j
    std::vector<double> flux;         // (P+1) x 2: -phi_i(-1), +phi_i(+1)
    std::vector<double> edge;         // 2 x (P+1): phi_i(-1), phi_i(+1)
    std::vector<double> W;            // (P+1) x Q: phi_i(z_q) w_q
    std::vector<double> fwd;          // (P+1) x Q: invM W, nodal values to modes
    std::vector<double> merge;        // (P+1) x 2(P+1): modes of two halves to the parent
    std::vector<double> split;        // 2(P+1) x (P+1): parent modes to the left, then right half
    std::vector<double> leftValues;   // P+1: phi_i(-1)
    std::vector<double> rightValues;  // P+1: phi_i(+1)
    std::vector<double> filter;       // P+1 modal damping factors
    // V and fwd transposed, for the products over many elements at once
    // (matrixOp::MVcolumns).
    std::vector<double> Vt;           // (P+1) x Q
    std::vector<double> fwdT;         // Q x (P+1)

private:
    // Mode derivatives at the points, mode-major: (P+1) rows of Q values.
    std::vector<double> derivativeTable() const;
    void setMass();
    void setWeakDerivative();
    void setWeakDerivativeFlux();
    void setFluxAndEdge();
    void setIntegrator();
    void setForwardTransform();
    void setSplit();
    void setMerge();
    void setFilter();
};

}  // namespace kelva
