// The modal bases of both types, checked by properties over every order a
// case can hold (0 to 12) with 1 to 3 quadrature points added. Polynomial
// coefficients for the checks come from interpolation at Chebyshev points, a
// route that shares nothing with the operators under test but the modes.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <numbers>
#include <random>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "numerics/basis.h"
#include "numerics/legendreLib.h"
#include "numerics/matrixOp.h"
#include "support/testSupport.h"

namespace kelva {
namespace {

using Vec = std::vector<double>;
using Poly = std::function<double(double)>;

struct basisCase {
    int P;
    int added;
    int type;
};

std::string describe(const basisCase& c) {
    std::ostringstream s;
    s << "P " << c.P << ", Q " << c.P + c.added << ", type " << c.type;
    return s.str();
}

std::vector<basisCase> allCases() {
    std::vector<basisCase> cases;
    for (int type : {0, 1})
        for (int added = 1; added <= 3; ++added)
            for (int P = 0; P <= 12; ++P) cases.push_back({P, added, type});
    return cases;
}

const basis& basisOf(const basisCase& c) {
    static std::map<std::tuple<int, int, int>, basis> built;
    const auto key = std::make_tuple(c.P, c.added, c.type);
    auto it = built.find(key);
    if (it == built.end()) it = built.emplace(key, basis(c.P, c.P + c.added, c.type)).first;
    return it->second;
}

// A B with A rows x inner and B inner x cols, by plain loops.
Vec mul(const Vec& A, const Vec& B, int rows, int inner, int cols) {
    Vec C(rows * cols, 0.0);
    for (int i = 0; i < rows; ++i)
        for (int k = 0; k < inner; ++k)
            for (int j = 0; j < cols; ++j) C[i * cols + j] += A[i * inner + k] * B[k * cols + j];
    return C;
}

double maxAbs(const Vec& v) {
    double m = 0.0;
    for (double x : v) m = std::max(m, std::abs(x));
    return m;
}

double maxDiff(const Vec& a, const Vec& b) {
    double m = 0.0;
    for (size_t i = 0; i < a.size(); ++i) m = std::max(m, std::abs(a[i] - b[i]));
    return m;
}

Vec identity(int n) {
    Vec I(n * n, 0.0);
    for (int i = 0; i < n; ++i) I[i * n + i] = 1.0;
    return I;
}

// Modal coefficients of a polynomial of degree <= P, by interpolation at P+1
// Chebyshev points.
Vec coefficientsOf(const basis& b, const Poly& f) {
    const int n = b.P + 1;
    Vec x(n);
    Vec values(n);
    for (int i = 0; i < n; ++i) {
        x[i] = std::cos(std::numbers::pi * (i + 0.5) / n);
        values[i] = f(x[i]);
    }
    Vec inverse = b.getVandermonde(b.type, x);
    matrixOp::invert(inverse, n);
    return mul(inverse, values, n, n, 1);
}

Poly monomial(int k, double factor = 1.0) {
    return [k, factor](double x) { return factor * std::pow(x, k); };
}

TEST(basisOperators, everyMatrixHasItsSizeAndOnlyFiniteValues) {
    for (const basisCase& c : allCases()) {
        const basis& b = basisOf(c);
        const size_t n = c.P + 1;
        const size_t Q = c.P + c.added;
        ASSERT_EQ(b.P, c.P);
        ASSERT_EQ(b.Q, static_cast<int>(Q));
        const std::vector<std::pair<const Vec*, size_t>> sizes = {
            {&b.z, Q},          {&b.w, Q},          {&b.V, Q * n},     {&b.M, n * n},         {&b.invM, n * n},
            {&b.D, n * n},      {&b.integrator, n * n}, {&b.Dflux, n * n}, {&b.flux, 2 * n},  {&b.edge, 2 * n},
            {&b.W, n * Q},      {&b.fwd, n * Q},    {&b.merge, 2 * n * n}, {&b.split, 2 * n * n},
            {&b.leftValues, n}, {&b.rightValues, n}, {&b.filter, n}};
        for (size_t m = 0; m < sizes.size(); ++m) {
            ASSERT_EQ(sizes[m].first->size(), sizes[m].second) << describe(c) << ", matrix " << m;
            for (double x : *sizes[m].first) ASSERT_TRUE(std::isfinite(x)) << describe(c) << ", matrix " << m;
        }
    }
}

TEST(basisOperators, pointsAndWeightsAreTheGllRule) {
    for (const basisCase& c : allCases()) {
        const basis& b = basisOf(c);
        Vec z(b.Q);
        Vec w(b.Q);
        legendreLib::gllQuadrature(b.Q, z.data(), w.data());
        EXPECT_EQ(b.z, z) << describe(c);
        EXPECT_EQ(b.w, w) << describe(c);
    }
}

TEST(basisOperators, legendreMassMatrixAndEndValuesAreExact) {
    for (const basisCase& c : allCases()) {
        if (c.type != 0) continue;
        const basis& b = basisOf(c);
        const int n = c.P + 1;
        for (int i = 0; i < n; ++i) {
            for (int j = 0; j < n; ++j) {
                EXPECT_EQ(b.M[i * n + j], i == j ? 2.0 / (2 * i + 1) : 0.0) << describe(c);
                EXPECT_EQ(b.invM[i * n + j], i == j ? (2 * i + 1) / 2.0 : 0.0) << describe(c);
            }
            EXPECT_EQ(b.leftValues[i], i % 2 == 0 ? 1.0 : -1.0) << describe(c);
            EXPECT_EQ(b.rightValues[i], 1.0) << describe(c);
        }
    }
}

TEST(basisOperators, massMatrixTimesItsInverseIsTheIdentity) {
    for (const basisCase& c : allCases()) {
        const basis& b = basisOf(c);
        const int n = c.P + 1;
        EXPECT_LT(maxDiff(mul(b.M, b.invM, n, n, n), identity(n)), 1e-12) << describe(c);
    }
}

TEST(basisOperators, boundaryInteriorMassByQuadratureIsExactWhereTheRuleIs) {
    for (const basisCase& c : allCases()) {
        if (c.type != 1 || c.P == 0) continue;
        const basis& b = basisOf(c);
        const int n = c.P + 1;
        // Reference integrals with a 20-point rule, exact to degree 37 >= 2P.
        const int R = 20;
        Vec z(R);
        Vec w(R);
        legendreLib::gllQuadrature(R, z.data(), w.data());
        const Vec V = b.getVandermonde(1, z);
        Vec exact(n * n, 0.0);
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j)
                for (int q = 0; q < R; ++q) exact[i * n + j] += w[q] * V[q * n + i] * V[q * n + j];
        const double difference = maxDiff(b.M, exact);
        if (c.added >= 2) {
            EXPECT_LT(difference, 1e-13 * maxAbs(exact)) << describe(c);
        } else {
            // Q = P + 1 integrates only to degree 2P - 1, below the degree 2P of
            // the products of modes: the quadrature mass matrix must differ.
            EXPECT_GT(difference, 1e-6) << describe(c);
        }
    }
}

TEST(basisOperators, forwardTransformInvertsTheVandermonde) {
    for (const basisCase& c : allCases()) {
        const basis& b = basisOf(c);
        const int n = c.P + 1;
        const Vec product = mul(b.fwd, b.V, n, b.Q, n);
        // fwd V = M^-1 (W V), and W V is the mass matrix by quadrature: for type 1
        // that is M itself for every Q. For type 0 it is the exact M only where
        // the rule integrates degree 2P, from Q = P + 2 on; with Q = P + 1 only
        // the modes below P (products of degree up to 2P - 1) come back exactly.
        const int exactColumns = (c.type == 0 && c.added < 2 && c.P > 0) ? c.P : n;
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < exactColumns; ++j)
                EXPECT_NEAR(product[i * n + j], i == j ? 1.0 : 0.0, 1e-12) << describe(c) << ", column " << j;
        if (exactColumns < n && c.P > 0) {
            EXPECT_GT(std::abs(product[c.P * n + c.P] - 1.0), 1e-6) << describe(c);
        }
    }
}

TEST(basisOperators, weakDerivativeOfAPolynomialIsTheMassTimesItsDerivative) {
    // D g = M g' holds for every Q >= P + 1: the products phi_i g' and phi_i f
    // have degree at most 2P - 1.
    for (const basisCase& c : allCases()) {
        const basis& b = basisOf(c);
        const int n = c.P + 1;
        for (int k = 0; k <= c.P; ++k) {
            const Vec g = coefficientsOf(b, monomial(k));
            const Vec f = coefficientsOf(b, k == 0 ? monomial(0, 0.0) : monomial(k - 1, k));
            const Vec Dg = mul(b.D, g, n, n, 1);
            const Vec Mf = mul(b.M, f, n, n, 1);
            EXPECT_LT(maxDiff(Dg, Mf), 1e-12 * (1 + maxAbs(Mf))) << describe(c) << ", x^" << k;
        }
    }
}

TEST(basisOperators, weakDerivativeFluxIsMinusTheTransposeOfD) {
    for (const basisCase& c : allCases()) {
        const basis& b = basisOf(c);
        const int n = c.P + 1;
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j)
                EXPECT_NEAR(b.Dflux[i * n + j], -b.D[j * n + i], 1e-13 * (1 + maxAbs(b.D))) << describe(c);
    }
}

TEST(basisOperators, integratorGivesAnAntiderivativeWithoutModeZero) {
    for (const basisCase& c : allCases()) {
        if (c.P == 0) {
            EXPECT_EQ(basisOf(c).integrator, Vec{0.0});
            continue;
        }
        const basis& b = basisOf(c);
        const int n = c.P + 1;
        const Vec one = coefficientsOf(b, monomial(0));
        for (int k = 0; k < c.P; ++k) {
            const Vec f = coefficientsOf(b, monomial(k));
            Vec expected = coefficientsOf(b, monomial(k + 1, 1.0 / (k + 1)));
            // Adding a constant keeps the derivative; choose it so that mode 0 is zero.
            const double shift = expected[0] / one[0];
            for (int i = 0; i < n; ++i) expected[i] -= shift * one[i];
            const Vec g = mul(b.integrator, f, n, n, 1);
            EXPECT_EQ(g[0], 0.0) << describe(c);
            EXPECT_LT(maxDiff(g, expected), 1e-12 * (1 + maxAbs(expected))) << describe(c) << ", x^" << k;
        }
    }
}

// Value at x of the polynomial with the given modal coefficients.
double evaluate(const basis& b, const Vec& coefficients, double x) {
    const Vec row = b.getVandermonde(b.type, {x});
    return matrixOp::dot(b.P + 1, row.data(), coefficients.data());
}

TEST(basisOperators, splitThenMergeReproducesPolynomialsOfDegreeP) {
    std::mt19937 generator(11);
    std::uniform_real_distribution<double> uniform(-1.0, 1.0);
    for (const basisCase& c : allCases()) {
        // The halves are found with the element's own forward transform, which
        // recovers a degree-P polynomial exactly only where fwd V = I, and the
        // merge divides by the element's mass matrix, exact for type 1 only from
        // Q = P + 2 on; so both need two added points (order 0 always works).
        if (c.added < 2 && c.P > 0) continue;
        const basis& b = basisOf(c);
        const int n = c.P + 1;
        Vec parent(n);
        for (double& a : parent) a = uniform(generator);
        const Vec halves = mul(b.split, parent, 2 * n, n, 1);
        const Vec left(halves.begin(), halves.begin() + n);
        const Vec right(halves.begin() + n, halves.end());
        for (double t : {-1.0, -0.4, 0.3, 1.0}) {
            EXPECT_NEAR(evaluate(b, left, t), evaluate(b, parent, (t - 1) / 2), 1e-12) << describe(c);
            EXPECT_NEAR(evaluate(b, right, t), evaluate(b, parent, (t + 1) / 2), 1e-12) << describe(c);
        }
        const Vec merged = mul(b.merge, halves, n, 2 * n, 1);
        EXPECT_LT(maxDiff(merged, parent), 1e-12) << describe(c);
    }
}

TEST(basisOperators, endValuesFluxAndEdgeMatricesReadTheEnds) {
    for (const basisCase& c : allCases()) {
        const basis& b = basisOf(c);
        const int n = c.P + 1;
        const Poly g = [P = c.P](double x) { return 0.3 + (P >= 1 ? x : 0.0) - (P >= 2 ? 2 * x * x : 0.0); };
        const Vec u = coefficientsOf(b, g);
        EXPECT_NEAR(b.bwdTransUp(u.data()), g(-1.0), 1e-13) << describe(c);
        EXPECT_NEAR(b.bwdTransDown(u.data()), g(1.0), 1e-13) << describe(c);
        for (int i = 0; i < n; ++i) {
            EXPECT_EQ(b.edge[i], b.leftValues[i]);
            EXPECT_EQ(b.edge[n + i], b.rightValues[i]);
            EXPECT_EQ(b.flux[2 * i], -b.leftValues[i]);
            EXPECT_EQ(b.flux[2 * i + 1], b.rightValues[i]);
            // The rule has both ends as points (from Q = 2 on), so the end values
            // are the first and last rows of V.
            if (b.Q >= 2) {
                EXPECT_EQ(b.leftValues[i], b.V[i]) << describe(c);
                EXPECT_EQ(b.rightValues[i], b.V[(b.Q - 1) * n + i]) << describe(c);
            }
        }
    }
}

TEST(basisOperators, filterDampsOnlyTheTopModeFromOrderTwo) {
    for (int P = 0; P <= 12; ++P) {
        const basis& b = basisOf({P, 2, 0});
        for (int i = 0; i <= P; ++i) {
            const double expected = (P >= 2 && i == P) ? std::exp(-36.0) : 1.0;
            EXPECT_DOUBLE_EQ(b.filter[i], expected) << "P " << P << " mode " << i;
        }
    }
}

TEST(basisOperators, orderZeroIsTheCellMeanForAnyRule) {
    const basis two(0, 2, 1);  // type 1 is not defined for order 0
    EXPECT_EQ(two.type, 0);
    EXPECT_EQ(two.V, (Vec{1, 1}));
    EXPECT_EQ(two.M, Vec{2.0});
    EXPECT_EQ(two.invM, Vec{0.5});
    EXPECT_EQ(two.D, Vec{0.0});
    EXPECT_EQ(two.integrator, Vec{0.0});
    EXPECT_EQ(two.fwd, (Vec{0.5, 0.5}));
    // With one added point the single point is the midpoint and carries the mean.
    const basis one(0, 1, 0);
    EXPECT_EQ(one.z, Vec{0.0});
    EXPECT_EQ(one.fwd, Vec{1.0});
}

TEST(basisOperators, boundaryInteriorOrderOneIsTheHatPair) {
    const basis b(1, 3, 1);
    ASSERT_EQ(b.z.size(), 3u);
    for (int q = 0; q < 3; ++q) {
        EXPECT_DOUBLE_EQ(b.V[2 * q], (1 - b.z[q]) / 2);
        EXPECT_DOUBLE_EQ(b.V[2 * q + 1], (1 + b.z[q]) / 2);
    }
    // The mode derivatives are -1/2 and 1/2, each integrated against modes of mean 1.
    for (int i = 0; i < 2; ++i) {
        EXPECT_NEAR(b.D[2 * i], -0.5, 1e-15);
        EXPECT_NEAR(b.D[2 * i + 1], 0.5, 1e-15);
    }
    EXPECT_EQ(b.leftValues, (Vec{1, 0}));
    EXPECT_EQ(b.rightValues, (Vec{0, 1}));
}

TEST(basisOperators, boundaryInteriorInteriorModesVanishAtTheEnds) {
    const basis b(6, 8, 1);
    const Vec ends = b.getVandermonde(1, {-1.0, 1.0});
    for (int i = 1; i < 6; ++i) {
        EXPECT_EQ(ends[i], 0.0);
        EXPECT_EQ(ends[7 + i], 0.0);
    }
    const Vec middle = b.getVandermonde(1, {0.5});
    double p = 0.0;
    legendreLib::jacobiPn(2, 1, 1, 0.5, p);
    EXPECT_DOUBLE_EQ(middle[3], 0.25 * 0.5 * 1.5 * p);
}

TEST(basisOperators, anUnknownTypeEndsTheProcessSilently) {
    const test::runResult build = test::runInChild([] { basis b(3, 5, 2); });
    EXPECT_EQ(build.exitCode, 1);
    EXPECT_EQ(build.output, "");
    const basis b(3, 5, 0);
    const test::runResult evaluate = test::runInChild([&] { b.getVandermonde(-1, {0.0}); });
    EXPECT_EQ(evaluate.exitCode, 1);
    EXPECT_EQ(evaluate.output, "");
}

}  // namespace
}  // namespace kelva
