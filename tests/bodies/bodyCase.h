// Helpers of the body tests: a case written from text with its reader, global
// settings restored around each test, and the exact texts of the fatal frames.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "input/globals.h"
#include "input/reader.h"
#include "support/testSupport.h"

namespace kelva::test {

struct bodyCase {
    tempFolder dir{"kelva_body"};
    std::unique_ptr<reader> r;
    explicit bodyCase(const std::string& text) {
        writeText(dir.file("setup.txt"), text);
        r = std::make_unique<reader>(dir.str());
    }
};

// Three dimensions, water 1025 kg/m3, gravity (0, 0, -9.81) for every test.
class bodyTest : public ::testing::Test {
protected:
    void SetUp() override {
        globals::reset();
        globals::set(3, {0.0, 0.0, -9.81}, 1025.0, 1.0, 0.0);
    }
    void TearDown() override { globals::reset(); }
};

inline const std::string terminateText = "* * * Terminating kelva simulation * * * \n\n\n";

inline std::string fatalFrame(const std::string& message) {
    return "* * * * * * * * * * * A FATAL ERROR HAS OCCURED * * * * * * * * * * *\n\n\t" + message + "\n\n\n" +
           terminateText;
}

inline std::string sizeFatal(int found, int expected, const std::string& name) {
    return "Expected vector of size " + std::to_string(expected) + " for input " + name + ". Found length " +
           std::to_string(found) + "\n" + fatalFrame("");
}

inline std::string notFoundFatal(const std::string& key, const std::string& example = "") {
    std::string text = "* * * FATAL ERROR * * * \n\tCannot find value of " + key + " in input file. \n\n";
    if (!example.empty()) text += "Expected input of format : \n\t" + key + " = " + example + "\n\n\n";
    return text + terminateText;
}

}  // namespace kelva::test
