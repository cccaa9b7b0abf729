#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "cable/cable.h"
#include "cable/cableFixture.h"
#include "input/globals.h"

namespace kelva {
namespace {

using test::cableFixture;
using test::modesOf;
using test::resultsFolder;
using test::storedElement;

// A straight cable from (1, 2, 3) along (0.6, 0, 0.8), scaled by its length 100.
resultsFolder straightCable(double strain) {
    resultsFolder f;
    f.modal = test::straightLines(f, {{{1, 2, 3}, {0.6, 0.0, 0.8}, strain, {}, 100.0}});
    return f;
}

TEST(cableFieldsTest, UniformStrainGivesStrainTangentAndTension) {
    cableFixture fx(straightCable(0.01));
    fx.open();
    const double* eps = fx.c->getStrain();
    EXPECT_EQ(eps, fx.c->strain());
    fx.c->getMoment();
    fx.c->getTension(0.0);
    const int n = fx.c->nQ();
    const double dir[3] = {0.6, 0.0, 0.8};
    const std::vector<double> s = fx.c->sPlot();
    for (int i = 0; i < n; ++i) {
        EXPECT_NEAR(eps[i], 0.01, 1e-14) << i;
        EXPECT_NEAR(fx.c->strainRate()[i], 0.0, 1e-14) << i;
        // Scaled material: EA = 1, so the tension equals the strain.
        EXPECT_NEAR(fx.c->tensionMagnitude()[i], 0.01, 1e-14) << i;
        for (int d = 0; d < 3; ++d) {
            EXPECT_NEAR(fx.c->unitTangent()[d * n + i], dir[d], 1e-15);
            EXPECT_NEAR(fx.c->tensionVector()[d * n + i], 0.01 * dir[d], 1e-15);
            EXPECT_EQ(fx.c->bendingMoment()[d * n + i], 0.0);
            const double origin = (d + 1) / 100.0;
            EXPECT_NEAR(fx.c->nodalState()[d * n + i], origin + 1.01 * dir[d] * s[i], 1e-14);
        }
    }
    fx.c->updateTensionMagnitude();
    for (int i = 0; i < n; ++i) EXPECT_NEAR(fx.c->tensionMagnitude()[i], 0.01, 1e-14);
}

TEST(cableFieldsTest, StrainIsProjectedOntoEachElement) {
    resultsFolder f;
    cableFixture fx(f);
    fx.open();
    const int nModes = fx.c->nModes();
    const int n = fx.c->nQ();
    // q = (1, 3 s, 0): abs(q) - 1 = sqrt(1 + 9 s^2) - 1 is no polynomial.
    const std::vector<double> qy = modesOf(fx.lib, fx.c->mesh(), [](double s) { return 3.0 * s; });
    double* q = fx.c->state().state() + 3 * nModes;
    std::fill(q, q + 3 * nModes, 0.0);
    for (int e = 0; e < 4; ++e) q[5 * e] = 1.0;
    std::copy(qy.begin(), qy.end(), q + nModes);
    const double* eps = fx.c->getStrain();
    std::vector<double> modes(nModes), again(n);
    cable::fwdTrans(fx.lib, fx.c->mesh(), 1, modes.data(), eps);
    cable::bwdTrans(fx.lib, fx.c->mesh(), 1, again.data(), modes.data());
    const std::vector<double> s = fx.c->sPlot();
    double pointwiseGap = 0.0;
    for (int i = 0; i < n; ++i) {
        EXPECT_NEAR(again[i], eps[i], 1e-14) << i;
        pointwiseGap = std::max(pointwiseGap, std::fabs(eps[i] - (std::sqrt(1.0 + 9.0 * s[i] * s[i]) - 1.0)));
    }
    EXPECT_GT(pointwiseGap, 1e-9);
    EXPECT_LT(pointwiseGap, 1e-3);
}

TEST(cableFieldsTest, StrainRateIsTheTangentRateAlongTheTangent) {
    struct row {
        double rate[3];
        double expected;
    };
    const std::vector<row> rows = {{{0.6, 0.0, 0.8}, 1.0}, {{-0.8, 5.0, 0.6}, 0.0}, {{3.0, 1.0, 1.0}, 2.6}};
    cableFixture fx(straightCable(0.02));
    fx.open();
    const int nModes = fx.c->nModes();
    for (const row& c : rows) {
        double* rate = fx.c->state().tangentRate();
        for (int d = 0; d < 3; ++d)
            for (int e = 0; e < 4; ++e) rate[d * nModes + 5 * e] = c.rate[d];
        fx.c->getStrain();
        for (int i = 0; i < fx.c->nQ(); ++i) EXPECT_NEAR(fx.c->strainRate()[i], c.expected, 1e-14) << i;
    }
}

// A planar curve s -> angle(s) with unit tangent (cos, sin, 0): the bending
// moment is EI * curvature about z, and the shear adds t x (0, 0, EI * curvature')
// over the cube of the stretch.
struct planarCurve {
    std::string name;
    std::function<double(double)> angle, curvature;
    double curvatureSlope;
};

TEST(cableFieldsTest, BendingMomentAndShearOfPlanarCurves) {
    const double EI = 2.0;
    const double L = 10.0;
    const std::vector<planarCurve> curves = {
        {"circular arc R = 20", [](double s) { return s / 20.0; }, [](double) { return 1.0 / 20.0; }, 0.0},
        {"clothoid a = 100", [](double s) { return s * s / 200.0; }, [](double s) { return s / 100.0; }, 0.01},
    };
    // Scaled or not, the moment and the shear come out the same in physical
    // units: the scaled stiffness carries force times length squared.
    for (const int nonDimensionalise : {0, 1})
    for (const planarCurve& curve : curves) {
        SCOPED_TRACE("nonDimensionalise = " + std::to_string(nonDimensionalise));
        resultsFolder f;
        f.cables[0].length = L;
        f.cables[0].mesh.resize(10);
        f.cables[0].EA = 1.0;  // keeps the axial tension of the projection round-off tiny
        f.extraKeys = "nonDimensionalise = " + std::to_string(nonDimensionalise) + "\ncableType1.materialModel.EI = 2\n";
        cableFixture fx(f);
        fx.open();
        const int n = fx.c->nQ();
        const int nModes = fx.c->nModes();
        double* q = fx.c->state().state() + 3 * nModes;
        // The mesh is in the cable's own length unit; the curve is given in metres.
        const double unit = fx.c->scaling().lengthScale();
        const std::vector<double> qx =
            modesOf(fx.lib, fx.c->mesh(), [&](double s) { return std::cos(curve.angle(unit * s)); });
        const std::vector<double> qy =
            modesOf(fx.lib, fx.c->mesh(), [&](double s) { return std::sin(curve.angle(unit * s)); });
        // Stretched uniformly by 10 %: the moment divided by (1 + strain)^2 is
        // differentiated and divided once more by (1 + strain).
        const double stretch = 1.1;
        std::fill(q, q + 3 * nModes, 0.0);
        for (int i = 0; i < nModes; ++i) {
            q[i] = stretch * qx[i];
            q[nModes + i] = stretch * qy[i];
        }
        // The vertices hand back the end tangents pointing away from the cable, and the end moments.
        const double zero[3] = {0, 0, 0};
        const double startTangent[3] = {-1.0, 0.0, 0.0};
        const double endTangent[3] = {std::cos(curve.angle(L)), std::sin(curve.angle(L)), 0.0};
        fx.c->setVertexValues(1, zero, startTangent, zero);
        fx.c->setVertexValues(2, zero, endTangent, zero);
        const double startForces[6] = {0, 0, 0, 0, 0, -EI * curve.curvature(0.0)};
        const double endForces[6] = {0, 0, 0, 0, 0, EI * curve.curvature(L)};
        fx.c->setVertexForces(1, startForces);
        fx.c->setVertexForces(2, endForces);

        fx.c->getStrain();
        fx.c->getMoment();
        std::vector<double> s = fx.c->sPlot();
        fx.c->scaling().makeDimPosition(n, s.data());
        std::vector<double> moment(fx.c->bendingMoment(), fx.c->bendingMoment() + 3 * n);
        fx.c->scaling().makeDimTorque(3 * n, moment.data());
        // Discretisation, not round-off, bounds these: order-4 projections of the
        // trigonometric tangent on elements 1 long leave moments within 2e-8
        // (falling as h^5 under refinement), the shear, one derivative further, within 3e-7.
        for (int i = 0; i < n; ++i) {
            EXPECT_NEAR(moment[i], 0.0, 5e-8) << curve.name;
            EXPECT_NEAR(moment[n + i], 0.0, 5e-8) << curve.name;
            EXPECT_NEAR(moment[2 * n + i], EI * curve.curvature(s[i]), 5e-8) << curve.name << " " << i;
        }
        fx.c->getTension(0.0);
        std::vector<double> tension(fx.c->tensionVector(), fx.c->tensionVector() + 3 * n);
        std::vector<double> magnitude(fx.c->tensionMagnitude(), fx.c->tensionMagnitude() + n);
        fx.c->scaling().makeDimForce(3 * n, tension.data());
        fx.c->scaling().makeDimForce(n, magnitude.data());
        const double shear = EI * curve.curvatureSlope / (stretch * stretch * stretch);
        for (int i = 0; i < n; ++i) {
            const double t[2] = {fx.c->unitTangent()[i], fx.c->unitTangent()[n + i]};
            const double T = magnitude[i];
            EXPECT_NEAR(tension[i] - T * t[0], t[1] * shear, 1e-6) << curve.name << " " << i;
            EXPECT_NEAR(tension[n + i] - T * t[1], -t[0] * shear, 1e-6) << curve.name << " " << i;
        }
    }
}

TEST(cableFieldsTest, BendingIsLeftOutBelowThreeDimensions) {
    resultsFolder f;
    f.dim = 2;
    f.extraKeys = "cableType1.materialModel.EI = 5\n";
    f.modal = test::straightLines(f, {{{0, -50}, {0.6, 0.8}, 0.01, {}, 100.0}});
    testing::internal::CaptureStdout();
    cableFixture fx(f);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "WARNING: bending stiffness of cable cable1 is not used in 2 space dimensions.\n");
    globals::set(*fx.r);
    fx.open();
    fx.c->getStrain();
    fx.c->getMoment();
    fx.c->getTension(0.0);
    globals::reset();
    const int n = fx.c->nQ();
    for (int i = 0; i < n; ++i) {
        EXPECT_NEAR(fx.c->strain()[i], 0.01, 1e-14);
        EXPECT_EQ(fx.c->bendingMoment()[i], 0.0);
        EXPECT_EQ(fx.c->bendingMoment()[n + i], 0.0);
        EXPECT_NEAR(fx.c->tensionVector()[i], 0.006, 1e-15);
        EXPECT_NEAR(fx.c->tensionVector()[n + i], 0.008, 1e-15);
    }
}

TEST(cableFieldsTest, IntegratePositionRebuildsPositionsFromTangent) {
    resultsFolder f;
    cableFixture fx(f);
    fx.open();
    const int nModes = fx.c->nModes();
    const elementList& mesh = fx.c->mesh();
    // r(s) = (2 + s, s^2 / 2, -1) with q = (1, s, 0): polynomial, so every projection is exact.
    const std::vector<std::function<double(double)>> r = {
        [](double s) { return 2.0 + s; }, [](double s) { return 0.5 * s * s; }, [](double) { return -1.0; }};
    const std::vector<std::function<double(double)>> q = {
        [](double) { return 1.0; }, [](double s) { return s; }, [](double) { return 0.0; }};
    double* state = fx.c->state().state();
    std::vector<double> exact(3 * nModes);
    for (int d = 0; d < 3; ++d) {
        const std::vector<double> rd = modesOf(fx.lib, mesh, r[d]);
        const std::vector<double> qd = modesOf(fx.lib, mesh, q[d]);
        std::copy(rd.begin(), rd.end(), exact.begin() + d * nModes);
        std::copy(qd.begin(), qd.end(), state + (3 + d) * nModes);
        // Keep only the element means of the position.
        for (int e = 0; e < 4; ++e) state[d * nModes + 5 * e] = rd[5 * e];
    }
    const std::vector<double> s = fx.c->sPlot();
    for (int pass = 0; pass < 2; ++pass) {
        fx.c->integratePosition();
        for (int i = 0; i < 3 * nModes; ++i) EXPECT_NEAR(state[i], exact[i], 1e-14) << "pass " << pass << " " << i;
        for (int i = 0; i < fx.c->nQ(); ++i) {
            for (int d = 0; d < 3; ++d)
                EXPECT_NEAR(fx.c->nodalState()[d * fx.c->nQ() + i], r[d](s[i]), 1e-14) << "pass " << pass;
        }
    }
}

TEST(cableFieldsTest, SPlotCoordinates) {
    resultsFolder f;
    f.cables[0].length = 2.0;
    f.cables[0].mesh = {storedElement{0, 0, 0}, storedElement{0, 0, 0}};
    cableFixture orderZero(f, 4);
    orderZero.c->printOpen(*orderZero.r, 1, 'a');
    EXPECT_EQ(orderZero.c->sPlot(), (std::vector<double>{0.0, 1.0, 1.0, 2.0}));

    cableFixture quartic{resultsFolder{}};
    const std::vector<double> s = quartic.c->sPlot();  // four elements 25 long from the case
    const std::vector<double>& z = quartic.lib[4].z;
    ASSERT_EQ(s.size(), 24u);  // 20 modes + one added point per element for four elements
    for (int e = 0; e < 4; ++e)
        for (int k = 0; k < 6; ++k) EXPECT_NEAR(s[6 * e + k], 25.0 * e + 12.5 * (1.0 + z[k]), 1e-12);
}

}  // namespace
}  // namespace kelva
