// Tension and stiffness of every material law, its keys and defaults, and the
// switch between physical and scaled units.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "input/reader.h"
#include "materials/exponentialCable.h"
#include "materials/materialFactory.h"
#include "materials/materialModel.h"
#include "materials/polynomialCable.h"
#include "support/caseFixture.h"
#include "support/testSupport.h"

namespace kelva {
namespace {

// lawKeys writes every key line under this prefix, and makeLaw hands the same prefix to each law,
// so a law finds the keys written for it; the fatal-error text in
// missingStiffnessIsAMissingRequiredKey quotes the full key built from it.
const std::string prefix = "cableType1.materialModel";

// A case file holding the given lines, and a reader on it.
struct caseFile : test::caseFile {
    // Passes the text and a fixed name to the shared fixture; its reader r is what makeLaw passes
    // to each law.
    explicit caseFile(const std::string& text) : test::caseFile(text, "kelva_material") {}
};

// The type "base" builds the plain materialModel itself; every other type name, including both
// spellings "biLinear" and "bilinear", goes through materialFactory::create.
std::unique_ptr<materialModel> makeLaw(const std::string& type, const std::string& keys) {
    caseFile c(keys);
    if (type == "base") return std::make_unique<materialModel>(*c.r, prefix);
    return materialFactory::create(*c.r, type, prefix);
}

// One expected point of a law: the tension for a strain and strain rate, and the slope that
// dTdEpsilon must give for that strain alone.
struct lawPoint {
    double strain;
    double strainRate;
    double tension;
    double slope;  // dT/dstrain
};

// label names the test instance and is printed by PrintTo, type is what makeLaw dispatches on, and
// keys is case-file text built by lawKeys.
struct lawCase {
    std::string label;
    std::string type;
    std::string keys;
    std::vector<lawPoint> points;
};

// Key lines under the material prefix, from "EA = 1|xi = 2".
std::string lawKeys(const std::string& lines) {
    // Each '|' closes a line and the return writes the text after the last one, so "EA = 1|xi = 2"
    // becomes two lines, "cableType1.materialModel.EA = 1" and "cableType1.materialModel.xi = 2",
    // each ending in a newline.
    std::string text;
    std::string line;
    for (char ch : lines) {
        if (ch == '|') {
            text += prefix + "." + line + "\n";
            line.clear();
        } else {
            line += ch;
        }
    }
    return text + prefix + "." + line + "\n";
}

// Euler's number, used for the expected exponential-law values.
const double e = std::exp(1.0);

// The plain law gives EA*strain + xi*rate, e.g. 100*0.1 + 10*2 = 30 and 100*(-0.1) + 10*2 = 10.
// biLinear multiplies a compressive result by compressionScale, so strain -0.1 at rate -2 gives
// 0.5*(-10 - 20) = -15. Without that key, bilinear gives 0 in compression even with a positive
// rate.
std::vector<lawCase> lawCases() {
    // For polynomial with C = [10 20 30], strain 0.1 gives 10*0.1 + 20*0.01 + 30*0.001 + 1*2 =
    // 3.23, with slope 10 + 2*20*0.1 + 3*30*0.01 = 14.9. At -0.1 the tension is 0, but the slope
    // 6.9 still follows the polynomial. The exponential points fit T0*(exp(expCoeff*strain) - 1) +
    // xi*rate, i.e. 2*(e - 1) + 3, with slope 20*e. The linearised tensions fit EA*eps0*(1 +
    // strain) with no rate term.
    return {
        {"base", "base", lawKeys("EA = 100|xi = 10"), {{0.1, 2, 30, 100}, {0, 3, 30, 100}, {-0.1, 2, 10, 100}}},
        {"biLinearScaled", "biLinear", lawKeys("EA = 100|xi = 10|compressionScale = 0.5"),
         {{0.1, 2, 30, 100}, {0, 3, 30, 100}, {-0.1, 2, 5, 100}, {-0.1, -2, -15, 100}}},
        {"bilinearDefaultSlack", "bilinear", lawKeys("EA = 100|xi = 10"),
         {{0.1, 2, 30, 100}, {0, 3, 30, 100}, {-0.1, 2, 0, 100}, {-1e-9, 50, 0, 100}}},
        {"linearised", "linearised", lawKeys("EA = 100|xi = 10|eps0 = 0.01"),
         {{0, 5, 1, 100}, {0.1, 5, 1.1, 100}, {-0.5, -7, 0.5, 100}}},
        {"linearisedDefaultEps0", "linearised", lawKeys("EA = 100"), {{0, 0, 100, 100}, {0.2, 3, 120, 100}}},
        {"asymptotic", "asymptotic", lawKeys("EA = 100|xi = 10|compressionScale = 0.5|offset = 0.01"),
         {{0.1, 2, 100 * (0.1 - 0.01 * std::tanh(10.0)) + 20, 100},
          {0, 2, 20, 100},
          {-0.02, 2, 50 * (-0.02 + 0.01 * std::tanh(2.0)), 100}}},
        // Default offset 1/EA: far beyond it the law is EA (strain - offset).
        {"asymptoticDefaultOffset", "asymptotic", lawKeys("EA = 1e4"), {{0.1, 0, 999, 1e4}, {-0.1, 5, 0, 1e4}}},
        {"exponential", "exponential", lawKeys("EA = 1|xi = 1|T0 = 2|expCoeff = 10"),
         {{0.1, 3, 2 * (e - 1) + 3, 20 * e}, {0, 3, 3, 20}, {-0.1, 3, 0, 20 / e}}},
        {"exponentialDefaults", "exponential", lawKeys("EA = 1|xi = 4"), {{0.3, 2, 8, 0}, {-0.3, 2, 0, 0}}},
        {"polynomial", "polynomial", lawKeys("EA = 1|xi = 1|C = [10 20 30]"),
         {{0.1, 2, 3.23, 14.9}, {0, 2, 2, 10}, {-0.1, 2, 0, 6.9}}},
        {"polynomialSingle", "polynomial", lawKeys("EA = 1|xi = 2|C = [50]"), {{0.2, 1, 12, 50}, {-0.2, 1, 0, 50}}},
    };
}

// gtest picks this overload up through the parameter's namespace, so failure messages show only
// the label and not the key text.
void PrintTo(const lawCase& c, std::ostream* out) { *out << c.label; }

// The fixture holds no state; each test builds its own law, so scaling a law in one test cannot
// reach another.
class materialLawTest : public ::testing::TestWithParam<lawCase> {};

TEST_P(materialLawTest, singlePointTensionAndStiffness) {
    const lawCase& c = GetParam();
    auto law = makeLaw(c.type, c.keys);
    for (const lawPoint& p : c.points) {
        // Seeded with a value no case expects, so a getForce that left its output unwritten fails
        // the check.
        double tension = -1234.5;
        law->getForce(p.strain, p.strainRate, tension);
        // The tolerance 1e-12*(1 + |T|) is absolute near zero tension and relative for large ones.
        EXPECT_NEAR(tension, p.tension, 1e-12 * (1 + std::abs(p.tension))) << "strain " << p.strain;
        EXPECT_NEAR(law->dTdEpsilon(p.strain), p.slope, 1e-12 * (1 + std::abs(p.slope))) << "strain " << p.strain;
    }
}

TEST_P(materialLawTest, batchMatchesSinglePoints) {
    const lawCase& c = GetParam();
    auto law = makeLaw(c.type, c.keys);
    std::vector<double> strain, rate, expected;
    for (const lawPoint& p : c.points) {
        strain.push_back(p.strain);
        rate.push_back(p.strainRate);
        expected.push_back(p.tension);
    }
    std::vector<double> tension(strain.size() + 1, -99.0);  // the extra entry must stay untouched
    // The count passed is the number of points, not the buffer length, so the last entry must keep
    // its -99. The double 7.5 is a value no case uses, and the results must still equal the
    // single-point ones.
    law->getForce(static_cast<int>(strain.size()), 7.5, strain.data(), rate.data(), tension.data());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(tension[i], expected[i], 1e-12 * (1 + std::abs(expected[i])));
    EXPECT_EQ(tension.back(), -99.0);
}

// In scaled units the law must give the physical tension divided by the force
// scale, for the strain rate multiplied by the time scale; and back again.
TEST_P(materialLawTest, scaledLawIsThePhysicalLawInScaledUnits) {
    const lawCase& c = GetParam();
    auto law = makeLaw(c.type, c.keys);
    const double F = 1e3, t = 2.0, L = 50.0;
    // makeNonDim returns false, the same value that isDimensional gives right after; makeDim below
    // returns true.
    EXPECT_FALSE(law->makeNonDim(F, t, L));
    EXPECT_FALSE(law->isDimensional());
    for (const lawPoint& p : c.points) {
        double tension = 0;
        // Base case with F = 1e3 and t = 2: EA becomes 100/1e3 = 0.1 and xi becomes 10/(1e3*2) =
        // 0.005. Strain 0.1 at the scaled rate 2*2 = 4 then gives 0.01 + 0.02 = 0.03, and 0.03*F =
        // 30.
        law->getForce(p.strain, p.strainRate * t, tension);
        EXPECT_NEAR(tension * F, p.tension, 1e-9 * (1 + std::abs(p.tension))) << "strain " << p.strain;
        // The strain needs no scaling, so only the force scale F is applied to the slope; the
        // looser 1e-9 allows for the divisions.
        EXPECT_NEAR(law->dTdEpsilon(p.strain) * F, p.slope, 1e-9 * (1 + std::abs(p.slope)));
    }
    // Back in physical units, the unscaled rate must again give the values listed in lawCases.
    EXPECT_TRUE(law->makeDim(F, t, L));
    for (const lawPoint& p : c.points) {
        double tension = 0;
        law->getForce(p.strain, p.strainRate, tension);
        EXPECT_NEAR(tension, p.tension, 1e-9 * (1 + std::abs(p.tension))) << "strain " << p.strain;
    }
}

// Each instance is named by its label, so labels must be unique and hold only characters gtest
// accepts in test names.
INSTANTIATE_TEST_SUITE_P(laws, materialLawTest, ::testing::ValuesIn(lawCases()),
                         [](const auto& info) { return info.param.label; });

// With only EA given, EI and xi read as 0 and the law starts in physical units.
TEST(materialModel, keysAndDefaults) {
    auto plain = makeLaw("base", lawKeys("EA = 5e8"));
    EXPECT_DOUBLE_EQ(plain->EA(), 5e8);
    EXPECT_DOUBLE_EQ(plain->EI(), 0.0);
    EXPECT_DOUBLE_EQ(plain->xi(), 0.0);
    EXPECT_TRUE(plain->isDimensional());

    auto full = makeLaw("base", lawKeys("EA = 5e8|EI = 300|xi = 7"));
    EXPECT_DOUBLE_EQ(full->EI(), 300.0);
    EXPECT_DOUBLE_EQ(full->xi(), 7.0);
}

TEST(materialModel, scalingActsOnceInEachDirection) {
    auto law = makeLaw("polynomial", lawKeys("EA = 1000|EI = 600|xi = 80|C = [1000]"));
    const double F = 1000, t = 4, L = 3;
    // A second makeNonDim must not scale again: EA = 1000/1000 = 1, EI = 600/(1000*3*3) and xi =
    // 80/(1000*4) = 0.02 after both calls.
    EXPECT_FALSE(law->makeNonDim(F, t, L));
    EXPECT_FALSE(law->makeNonDim(F, t, L));
    EXPECT_DOUBLE_EQ(law->EA(), 1.0);
    EXPECT_DOUBLE_EQ(law->EI(), 600.0 / (1000.0 * 3.0 * 3.0));
    EXPECT_DOUBLE_EQ(law->xi(), 0.02);
    double tension = 0;
    // C = [1000] scaled once gives 1, and rate 0 adds no damping, so strain 0.5 gives 0.5.
    law->getForce(0.5, 0, tension);
    EXPECT_DOUBLE_EQ(tension, 0.5);  // the coefficient was divided once only

    EXPECT_TRUE(law->makeDim(F, t, L));
    // A repeated makeDim must likewise restore each constant only once; 0.5*1000 = 500 below.
    EXPECT_TRUE(law->makeDim(F, t, L));
    EXPECT_DOUBLE_EQ(law->EA(), 1000.0);
    EXPECT_DOUBLE_EQ(law->EI(), 600.0);
    EXPECT_DOUBLE_EQ(law->xi(), 80.0);
    law->getForce(0.5, 0, tension);
    EXPECT_DOUBLE_EQ(tension, 500.0);
}

// The moment EI * curvature must come back in physical units whatever the
// scales: the scaled moment is the scaled stiffness times the scaled
// curvature (curvature * L), and a moment converts back with F * L.
TEST(materialModel, scaledBendingStiffnessGivesThePhysicalMoment) {
    const double EI = 3.5e4, curvature = 1.0 / 20.0;
    // The law is rebuilt for each L, so each check starts from physical values. With L = 20, the
    // scaled EI is 3.5e4/(2e8*400) = 4.375e-7, curvature*L = 1, and 4.375e-7*1*(2e8*20) = 1750 =
    // 3.5e4/20.
    for (const double L : {1.0, 20.0, 440.0}) {
        auto law = makeLaw("base", lawKeys("EA = 2e8|EI = 3.5e4"));
        const double F = 2e8, t = 0.7;
        law->makeNonDim(F, t, L);
        EXPECT_NEAR(law->EI() * (curvature * L) * F * L, EI * curvature, 1e-12 * EI * curvature) << "L = " << L;
        law->makeDim(F, t, L);
        EXPECT_NEAR(law->EI(), EI, 1e-12 * EI) << "L = " << L;
    }
}

// Each law scales its force constant as its definition says: T0 divided by
// F, the polynomial coefficients multiplied by the one reciprocal 1/F. With
// these numbers the two ways differ in the last bit.
TEST(materialModel, forceConstantsScaleAsTheirLawSays) {
    const double F = 3.0;
    // Guards that 3 really separates the two roundings, so the exact comparisons below can tell
    // the two scalings apart.
    ASSERT_NE(7.0 / F, 7.0 * (1.0 / F));
    auto exponential = makeLaw("exponential", lawKeys("EA = 3|T0 = 7|expCoeff = 2"));
    exponential->makeNonDim(F, 1.0, 1.0);
    // The reference dynamic_cast throws if the factory built another type, which fails the test
    // instead of reading a wrong object.
    EXPECT_EQ(dynamic_cast<exponentialCable&>(*exponential).T0(), 7.0 / F);
    exponential->makeDim(F, 1.0, 1.0);
    // The expected value is 7/F multiplied back by F, not 7, so makeDim must multiply the stored
    // constant rather than restore the read value.
    EXPECT_EQ(dynamic_cast<exponentialCable&>(*exponential).T0(), 7.0 / F * F);

    auto polynomial = makeLaw("polynomial", lawKeys("EA = 3|C = [7 7]"));
    polynomial->makeNonDim(F, 1.0, 1.0);
    for (const double c : dynamic_cast<polynomialCable&>(*polynomial).C()) EXPECT_EQ(c, 7.0 * (1.0 / F));
}

TEST(materialModel, hooksLeaveTheLawUnchanged) {
    auto law = makeLaw("base", lawKeys("EA = 100|xi = 10"));
    const double strain[] = {0.5}, rate[] = {1.0};
    law->init(1, 0.0, strain, rate);
    law->update(1.0, strain, rate);
    double tension = 0;
    law->getForce(0.5, 1.0, tension);
    // init and update must leave the law as built: 100*0.5 + 10*1 = 60.
    EXPECT_DOUBLE_EQ(tension, 60.0);
    EXPECT_DOUBLE_EQ(law->minStrain(), -1.0);
}

TEST(materialModel, missingStiffnessIsAMissingRequiredKey) {
    // runInChild returns the child's exit code and output, so a law that ends the run can be
    // checked without ending the tests.
    const auto result = test::runInChild([] { makeLaw("exponential", lawKeys("xi = 3")); });
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.output,
              "* * * FATAL ERROR * * * \n\tCannot find value of cableType1.materialModel.EA in input file. \n\n"
              "* * * Terminating kelva simulation * * * \n\n\n");
}

TEST(polynomialCable, missingOrEmptyCoefficientsEndTheRun) {
    const std::string expected =
        "Polynomial coefficients not defined in polynomialCable.\n"
        "Input example for p=4 polynomial:\n"
        "cableType1.materialModel.C = [1.0e3 2.0e3 3.0e3 4.0e3]; % gives for strain s: "
        "F=C(1)*s+C(2)*s^2+C(3)*s^3+C(4)*s^4\n\n"
        "* * * Terminating kelva simulation * * * \n\n\n";
    // Both a missing C key and an empty list must end the run with exit code 1 and the same
    // message.
    for (const std::string& text : {lawKeys("EA = 1"), lawKeys("EA = 1|C = []")}) {
        const auto result = test::runInChild([&] { makeLaw("polynomial", text); });
        EXPECT_EQ(result.exitCode, 1) << text;
        EXPECT_EQ(result.output, expected) << text;
    }
}

}  // namespace
}  // namespace kelva
