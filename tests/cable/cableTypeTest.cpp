// Reading a cable type: density, mass and size derived from the keys given,
// hydrodynamic coefficients, and the material law it owns.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <typeinfo>

#include "cable/cableType.h"
#include "input/globals.h"
#include "input/reader.h"
#include "materials/exponentialCable.h"
#include "support/caseFixture.h"
#include "support/testSupport.h"

namespace kelva {
namespace {

const double pi = 3.141592653589793;

// Passes the fixed second argument kelva_cabletype to the shared case file fixture.
struct caseFile : test::caseFile {
    explicit caseFile(const std::string& text) : test::caseFile(text, "kelva_cabletype") {}
};

// Every case gets a material model for type 2, so type reading gets as far as the density checks.
const std::string materialLines =
    "cableType2.materialModel.type = exponential\n"
    "cableType2.materialModel.EA = 2e8\n";

// Type 2 of cable line1 with the given type lines (without their type key).
std::string typeCase(const std::string& lines) {
    std::string text = "line1.typeNumber = 2\n" + materialLines;
    std::string line;
    for (char ch : lines + "|") {
        if (ch != '|') {
            line += ch;
        } else if (!line.empty()) {
            text += "cableType2." + line + "\n";
            line.clear();
        }
    }
    return text;
}

// Reads the type that cable line1 uses from a case file holding the text.
std::unique_ptr<cableType> readType(const std::string& text) {
    caseFile c(text);
    return std::make_unique<cableType>(*c.r, "line1");
}

struct derivation {
    std::string keys;
    double rho, gamma0, area, diameter;
};

double diameterOf(double area) { return 2 * std::sqrt(area / pi); }
double areaOf(double diameter) { return 0.25 * pi * diameter * diameter; }

// With water density 1000 after reset, gamma0 = rho x area, so 60 / 0.01 gives rho 6000. Area
// comes from gamma0 / rho when both are given, else from the diameter. The diameter is derived
// from the area only when not given, and wet gamma0 scales by (rho - 1000) / rho.
TEST(cableType, derivesMissingDensityMassAndSize) {
    globals::reset();
    const derivation rows[] = {
        {"gamma0 = 60|area = 0.01", 6000, 60, 0.01, diameterOf(0.01)},
        {"gamma0 = 60|area = 0.01|diameter = 0.5", 6000, 60, 0.01, 0.5},  // a disagreeing diameter is kept
        {"gamma0 = 60|diameter = 0.1", 60 / areaOf(0.1), 60, areaOf(0.1), 0.1},
        {"rho = 7850|gamma0 = 60|area = 0.01", 7850, 60, 0.01, diameterOf(0.01)},
        {"rho = 7850|gamma0 = 60|area = 0.01|diameter = 0.5", 7850, 60, 0.01, 0.5},
        {"rho = 8000|gamma0 = 60", 8000, 60, 60.0 / 8000, diameterOf(60.0 / 8000)},
        {"rho = 8000|gamma0 = 60|diameter = 0.5", 8000, 60, 60.0 / 8000, 0.5},
        {"rho = 7850|area = 0.01", 7850, 78.5, 0.01, diameterOf(0.01)},
        {"rho = 7850|area = 0.01|diameter = 0.5", 7850, 78.5, 0.01, 0.5},
        {"rho = 7850|diameter = 0.1", 7850, areaOf(0.1) * 7850, areaOf(0.1), 0.1},
    };
    for (const derivation& row : rows) {
        const auto type = readType(typeCase(row.keys));
        EXPECT_DOUBLE_EQ(type->rho(), row.rho) << row.keys;
        EXPECT_DOUBLE_EQ(type->gamma0(), row.gamma0) << row.keys;
        EXPECT_DOUBLE_EQ(type->area(), row.area) << row.keys;
        EXPECT_DOUBLE_EQ(type->diameter(), row.diameter) << row.keys;
        EXPECT_DOUBLE_EQ(type->wetGamma0(), row.gamma0 * (row.rho - 1000) / row.rho) << row.keys;
    }
}

TEST(cableType, steelChainOfKnownSizeInDenserWater) {
    globals::reset();
    const auto type = readType(typeCase("rho = 7850|diameter = 0.1"));
    EXPECT_NEAR(type->area(), 0.007854, 1e-6);
    EXPECT_NEAR(type->gamma0(), 61.654, 1e-3);
    EXPECT_NEAR(type->wetGamma0(), 53.800, 1e-3);

    globals::set(3, {0, 0, -9.81}, 1025.0, 1.0, 0.0);
    const auto salt = readType(typeCase("rho = 7850|diameter = 0.1"));
    EXPECT_DOUBLE_EQ(salt->wetGamma0(), salt->gamma0() * (7850.0 - 1025.0) / 7850.0);
    globals::reset();
}

// Each case exits with code 1 in a child. The three messages differ in layout, and area or
// diameter alone still counts as neither.
TEST(cableType, missingDensityDataEndsTheRun) {
    globals::reset();
    const std::string neither = "FATAL ERROR: EITHER rho AND/OR gamma0 MUST BE DEFINED FOR CABLE TYPEcableType2\n";
    const std::string onlyRho =
        "FATAL ERROR: ONLY RHO IS FOUND. NEED AT LEAST ONE OF: gamma0,diameter,area, FOR CABLE TYPEcableType2\n";
    const std::string onlyGamma0 =
        "* * * * * * * * * * * A FATAL ERROR HAS OCCURED * * * * * * * * * * *\n\n\t"
        "ONLY gamma0 IS FOUND. NEED AT LEAST ONE OF: rho,diameter,area, FOR CABLE TYPE cableType2\n\n\n"
        "* * * Terminating kelva simulation * * * \n\n\n";
    const std::pair<std::string, std::string> cases[] = {
        {"", neither}, {"area = 0.01|diameter = 0.1", neither}, {"rho = 7850", onlyRho}, {"gamma0 = 60", onlyGamma0}};
    for (const auto& [keys, message] : cases) {
        const auto result = test::runInChild([&keys = keys] { readType(typeCase(keys)); });
        EXPECT_EQ(result.exitCode, 1) << keys;
        EXPECT_EQ(result.output, message) << keys;
    }
}

// CM fills CMn only when CMn is absent, as the full case's CMn 0.9 beside CM 7 shows. Coefficients
// not given read as 0, the name key replaces the default type name line1, and the material is the
// exponential model from materialLines.
TEST(cableType, coefficientsNameAndMaterial) {
    globals::reset();
    const auto plain = readType(typeCase("rho = 7850|diameter = 0.1|CM = 1"));
    EXPECT_EQ(plain->typeKey(), "cableType2");
    EXPECT_EQ(plain->typeName(), "line1");
    EXPECT_EQ(plain->CMn(), 1.0);  // .CM stands in for a missing .CMn
    EXPECT_EQ(plain->CMt(), 0.0);
    EXPECT_EQ(plain->CDn(), 0.0);
    EXPECT_EQ(plain->CDtLinear(), 0.0);
    EXPECT_EQ(typeid(plain->material()), typeid(exponentialCable));
    EXPECT_EQ(plain->material().EA(), 2e8);

    const auto full = readType(typeCase(
        "rho = 7850|diameter = 0.1|name = chain|CDn = 1.2|CDt = 0.3|CDnLinear = 4|CDtLinear = 5|CMn = 0.9|CM = 7|"
        "CMt = 0.2"));
    EXPECT_EQ(full->typeName(), "chain");
    EXPECT_EQ(full->CDn(), 1.2);
    EXPECT_EQ(full->CDt(), 0.3);
    EXPECT_EQ(full->CDnLinear(), 4.0);
    EXPECT_EQ(full->CDtLinear(), 5.0);
    EXPECT_EQ(full->CMn(), 0.9);
    EXPECT_EQ(full->CMt(), 0.2);
}

// Without typeNumber, the bare cableType key is read. Area is 5 / 1000 = 0.005, and wet gamma0 is
// 0 because rho equals the water density. A type with no material lines stops the run, and only
// the start of its message is checked.
TEST(cableType, withoutTypeNumberTheTypeKeyIsBare) {
    globals::reset();
    const auto type = readType(
        "cableType.rho = 1000\ncableType.gamma0 = 5\n"
        "cableType.materialModel.type = linearised\ncableType.materialModel.EA = 3\n");
    EXPECT_EQ(type->typeKey(), "cableType");
    EXPECT_EQ(type->area(), 0.005);
    EXPECT_EQ(type->wetGamma0(), 0.0);
    EXPECT_EQ(type->material().EA(), 3.0);

    const auto result = test::runInChild([] { readType("line1.typeNumber = 4\ncableType4.rho = 1000\n"); });
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.output.rfind("FATAL ERROR: No material model named \nChoices are: \n", 0), 0u) << result.output;
}

}  // namespace
}  // namespace kelva
