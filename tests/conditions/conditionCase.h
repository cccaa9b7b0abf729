// Helpers of the condition tests: a case written from text with its reader,
// and the exact texts of the fatal frames the conditions end with.
#pragma once

#include <memory>
#include <string>

#include "input/reader.h"
#include "support/caseFixture.h"

namespace kelva::test {

struct conditionCase : caseFile {
    explicit conditionCase(const std::string& text) : caseFile(text, "kelva_bc") {}
};

}  // namespace kelva::test
