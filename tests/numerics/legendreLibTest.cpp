// Jacobi polynomials, their roots and the Gauss-Lobatto-Legendre rules, checked
// by properties over every rule a case can use (Q = 1 to 15).
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "numerics/legendreLib.h"
#include "support/testSupport.h"

namespace kelva {
namespace {

using Vec = std::vector<double>;
using namespace legendreLib;

// Orders 0..12 with 1..3 points added give rules of 1 to 15 points.
constexpr int maxPoints = 15;

// With alpha = beta = 0, the Jacobi polynomial is the Legendre polynomial P_n; jacobiPn returns it
// through its last argument.
double legendre(int n, double x) {
    double p = 0.0;
    jacobiPn(n, 0, 0, x, p);
    return p;
}

TEST(legendreLibJacobi, lowDegreesMatchTheirClosedForms) {
    for (double x : {-1.0, -0.3, 0.0, 0.7, 1.0}) {
        EXPECT_DOUBLE_EQ(legendre(0, x), 1.0);
        EXPECT_DOUBLE_EQ(legendre(2, x), (3 * x * x - 1) / 2);
        EXPECT_NEAR(legendre(3, x), (5 * x * x * x - 3 * x) / 2, 1e-15);
        double p = 0.0;
        // P_1^(1,1)(x) = 2x and P_2^(1,1) = (15x^2 - 3)/4 are the weight-(1,1) closed forms.
        jacobiPn(1, 1, 1, x, p);
        EXPECT_DOUBLE_EQ(p, 2 * x);
        jacobiPn(2, 1, 1, x, p);
        EXPECT_NEAR(p, (15 * x * x - 3) / 4, 1e-15);
        double d = 0.0;
        jacobiDer(3, 0, 0, x, d);
        EXPECT_NEAR(d, (15 * x * x - 3) / 2, 1e-14);
        // Degrees 0 and 1 must give their constant derivatives 0 and 1 exactly, not just to
        // round-off.
        jacobiDer(0, 0, 0, x, d);
        EXPECT_EQ(d, 0.0);
        jacobiDer(1, 0, 0, x, d);
        EXPECT_EQ(d, 1.0);
    }
}

TEST(legendreLibJacobi, legendreRecurrenceAndDerivativeIdentitiesHoldToDegree14) {
    // Bonnet's recurrence and (x^2 - 1) P_n' = n (x P_n - P_{n-1}) are independent
    // of the Jacobi recurrence and of the derivative route through P^(1,1).
    // P_n' reaches n(n+1)/2 at the ends, so its round-off grows like n^2.
    for (int n = 1; n <= 14; ++n)
        for (double x = -1.0; x <= 1.0; x += 0.125) {
            const double pn = legendre(n, x);
            const double pm = legendre(n - 1, x);
            double d = 0.0;
            jacobiDer(n, 0, 0, x, d);
            EXPECT_NEAR((x * x - 1) * d, n * (x * pn - pm), 1e-12 * n * n) << "n " << n << " x " << x;
            // Bonnet's recurrence needs P_{n-2}, which exists only from n = 2 on.
            if (n >= 2) {
                const double pmm = legendre(n - 2, x);
                EXPECT_NEAR(n * pn, (2 * n - 1) * x * pm - (n - 1) * pmm, 1e-13 * n) << "n " << n;
            }
        }
    // P_n(1) = 1 and P_n(-1) = (-1)^n; 13 is odd, so the value at -1 is -1.
    EXPECT_DOUBLE_EQ(legendre(12, 1.0), 1.0);
    EXPECT_DOUBLE_EQ(legendre(13, -1.0), -1.0);
}

TEST(legendreLibJacobi, tableFormsEqualTheOnePointForms) {
    const Vec x = {-1.0, -0.61, 0.0, 0.33, 1.0};
    const int m = static_cast<int>(x.size());
    for (int ab : {0, 1})
        for (int n = 0; n <= 13; ++n) {
            // The table holds rows k = 0..n, each with one value per point, at offset k*m; the -5
            // fill shows any entry left unwritten.
            Vec values((n + 1) * m, -5.0);
            Vec derivatives((n + 1) * m, -5.0);
            jacobiPn(n, ab, ab, m, x.data(), values.data());
            jacobiDer(n, ab, ab, m, x.data(), derivatives.data());
            for (int k = 0; k <= n; ++k)
                for (int i = 0; i < m; ++i) {
                    double p = 0.0;
                    double d = 0.0;
                    jacobiPn(k, ab, ab, x[i], p);
                    jacobiDer(k, ab, ab, x[i], d);
                    EXPECT_NEAR(values[k * m + i], p, 1e-13 * (1 + std::abs(p))) << "n " << n << " k " << k;
                    EXPECT_NEAR(derivatives[k * m + i], d, 1e-13 * (1 + std::abs(d))) << "n " << n << " k " << k;
                }
        }
}

TEST(legendreLibJacobi, tableOfDegreeZeroWritesOnlyTheRowOfOnes) {
    const Vec x = {-0.5, 0.5};
    Vec out(4, 7.0);
    // A degree-0 table must write exactly one row of m values; the second row keeps its 7s.
    jacobiPn(0, 0, 0, 2, x.data(), out.data());
    EXPECT_EQ(out, (Vec{1, 1, 7, 7}));
    Vec der(4, 7.0);
    jacobiDer(0, 0, 0, 2, x.data(), der.data());
    EXPECT_EQ(der, (Vec{0, 0, 7, 7}));
}

TEST(legendreLibRoots, rootsAreIncreasingSymmetricAndVanish) {
    for (int ab : {0, 1})
        for (int n = 1; n <= 14; ++n) {
            Vec z(n);
            // jacobiRoots writes the n roots of P_n^(ab,ab) into z.
            jacobiRoots(n, ab, ab, z.data());
            for (int k = 0; k < n; ++k) {
                double p = 0.0;
                double d = 0.0;
                jacobiPn(n, ab, ab, z[k], p);
                jacobiDer(n, ab, ab, z[k], d);
                // One Newton step from the stored root moves it by less than 1e-14.
                EXPECT_LT(std::abs(p / d), 1e-14) << "n " << n << " root " << k;
                // With alpha = beta the polynomial is even or odd, so its roots come in pairs +x
                // and -x.
                EXPECT_NEAR(z[k], -z[n - 1 - k], 1e-14) << "n " << n << " root " << k;
                // Every root lies strictly inside (-1, 1).
                EXPECT_GT(z[k], -1.0);
                EXPECT_LT(z[k], 1.0);
                if (k > 0) {
                    EXPECT_GT(z[k], z[k - 1]) << "n " << n << " root " << k;
                }
            }
        }
}

TEST(legendreLibRoots, nonConvergenceIsReportedAndTheSearchGoesOn) {
    // P_2^(-3,-3)(x) = (3x^2 + 1)/4 has no real root, so Newton cannot converge:
    // for the first root every step is at least 1/sqrt(3) long.
    Vec z(2, 9.0);
    // Exit code 0 means the search finishes normally even though no root converged.
    const test::runResult result = test::runInChild([&] { jacobiRoots(2, -3.0, -3.0, z.data()); });
    EXPECT_EQ(result.exitCode, 0);
    std::istringstream lines(result.output);
    for (int k = 0; k < 2; ++k) {
        std::string line;
        ASSERT_TRUE(std::getline(lines, line)) << result.output;
        // Each root index k gets its own warning naming the order, here 2.
        const std::string prefix = "Warning!! : The polynomial zeros algorithm for quad point " + std::to_string(k) +
                                   ", order 2, did not converge. Remaining delta xi is: ";
        ASSERT_EQ(line.substr(0, prefix.size()), prefix);
        std::size_t used = 0;
        // stod reports how many characters it read, so the check below confirms the rest of the
        // line is just one number.
        const double delta = std::stod(line.substr(prefix.size()), &used);
        EXPECT_EQ(used, line.size() - prefix.size()) << line;
        EXPECT_TRUE(std::isfinite(delta)) << line;
        if (k == 0) {
            // 0.57 is just below 1/sqrt(3), about 0.577, the least step for the first root.
            EXPECT_GT(std::abs(delta), 0.57);
        }
    }
    std::string rest;
    // Exactly two lines, one per root: nothing else may be printed.
    EXPECT_FALSE(std::getline(lines, rest)) << rest;

    // Only the warning: a normal search prints nothing.
    const test::runResult quiet = test::runInChild([] {
        Vec roots(13);
        // Order 13 with weights (1,1) converges, so it must print nothing.
        jacobiRoots(13, 1.0, 1.0, roots.data());
    });
    EXPECT_EQ(quiet.output, "");
}

TEST(legendreLibGll, smallRulesHaveTheirKnownPointsAndWeights) {
    Vec z(3);
    Vec w(3);
    // Two points: the ends -1 and 1, each with weight 1.
    gllQuadrature(2, z.data(), w.data());
    EXPECT_EQ(z[0], -1.0);
    EXPECT_EQ(z[1], 1.0);
    EXPECT_DOUBLE_EQ(w[0], 1.0);
    EXPECT_DOUBLE_EQ(w[1], 1.0);
    // Three points: -1, 0 and 1, with weights 1/3, 4/3 and 1/3, written into the same three-entry
    // buffers.
    gllQuadrature(3, z.data(), w.data());
    EXPECT_EQ(z[0], -1.0);
    EXPECT_NEAR(z[1], 0.0, 1e-16);
    EXPECT_EQ(z[2], 1.0);
    EXPECT_DOUBLE_EQ(w[0], 1.0 / 3);
    EXPECT_DOUBLE_EQ(w[1], 4.0 / 3);
    EXPECT_DOUBLE_EQ(w[2], 1.0 / 3);
    // One point cannot hold both ends; it is the midpoint rule (finite weight).
    gllQuadrature(1, z.data(), w.data());
    EXPECT_EQ(z[0], 0.0);
    EXPECT_EQ(w[0], 2.0);
}

TEST(legendreLibGll, everyRuleIntegratesPolynomialsOfDegree2QMinus3Exactly) {
    for (int Q = 1; Q <= maxPoints; ++Q) {
        Vec z(Q);
        Vec w(Q);
        gllQuadrature(Q, z.data(), w.data());
        double sum = 0.0;
        for (double weight : w) sum += weight;
        // The weights must sum to 2, the length of [-1, 1], i.e. the integral of 1.
        EXPECT_NEAR(sum, 2.0, 2e-15 * Q) << "Q " << Q;
        // Degree 1 for the one-point rule, 2Q - 3 otherwise.
        const int degree = (Q == 1) ? 1 : 2 * Q - 3;
        for (int k = 0; k <= degree; ++k) {
            double integral = 0.0;
            for (int q = 0; q < Q; ++q) integral += w[q] * std::pow(z[q], k);
            // The integral of x^k over [-1, 1] is 2/(k + 1) for even k and 0 for odd k.
            const double exact = (k % 2 == 0) ? 2.0 / (k + 1) : 0.0;
            EXPECT_NEAR(integral, exact, 1e-14 * Q) << "Q " << Q << " degree " << k;
        }
        // The rule is not exact one degree higher (when it has two points or more).
        if (Q >= 2) {
            // For Q = 3, degree 4 gives 1/3 + 0 + 1/3 = 2/3, against the exact 2/5, so the rule
            // misses it.
            const int k = 2 * Q - 2;
            double integral = 0.0;
            for (int q = 0; q < Q; ++q) integral += w[q] * std::pow(z[q], k);
            EXPECT_GT(std::abs(integral - 2.0 / (k + 1)), 1e-10) << "Q " << Q;
            EXPECT_EQ(z[0], -1.0);
            EXPECT_EQ(z[Q - 1], 1.0);
        }
        // The points must be symmetric, the weights symmetric and positive, and the points
        // strictly increasing.
        for (int q = 0; q < Q; ++q) {
            EXPECT_NEAR(z[q], -z[Q - 1 - q], 1e-15) << "Q " << Q;
            EXPECT_NEAR(w[q], w[Q - 1 - q], 1e-14) << "Q " << Q;
            EXPECT_GT(w[q], 0.0);
            if (q > 0) {
                EXPECT_GT(z[q], z[q - 1]) << "Q " << Q;
            }
        }
    }
}

TEST(legendreLibMass, diagonalIsWrittenAndTheRestLeftAlone) {
    Vec M(9, 7.0);
    // Order 2 gives a 3x3 matrix; only the diagonal 2/(2i + 1), i.e. 2, 2/3 and 2/5, is written,
    // and the off-diagonal 7s stay.
    massMatrix(2, M.data());
    EXPECT_EQ(M, (Vec{2.0, 7, 7, 7, 2.0 / 3, 7, 7, 7, 2.0 / 5}));
    Vec inverse(9, 7.0);
    // The inverse diagonal holds the reciprocals (2i + 1)/2: 0.5, 1.5 and 2.5.
    inverseMassMatrix(2, inverse.data());
    EXPECT_EQ(inverse, (Vec{0.5, 7, 7, 7, 1.5, 7, 7, 7, 2.5}));
    Vec untouched(1, 7.0);
    // A negative order writes nothing, not even the first entry.
    massMatrix(-1, untouched.data());
    EXPECT_EQ(untouched[0], 7.0);
}

}  // namespace
}  // namespace kelva
