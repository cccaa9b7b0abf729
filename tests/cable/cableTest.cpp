/*
 * Exercises a cable built by cableFixture from a written results folder: its output and key names,
 * vertex keys and map, the length and scales taken from a stored mesh, the modal transforms and
 * the dds derivative. Most tests call open first, which reads the stored record and then sets the
 * length, the dimension map and the non-dimensional values, in that order, so lengths checked
 * afterwards are fractions of the cable length. Mode arrays hold each component's modes for all
 * elements in a row, element by element, P + 1 modes each, and nodal arrays are laid out the same
 * way with Q points per element.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "cable/cable.h"
#include "cable/cableFixture.h"
#include "input/reader.h"
#include "numerics/matrixOp.h"

namespace kelva {
namespace {

using test::cableFixture;
using test::modesOf;
using test::resultsFolder;
using test::storedElement;

// Results folder with one cable under the given key name and the folder's defaults otherwise.
resultsFolder oneCable(const std::string& name = "cable1") {
    resultsFolder f;
    f.cables[0].name = name;
    return f;
}

// Three elements of different order and level: 50, 25 and 25 long.
resultsFolder mixedMesh() {
    resultsFolder f;
    f.cables[0].mesh = {storedElement{4, 0, 0}, storedElement{2, 1, 0}, storedElement{3, 1, 1}};
    return f;
}

// A leading cableObject becomes cable with its number kept, names without that prefix pass
// through, and in every row the key name stays as given.
TEST(cableTest, OutputName) {
    const std::vector<std::pair<std::string, std::string>> rows = {
        {"cableObject7", "cable7"}, {"cableObject12", "cable12"}, {"line1", "line1"},
        {"cableObject", "cable"},   {"myObject3", "myObject3"},
    };
    for (const auto& [name, output] : rows) {
        cableFixture fx(oneCable(name));
        EXPECT_EQ(fx.c->outputName(), output) << name;
        EXPECT_EQ(fx.c->keyName(), name);
    }
}

TEST(cableTest, MissingVertexIsReportedByKey) {
    for (const std::string missing : {"startVertex", "endVertex"}) {
        resultsFolder f = oneCable("line1");
        f.caseText = test::composeCase(f);
        const std::string key = "line1." + missing;
        // Erases from the key to the end of its line, newline included, so the case lacks exactly
        // that key.
        f.caseText.erase(f.caseText.find(key), f.caseText.find('\n', f.caseText.find(key)) + 1 - f.caseText.find(key));
        const auto result = test::runInChild([&] { cableFixture fx(f); });
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.output, "* * * FATAL ERROR * * * \n\tCannot find value of " + key +
                                     " in input file. \n\n* * * Terminating kelva simulation * * * \n\n\n");
    }
}

// Each vertex maps to the end it sits at, 0 for start and 1 for end. When both ends share vertex
// 5, the single entry holds 1.
TEST(cableTest, VertexMap) {
    resultsFolder f = oneCable();
    f.cables[0].startVertex = 5;
    f.cables[0].endVertex = 3;
    cableFixture two(f);
    EXPECT_EQ(two.c->vertices(), (std::map<int, int>{{5, 0}, {3, 1}}));
    EXPECT_TRUE(two.c->touches(3));
    EXPECT_FALSE(two.c->touches(4));

    f.cables[0].endVertex = 5;
    cableFixture loop(f);
    EXPECT_EQ(loop.c->vertices(), (std::map<int, int>{{5, 1}}));
}

// setLengthFromMesh returns the level-0 element length 50 and sets the cable length to the 100 the
// three elements cover. With scales of length 100, mass 10 and force 1e6, the time scale is 100 /
// sqrt(1e6 / 10). After scaling, lengths are divided by 100, and gamma0 and EA come out as 1.
TEST(cableTest, LengthFromMeshAndScaling) {
    cableFixture fx(mixedMesh());
    fx.c->printOpen(*fx.r, 1, 'a');
    EXPECT_DOUBLE_EQ(fx.c->setLengthFromMesh(), 50.0);
    EXPECT_DOUBLE_EQ(fx.c->length(), 100.0);
    fx.c->setDimensionMap();
    const dimensionMap& map = fx.c->scaling();
    EXPECT_EQ(map.lengthScale(), 100.0);
    EXPECT_EQ(map.massScale(), 10.0);
    EXPECT_EQ(map.forceScale(), 1e6);
    EXPECT_EQ(map.gamma(), 10.0);

    fx.c->makeNonDim();
    fx.c->makeNonDim();  // scales once only
    EXPECT_FALSE(fx.c->isDimensional());
    EXPECT_DOUBLE_EQ(fx.c->length(), 1.0);
    EXPECT_DOUBLE_EQ(fx.c->baseElementLength(), 0.5);
    EXPECT_DOUBLE_EQ(fx.c->gamma0(), 1.0);
    EXPECT_DOUBLE_EQ(fx.c->material().EA(), 1.0);
    EXPECT_DOUBLE_EQ(fx.c->state().timeScale(), map.timeScale());
    EXPECT_DOUBLE_EQ(map.timeScale(), 100.0 / std::sqrt(1e5));
    const double lengths[3] = {0.5, 0.25, 0.25};
    for (int e = 0; e < 3; ++e) EXPECT_DOUBLE_EQ(fx.c->mesh()[e].length, lengths[e]);
}

// With nonDimensionalise = 0 every scale is 1 and lengths stay dimensional, yet stored momentum
// still becomes velocity by dividing by gamma0: 3 / 10 = 0.3 and -6 / 10 = -0.6.
TEST(cableTest, WithoutNonDimensionalisingOnlyMomentumIsConverted) {
    resultsFolder f = oneCable();
    f.extraKeys = "nonDimensionalise = 0\n";
    f.modal = test::straightLines(f, {{{0, 0, 0}, {1, 0, 0}, 0.0, {3.0, 0.0, -6.0}}});
    cableFixture fx(f);
    fx.open();
    const dimensionMap& map = fx.c->scaling();
    for (double scale : {map.lengthScale(), map.massScale(), map.forceScale(), map.timeScale()})
        EXPECT_EQ(scale, 1.0);
    EXPECT_DOUBLE_EQ(fx.c->length(), 100.0);
    double r[3], q[3], v[3];
    fx.c->vertexValues(2, r, q, v);
    EXPECT_DOUBLE_EQ(r[0], 100.0);
    EXPECT_DOUBLE_EQ(v[0], 0.3);  // momentum 3 over gamma0 10
    EXPECT_DOUBLE_EQ(v[2], -0.6);
}

// Backward then forward recovers the modes to 1e-13 with Q = P + 2 points per element: 5 + 3 + 4 =
// 12 modes and 6 + 4 + 5 = 15 points.
TEST(cableTest, TransformsRoundTripOverSeveralComponents) {
    cableFixture fx(mixedMesh());
    fx.open();
    const int nModes = fx.c->nModes();  // 5 + 3 + 4
    const int nQ = fx.c->nQ();
    ASSERT_EQ(nModes, 12);
    ASSERT_EQ(nQ, 15);  // 6 + 4 + 5
    std::vector<double> modes(3 * nModes), nodal(3 * nQ), back(3 * nModes);
    for (int i = 0; i < 3 * nModes; ++i) modes[i] = std::sin(1.0 + i);
    cable::bwdTrans(fx.lib, fx.c->mesh(), 3, nodal.data(), modes.data());
    cable::fwdTrans(fx.lib, fx.c->mesh(), 3, back.data(), nodal.data());
    for (int i = 0; i < 3 * nModes; ++i) EXPECT_NEAR(back[i], modes[i], 1e-13) << i;
    // The last nodal value of component 2 is the value of the last element's modes at its right end.
    const double* last = modes.data() + 3 * nModes - 4;
    EXPECT_NEAR(nodal[3 * nQ - 1], last[0] + last[1] + last[2] + last[3], 1e-13);
}

void checkTransformsElementByElement(const resultsFolder& f);

// The transforms take runs of elements of one order through one product (a
// mesh of one order every component at once); each element must still get
// exactly what its own operator gives it, bit for bit.
TEST(cableTest, TransformsGiveEachElementItsOwnOperatorsBits) {
    // Runs of two order-4, three order-2 and one order-3 element, checked alongside the mixed mesh
    // and the default folder's mesh.
    resultsFolder runs;
    runs.cables[0].mesh = {storedElement{4, 1, 0}, storedElement{4, 1, 1}, storedElement{2, 2, 0},
                           storedElement{2, 2, 1}, storedElement{2, 2, 2}, storedElement{3, 1, 0}};
    for (const resultsFolder& f : {mixedMesh(), runs, resultsFolder{}}) {
        SCOPED_TRACE(std::to_string(f.cables[0].mesh.size()) + " elements");
        checkTransformsElementByElement(f);
    }
}

// Builds reference results one element at a time, using that element's Q x (P + 1) value matrix
// and (P + 1) x Q forward matrix. It walks components, then elements, as the arrays are laid out,
// and demands identical bits. Inputs span magnitudes from 1e-3 to 1e3.
void checkTransformsElementByElement(const resultsFolder& f) {
    cableFixture fx(f);
    fx.open();
    const int components = 3;
    const int nModes = fx.c->nModes();
    const int nQ = fx.c->nQ();
    std::vector<double> modes(components * nModes), nodal(components * nQ), back(components * nModes);
    for (int i = 0; i < components * nModes; ++i) modes[i] = std::sin(1.0 + i) * std::pow(10.0, i % 7 - 3);
    cable::bwdTrans(fx.lib, fx.c->mesh(), components, nodal.data(), modes.data());
    cable::fwdTrans(fx.lib, fx.c->mesh(), components, back.data(), nodal.data());
    std::vector<double> nodalByElement(nodal.size()), backByElement(back.size());
    int modal = 0;
    int points = 0;
    for (int c = 0; c < components; ++c)
        for (const element& e : fx.c->mesh()) {
            const basis& b = fx.lib[e.P];
            matrixOp::MV(e.Q, e.P + 1, b.V.data(), modes.data() + modal, nodalByElement.data() + points);
            matrixOp::MV(e.P + 1, e.Q, b.fwd.data(), nodal.data() + points, backByElement.data() + modal);
            modal += e.P + 1;
            points += e.Q;
        }
    for (std::size_t i = 0; i < nodal.size(); ++i)
        EXPECT_EQ(std::bit_cast<std::uint64_t>(nodal[i]), std::bit_cast<std::uint64_t>(nodalByElement[i])) << i;
    for (std::size_t i = 0; i < back.size(); ++i)
        EXPECT_EQ(std::bit_cast<std::uint64_t>(back[i]), std::bit_cast<std::uint64_t>(backByElement[i])) << i;
}


// dds takes the modes, the two outer values and beta. A constant has zero derivative everywhere.
// The linear field a s, running from 0 to a L, has derivative a, so only mode 0 of each element is
// nonzero, for every beta tried.
TEST(cableTest, DdsOfConstantAndLinearFields) {
    cableFixture fx(mixedMesh());
    fx.open();
    const elementList& mesh = fx.c->mesh();
    const double L = fx.c->length();
    const int nModes = fx.c->nModes();
    std::vector<double> out(nModes);
    for (double beta : {-0.5, 0.0, 0.5}) {
        const std::vector<double> constant = modesOf(fx.lib, mesh, [](double) { return 2.5; });
        fx.c->dds(constant.data(), 2.5, 2.5, beta, out.data());
        for (int i = 0; i < nModes; ++i) EXPECT_NEAR(out[i], 0.0, 1e-12) << "beta " << beta << " mode " << i;

        const double a = -3.0;
        const std::vector<double> linear = modesOf(fx.lib, mesh, [&](double s) { return a * s; });
        fx.c->dds(linear.data(), 0.0, a * L, beta, out.data());
        int offset = 0;
        for (const element& e : mesh) {
            EXPECT_NEAR(out[offset], a, 1e-12) << "beta " << beta;
            for (int i = 1; i <= e.P; ++i) EXPECT_NEAR(out[offset + i], 0.0, 1e-12) << "beta " << beta;
            offset += e.P + 1;
        }
    }
}

// Modes 0, 5 and 8 start the three elements (5 + 3 + 4 modes), so setting only those makes the
// field constant on each element.
TEST(cableTest, DdsBetaChoosesTheSideOfEachInterface) {
    cableFixture fx(mixedMesh());
    fx.open();
    const int nModes = fx.c->nModes();
    // Piecewise constant 1, 2, 4 with matching outer values.
    std::vector<double> u(nModes, 0.0);
    u[0] = 1.0;
    u[5] = 2.0;
    u[8] = 4.0;
    std::vector<double> out(nModes);
    auto elementIsFlat = [&](int first, int count) {
        for (int i = first; i < first + count; ++i)
            if (std::fabs(out[i]) > 1e-12) return false;
        return true;
    };
    // Left values at interfaces: the jump shows in the element right of it.
    fx.c->dds(u.data(), 1.0, 4.0, -0.5, out.data());
    EXPECT_TRUE(elementIsFlat(0, 5));
    EXPECT_FALSE(elementIsFlat(5, 3));
    EXPECT_FALSE(elementIsFlat(8, 4));
    // Right values: the jump shows in the element left of it.
    fx.c->dds(u.data(), 1.0, 4.0, 0.5, out.data());
    EXPECT_FALSE(elementIsFlat(0, 5));
    EXPECT_FALSE(elementIsFlat(5, 3));
    EXPECT_TRUE(elementIsFlat(8, 4));
    // Mode 0 is the mean derivative: the jump of 1 over the first element's length 0.5.
    EXPECT_NEAR(out[0], 1.0 / 0.5, 1e-12);
}

}  // namespace
}  // namespace kelva
