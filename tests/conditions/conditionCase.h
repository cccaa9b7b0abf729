// Helpers of the condition tests: a case written from text with its reader,
// and the exact texts of the fatal frames the conditions end with.
#pragma once

#include <memory>
#include <string>

#include "input/reader.h"
#include "support/testSupport.h"

namespace kelva::test {

struct conditionCase {
    tempFolder dir{"kelva_bc"};
    std::unique_ptr<reader> r;
    explicit conditionCase(const std::string& text) {
        writeText(dir.file("setup.txt"), text);
        r = std::make_unique<reader>(dir.str());
    }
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

inline std::string notFoundFatal(const std::string& key) {
    return "* * * FATAL ERROR * * * \n\tCannot find value of " + key + " in input file. \n\n" + terminateText;
}

}  // namespace kelva::test
