// Creation of material laws by name, and the shared registry behaviour that
// every factory relies on.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>

#include "input/reader.h"
#include "materials/asymptoticCable.h"
#include "materials/biLinearCable.h"
#include "materials/exponentialCable.h"
#include "materials/linearisedCable.h"
#include "materials/materialFactory.h"
#include "materials/polynomialCable.h"
#include "input/registryFactory.h"
#include "support/caseFixture.h"
#include "support/testSupport.h"

namespace kelva {
namespace {

// Adds this test's folder prefix to the shared case fixture; c.r is the reader on its setup file.
struct caseFile : test::caseFile {
    explicit caseFile(const std::string& text) : test::caseFile(text, "kelva_factory") {}
};

// Every law below is built from these keys under the prefix line.materialModel, and each reports
// EA as 1e6.
const std::string materialKeys =
    "line.materialModel.EA = 1e6\n"
    "line.materialModel.C = [1e6]\n";

// Both biLinear and bilinear map to biLinearCable, so six names give a registry of size 6 over
// five types.
TEST(materialFactory, everyNameMakesItsLawWithTheGivenPrefix) {
    const std::pair<std::string, const std::type_info*> names[] = {
        {"polynomial", &typeid(polynomialCable)},   {"linearised", &typeid(linearisedCable)},
        {"asymptotic", &typeid(asymptoticCable)},   {"exponential", &typeid(exponentialCable)},
        {"biLinear", &typeid(biLinearCable)},       {"bilinear", &typeid(biLinearCable)},
    };
    caseFile c(materialKeys);
    for (const auto& [name, type] : names) {
        auto law = materialFactory::create(*c.r, name, "line.materialModel");
        ASSERT_NE(law, nullptr) << name;
        EXPECT_EQ(typeid(*law), *type) << name;
        EXPECT_DOUBLE_EQ(law->EA(), 1e6) << name;
    }
    EXPECT_EQ(materialFactory::getRegistry().size(), 6u);
}

TEST(materialFactory, unknownNameListsTheChoicesInDescendingOrder) {
    // Descending order puts bilinear before biLinear, because 'l' sorts after 'L'.
    const std::string choices =
        "Choices are: \n\tpolynomial\n\tlinearised\n\texponential\n\tbilinear\n\tbiLinear\n\tasymptotic\n";
    // Lookups are exact: a capital letter or the empty name is not a law.
    for (const std::string name : {"steel", "BiLinear", ""}) {
        // Each name runs in its own child, because an unknown name ends the process.
        const auto result = test::runInChild([&] {
            caseFile c(materialKeys);
            materialFactory::create(*c.r, name, "line.materialModel");
        });
        EXPECT_EQ(result.exitCode, 1) << name;
        EXPECT_EQ(result.output, "FATAL ERROR: No material model named " + name + "\n" + choices) << name;
    }
}

// A registry of its own, so that the checks below do not touch the real ones.
struct shape {
    virtual ~shape() = default;
    virtual int sides() const = 0;
};
// triangle and square accept the int that shapeRegistry hands to its makers and ignore it.
struct triangle : shape {
    explicit triangle(int) {}
    int sides() const override { return 3; }
};
struct square : shape {
    explicit square(int) {}
    int sides() const override { return 4; }
};
using shapeRegistry = registryFactory<shape, int>;

// An empty registry still prints the Choices header, with nothing under it. A second maker
// registered under the same name replaces the first, so poly builds a square with 4 sides.
TEST(registryFactory, laterRegistrationWinsAndAnEmptyRegistryListsNothing) {
    using emptyRegistry = registryFactory<shape, double>;  // nothing is ever registered here
    // The caller passes the message prefix, and create appends the requested name to it.
    const auto empty = test::runInChild([] { emptyRegistry::create("FATAL ERROR: No shape named ", "circle", 0.0); });
    EXPECT_EQ(empty.exitCode, 1);
    EXPECT_EQ(empty.output, "FATAL ERROR: No shape named circle\nChoices are: \n");

    shapeRegistry::registerMaker("poly", &registryMaker<shape, triangle, int>::create);
    shapeRegistry::registerMaker("poly", &registryMaker<shape, square, int>::create);
    EXPECT_EQ(shapeRegistry::getRegistry().size(), 1u);
    EXPECT_EQ(shapeRegistry::create("FATAL ERROR: No shape named ", "poly", 0)->sides(), 4);
}

}  // namespace
}  // namespace kelva
