// Vector and matrix kernels, the matrix view, and the Gauss-Jordan inverse
// with its fatal reports.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "numerics/mMatrix.h"
#include "numerics/matrixOp.h"
#include "support/testSupport.h"

namespace kelva {
namespace {

using Vec = std::vector<double>;

// MV computes y = A x on the row-major 2 x 3 matrix: row 0 gives 1*1 + 2*(-1) + 3*2 = 5 and row 1
// gives 4 - 5 + 12 = 11.
TEST(matrixOpKernels, matrixVectorProductsFollowTheRowMajorLayout) {
    const Vec A = {1, 2, 3, 4, 5, 6};  // 2 x 3
    const Vec x = {1, -1, 2};
    Vec y(2, 0.0);
    matrixOp::MV(2, 3, A.data(), x.data(), y.data());
    EXPECT_EQ(y, (Vec{5, 11}));
    // The overload with a scale factor overwrites y with 2 A x, so the result is (10, 22) rather
    // than an added value.
    matrixOp::MV(2, 3, 2.0, A.data(), x.data(), y.data());
    EXPECT_EQ(y, (Vec{10, 22}));
    // MVadd adds -1 times A x to what y already holds: (10, 22) - (5, 11) = (5, 11).
    matrixOp::MVadd(2, 3, -1.0, A.data(), x.data(), y.data());
    EXPECT_EQ(y, (Vec{5, 11}));

    // MTV reads A as 2 rows of length 3 and multiplies by its transpose.
    const Vec x2 = {1, -2};
    // y3 starts at 99 so that any entry MTV only added to, rather than wrote, would show.
    Vec y3(3, 99.0);
    // The output length 3 comes first; each entry dots a column of A with x2, e.g. y3[0] = 1*1 +
    // 4*(-2) = -7 and y3[2] = 3 - 12 = -9.
    matrixOp::MTV(3, 2, A.data(), x2.data(), y3.data());
    EXPECT_EQ(y3, (Vec{-7, -8, -9}));
}

// The products over many columns must give MV's bits exactly (the results of
// the cables must not change with the kernel): every shape the bases take,
// odd and even row counts, signed zeros and values whose sum depends on the
// order of the additions.
TEST(matrixOpKernels, MVcolumnsGivesTheBitsOfMVForEveryColumn) {
    // A fixed seed keeps the shapes and values, and so any reported failure, the same on every
    // run.
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> value(-1.0, 1.0);
    const int columns = 5;
    for (int m = 1; m <= 9; ++m)
        for (int n = 1; n <= 8; ++n) {
            Vec A(static_cast<std::size_t>(m * n)), X(static_cast<std::size_t>(n * columns));
            // The exponent truncates a value in (-8, 8), so entries span about 1e-7 to 1e7 and
            // their sums round differently if the kernels add in different orders.
            for (double& a : A) a = value(random) * std::pow(10.0, static_cast<int>(value(random) * 8));
            for (double& x : X) x = value(random) * std::pow(10.0, static_cast<int>(value(random) * 8));
            X[0] = -0.0;  // with an entry of A of 0 a product of -0
            A[0] = 0.0;
            Vec At(A.size());
            // MVcolumns is handed the n x m transpose of A while MV below reads A itself, so both
            // layouts of the same matrix must give the same products.
            matrixOp::transposeTo(A.data(), At.data(), m, n);
            // Y is filled with 99 so an output slot that MVcolumns never writes cannot match MV's
            // result by accident.
            Vec Y(static_cast<std::size_t>(m * columns), 99.0);
            matrixOp::MVcolumns(m, n, columns, At.data(), X.data(), Y.data());
            for (int j = 0; j < columns; ++j) {
                Vec y(static_cast<std::size_t>(m));
                // Column j of X occupies X[j*n .. j*n+n-1], and its result is expected at Y[j*m ..
                // j*m+m-1].
                matrixOp::MV(m, n, A.data(), X.data() + j * n, y.data());
                for (int i = 0; i < m; ++i)
                    EXPECT_EQ(std::bit_cast<std::uint64_t>(Y[static_cast<std::size_t>(j * m + i)]),
                              std::bit_cast<std::uint64_t>(y[static_cast<std::size_t>(i)]))
                        << m << " x " << n << ", column " << j << ", row " << i;
            }
        }
}

TEST(matrixOpKernels, MMMultipliesByTheTransposeOfTheSecondMatrix) {
    const Vec A = {1, 2, 3, 4, 5, 6};  // 2 x 3
    Vec C(4, 0.0);
    // MM forms A times the transpose of its second matrix, so C(i, j) is row i of A dotted with
    // row j of A: 1+4+9 = 14, 4+10+18 = 32, 16+25+36 = 77.
    matrixOp::MM(2, 3, 2, A.data(), A.data(), C.data());
    EXPECT_EQ(C, (Vec{14, 32, 32, 77}));

    const Vec B = {1, 0, 1, 0, 1, 0, 2, 2, 2};  // 3 x 3
    Vec D(6, 0.0);
    // With B's rows (1,0,1), (0,1,0), (2,2,2), row 0 of A gives 1+3 = 4, 2 and 2+4+6 = 12, and row
    // 1 gives 10, 5 and 30.
    matrixOp::MM(2, 3, 3, A.data(), B.data(), D.data());
    EXPECT_EQ(D, (Vec{4, 2, 12, 10, 5, 30}));
}

TEST(matrixOpKernels, MMIgnoresWhateverTheOutputHeldBefore) {
    const Vec A = {1, 2, 3, 4};
    // The NaN and infinity left in C would survive into the result if MM added to C instead of
    // overwriting it.
    Vec C(4, std::numeric_limits<double>::quiet_NaN());
    C[1] = std::numeric_limits<double>::infinity();
    // The product of A = [[1,2],[3,4]] with its transpose is 1+4 = 5, 3+8 = 11 and 9+16 = 25.
    matrixOp::MM(2, 2, 2, A.data(), A.data(), C.data());
    EXPECT_EQ(C, (Vec{5, 11, 11, 25}));
}

TEST(matrixOpKernels, vectorUpdates) {
    const Vec x = {1, 2, 3};
    const Vec y = {10, 20, 30};
    Vec z(3, 0.0);
    // axpyz writes z = 2 x + y into a third array, leaving x and y unchanged.
    matrixOp::axpyz(3, 2.0, x.data(), y.data(), z.data());
    EXPECT_EQ(z, (Vec{12, 24, 36}));
    // axpy adds -1 times x to z in place: (12, 24, 36) - (1, 2, 3).
    matrixOp::axpy(3, -1.0, x.data(), z.data());
    EXPECT_EQ(z, (Vec{11, 22, 33}));
    // axy overwrites z with 3 x, discarding the previous contents.
    matrixOp::axy(3, 3.0, x.data(), z.data());
    EXPECT_EQ(z, (Vec{3, 6, 9}));
    matrixOp::scale(3, 0.5, z.data());
    EXPECT_EQ(z, (Vec{1.5, 3, 4.5}));
    matrixOp::addConstant(3, 1.0, z.data());
    EXPECT_EQ(z, (Vec{2.5, 4, 5.5}));
    // 1*10 + 2*20 + 3*30 = 140.
    EXPECT_EQ(matrixOp::dot(3, x.data(), y.data()), 140.0);

    Vec outer(6, 0.0);
    // The outer product uses only y[0] and y[1] for its two rows, with out[i*3 + j] = y[i] * x[j].
    matrixOp::OP(2, 3, y.data(), x.data(), outer.data());
    EXPECT_EQ(outer, (Vec{10, 20, 30, 20, 40, 60}));
    Vec transposed(6, 0.0);
    // transposeTo reads a 2 x 3 source and writes its 3 x 2 transpose into a separate array.
    matrixOp::transposeTo(outer.data(), transposed.data(), 2, 3);
    EXPECT_EQ(transposed, (Vec{10, 20, 20, 40, 30, 60}));
}

TEST(matrixOpKernels, componentKernelsWorkOnComponentMajorFields) {
    // Two points, three components: point 0 = (1, 2, 3), point 1 = (4, 5, 6).
    const Vec a = {1, 4, 2, 5, 3, 6};
    const Vec b = {1, 1, 1, 1, 1, 1};
    Vec out(2, 0.0);
    // Summing all three component products per point gives 1+2+3 = 6 and 4+5+6 = 15.
    matrixOp::scalarProd(3, 2, a.data(), b.data(), out.data());
    EXPECT_EQ(out, (Vec{6, 15}));
    // With two components, only the first four entries are read: 1+4 = 5 and 16+25 = 41.
    matrixOp::scalarProd(2, 2, a.data(), a.data(), out.data());
    EXPECT_EQ(out, (Vec{5, 41}));
    matrixOp::scalarProd(4, 2, a.data(), a.data(), out.data());  // first component only
    EXPECT_EQ(out, (Vec{1, 16}));

    const Vec s = {2, 4};
    Vec field(6, 0.0);
    // Each point's components are scaled by that point's factor: point 0 by 2 and point 1 by 4.
    matrixOp::componentMultiply(3, 2, a.data(), s.data(), field.data());
    EXPECT_EQ(field, (Vec{2, 16, 4, 20, 6, 24}));
    // Output aliasing the input is allowed here; with two components, only the first four entries
    // are divided back by 2 and 4.
    matrixOp::componentDivide(2, 2, field.data(), s.data(), field.data());
    EXPECT_EQ(field, (Vec{1, 4, 2, 5, 6, 24}));  // the third component is left alone
}

TEST(matrixOpKernels, crossProductsUseTheComponentStride) {
    // Two points, components three apart (the third slot of each component is padding).
    const Vec a = {1, 0, -7, 0, 1, -7, 0, 0, -7};   // (1,0,0), (0,1,0)
    const Vec b = {0, 0, -7, 1, 0, -7, 0, 1, -7};   // (0,1,0), (0,0,1)
    Vec c(9, 5.0);
    // The padding slots keep the 5 they started with, so the kernel writes only the strided
    // entries.
    matrixOp::crossProductAll(2, a.data(), b.data(), c.data(), 3);
    EXPECT_EQ(c, (Vec{0, 1, 5, 0, 0, 5, 1, 0, 5}));  // (0,0,1), (1,0,0)
    // The add variant adds the same cross products again, which doubles each non-zero result.
    matrixOp::crossProductAllAdd(2, a.data(), b.data(), c.data(), 3);
    EXPECT_EQ(c, (Vec{0, 2, 5, 0, 0, 5, 2, 0, 5}));

    const Vec u = {2, 3, 4};
    const Vec v = {5, 6, 7};
    Vec w(3, 1.0);
    // u x v = (3*7 - 4*6, 4*5 - 2*7, 2*6 - 3*5) = (-3, 6, -3), added to the ones already in w.
    matrixOp::crossProductAdd(u.data(), v.data(), w.data(), 1);
    EXPECT_EQ(w, (Vec{-2, 7, -2}));
    // The non-adding form overwrites w with the bare product (-3, 6, -3).
    matrixOp::crossProduct(u.data(), v.data(), w.data(), 1);
    EXPECT_EQ(w, (Vec{-3, 6, -3}));
}

TEST(matrixOpKernels, normsOfVectorFields) {
    const Vec v2 = {3, -6, 4, 8};  // points (3, 4) and (-6, 8)
    Vec out(2, 0.0);
    // sqrt(3*3 + 4*4) = 5 and sqrt(36 + 64) = 10, with the components read from the
    // component-major layout.
    matrixOp::l2Norm2D(2, v2.data(), out.data());
    EXPECT_EQ(out, (Vec{5, 10}));
    // The one-component norm is the absolute value of the first component: |3| and |-6|.
    matrixOp::l2Norm1D(2, v2.data(), out.data());
    EXPECT_EQ(out, (Vec{3, 6}));
    const Vec v3 = {2, 1, 3, 2, 6, 2};  // points (2, 3, 6) and (1, 2, 2)
    // sqrt(4 + 9 + 36) = 7 and sqrt(1 + 4 + 4) = 3.
    matrixOp::l2Norm3D(2, v3.data(), out.data());
    EXPECT_EQ(out, (Vec{7, 3}));
    // Until the dimension is set the magnitude kernel is the three-component one.
    EXPECT_EQ(matrixOp::l2Norm, &matrixOp::l2Norm3D);
}

TEST(matrixOpKernels, projectToDimKeepsTheAxesOfTheModel) {
    struct Case {
        int dim;
        std::vector<std::string> names;
        Vec values;
    };
    // Dimension 2 drops the middle entry and dimension 1 keeps only the first, while 0 and 4 leave
    // the three-entry list unchanged.
    const std::vector<Case> cases = {
        {3, {"x", "y", "z"}, {1, 2, 3}},
        {2, {"x", "z"}, {1, 3}},
        {1, {"x"}, {1}},
        {0, {"x", "y", "z"}, {1, 2, 3}},
        {4, {"x", "y", "z"}, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> names = {"x", "y", "z"};
        Vec values = {1, 2, 3};
        // Fresh lists are built on each pass so that no case sees a list already projected by an
        // earlier one.
        matrixOp::projectToDim(c.dim, names);
        matrixOp::projectToDim(c.dim, values);
        EXPECT_EQ(names, c.names) << "dim " << c.dim;
        EXPECT_EQ(values, c.values) << "dim " << c.dim;
    }
    // A list that does not hold three entries is not touched (no erase past its end).
    Vec shortList = {1};
    matrixOp::projectToDim(1, shortList);
    EXPECT_EQ(shortList, (Vec{1}));
}

// ---- mMatrix ----

TEST(mMatrixView, rowOperationsAndPivotSearch) {
    Vec storage = {1, 2, 3, -4, 5, 6, 4, 8, 9};
    // The view refers to storage rather than copying it, and m(i, j) points at entry i*cols + j,
    // here 1*3 + 2 = 5.
    mMatrix m(3, 3, storage);
    EXPECT_EQ(m(1, 2), &storage[5]);
    double max = 0.0;
    // Rows 1 and 2 tie in magnitude; the first of them wins.
    EXPECT_EQ(m.pivotI(0, max), 1);
    // max receives the magnitude of the chosen pivot, so |-4| gives 4.
    EXPECT_EQ(max, 4.0);
    // Only columns from 1 onward of rows 0 and 2 are exchanged; the first column keeps 1 and 4 in
    // place.
    m.swap_row(0, 2, 1);
    EXPECT_EQ(storage, (Vec{1, 8, 9, -4, 5, 6, 4, 2, 3}));
    // Row 1 loses 2 times row 0 from column 1 on: 5 - 16 = -11 and 6 - 18 = -12, while -4 stays.
    m.subtractScaledRow(1, 0, 2.0, 1);
    EXPECT_EQ(storage, (Vec{1, 8, 9, -4, -11, -12, 4, 2, 3}));

    Vec small = {1e-12, -1e-12, 0.5e-12};
    mMatrix column(3, 1, small);
    // A column whose largest magnitude is 1e-12 yields -1, yet the magnitude found is still
    // reported in max.
    EXPECT_EQ(column.pivotI(0, max), -1);
    EXPECT_EQ(max, 1e-12);
}

TEST(mMatrixView, transposeSwapsTheCountsForAnyShape) {
    Vec square = {1, 2, 3, 4};
    mMatrix s(2, 2, square);
    s.transpose();
    // A square view is transposed in place in its own storage.
    EXPECT_EQ(square, (Vec{1, 3, 2, 4}));

    // A rectangular view is moved in place as well, not only relabelled.
    Vec rect = {1, 2, 3, 4, 5, 6};  // 2 x 3
    mMatrix r(2, 3, rect);
    r.transpose();
    EXPECT_EQ(r.rows(), 3);
    EXPECT_EQ(r.cols(), 2);
    EXPECT_EQ(rect, (Vec{1, 4, 2, 5, 3, 6}));
    Vec tall(12);
    for (int i = 0; i < 12; ++i) tall[i] = i;
    mMatrix t(4, 3, tall);
    t.transpose();
    Vec expected(12);
    // The expected layout comes from transposeTo applied to the same values 0..11.
    matrixOp::transposeTo(std::vector<double>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}.data(), expected.data(), 4, 3);
    EXPECT_EQ(tall, expected);
}

TEST(mMatrixView, printWritesTabSeparatedRows) {
    Vec storage = {1, 2.5, -3, 4};
    // runInChild runs the lambda apart from the test and returns its exit code and everything it
    // printed.
    const test::runResult result = test::runInChild([&] { mMatrix::print(mMatrix(2, 2, storage)); });
    EXPECT_EQ(result.exitCode, 0);
    // A heading and a dash line come first, then each row with a tab before every entry, then one
    // blank line.
    EXPECT_EQ(result.output, " Printing 2 by 2 matrix \n-----\n\t1\t2.5\n\t-3\t4\n\n");
}

TEST(mMatrixView, aViewLargerThanItsStorageIsFatal) {
    Vec storage(8, 0.0);
    // A 3 x 3 view needs 9 entries but the storage holds 8, so the process exits with 1.
    const test::runResult result = test::runInChild([&] { mMatrix m(3, 3, storage); });
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.output,
              "FATAL ERROR: Wrong size of double vector X.\n cannot assign matrix of size : 3 x 3 to vector of size 8\n");

    // Starting at offset 5 leaves 8 - 5 = 3 entries for the 4 needed, and the message reports that
    // remaining size.
    const test::runResult offset = test::runInChild([&] { mMatrix m(2, 2, storage, 5); });
    EXPECT_EQ(offset.exitCode, 1);
    EXPECT_EQ(offset.output,
              "FATAL ERROR: Wrong size of double vector X.\n cannot assign matrix of size : 2 x 2 to vector of size 3\n");
    // Offset 4 leaves exactly the 4 entries a 2 x 2 view needs, so construction succeeds.
    EXPECT_EQ(test::runInChild([&] { mMatrix m(2, 2, storage, 4); }).exitCode, 0);
}

// ---- invert ----

Vec product(const Vec& A, const Vec& B, int n) {
    // This is a plain reference product of row-major n x n matrices, used to check the inverse.
    Vec C(n * n, 0.0);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            for (int k = 0; k < n; ++k) C[i * n + j] += A[i * n + k] * B[k * n + j];
    return C;
}

TEST(matrixOpInvert, permutationNeedingPivotsGivesItsExactInverse) {
    // The first column's only non-zero lies in the last row.
    const Vec A = {0, 1, 0, 0, 0, 1, 1, 0, 0};
    Vec inverse = A;
    // invert overwrites its argument with the inverse.
    matrixOp::invert(inverse, 3);
    EXPECT_EQ(inverse, (Vec{0, 0, 1, 1, 0, 0, 0, 1, 0}));
}

TEST(matrixOpInvert, randomMatricesOfEverySizeUsed) {
    std::mt19937 generator(7);
    std::uniform_real_distribution<double> uniform(-1.0, 1.0);
    for (int n = 1; n <= 14; ++n) {
        Vec A(n * n);
        for (double& a : A) a = uniform(generator);
        // The diagonal gets +0.5 and -0.5 in turn before inverting.
        for (int i = 0; i < n; ++i) A[i * n + i] += (i % 2 == 0) ? 0.5 : -0.5;
        Vec inverse = A;
        matrixOp::invert(inverse, n);
        // A times its computed inverse must match the identity to within 1e-11 in every entry.
        const Vec identity = product(A, inverse, n);
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j)
                EXPECT_NEAR(identity[i * n + j], i == j ? 1.0 : 0.0, 1e-11) << "n " << n;
    }
}

TEST(matrixOpInvert, singularMatrixEndsTheProcess) {
    // Each singular case ends the process, so each is run through runInChild with this one
    // expected message.
    const std::string message = "Matrix is singular! Cannot reduce. Exiting.\n";
    struct Case {
        const char* what;
        Vec A;
        int n;
    };
    // These cases are an all-zero second column, a second row twice the first, and pivots of
    // magnitude exactly 1e-12, which count as singular.
    const std::vector<Case> cases = {
        {"zero column", {1, 0, 2, 0}, 2},
        {"dependent rows", {1, 2, 2, 4}, 2},
        {"pivot exactly 1e-12", {1e-12}, 1},
        {"column of magnitude exactly 1e-12", {-1e-12, 0, 1e-12, 1}, 2},
    };
    for (const Case& c : cases) {
        const test::runResult result = test::runInChild([&] {
            Vec A = c.A;
            matrixOp::invert(A, c.n);
        });
        EXPECT_EQ(result.exitCode, 1) << c.what;
        EXPECT_EQ(result.output, message) << c.what;
    }
    // Just above the threshold the matrix is invertible.
    Vec tiny = {2e-12};
    // 2e-12 lies above the threshold and inverts to 1 / 2e-12 = 5e11.
    matrixOp::invert(tiny, 1);
    EXPECT_DOUBLE_EQ(tiny[0], 5e11);
}

TEST(matrixOpInvert, tooShortStorageIsReportedBeforeAnythingIsWritten) {
    const test::runResult result = test::runInChild([] {
        // Eight entries cannot hold a 3 x 3 matrix, and the report matches the one mMatrix gives
        // for the same sizes.
        Vec A(8, 1.0);
        matrixOp::invert(A, 3);
    });
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.output,
              "FATAL ERROR: Wrong size of double vector X.\n cannot assign matrix of size : 3 x 3 to vector of size 8\n");
}

}  // namespace
}  // namespace kelva
