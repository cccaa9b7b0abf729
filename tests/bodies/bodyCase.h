// Helpers of the body tests: a case written from text with its reader, global
// settings restored around each test, and the exact texts of the fatal frames.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "input/globals.h"
#include "input/reader.h"
#include "support/caseFixture.h"

namespace kelva::test {

struct bodyCase : caseFile {
    explicit bodyCase(const std::string& text) : caseFile(text, "kelva_body") {}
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

}  // namespace kelva::test
