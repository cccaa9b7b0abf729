// A case written from text into a scratch folder with its reader, and the
// exact texts of the fatal frames, shared by the tests of every subsystem.
#pragma once

#include <memory>
#include <string>

#include "input/reader.h"
#include "support/testSupport.h"

namespace kelva::test {

struct caseFile {
    explicit caseFile(const std::string& text, const std::string& tag = "kelva_case") : folder(tag) {
        writeText(folder.file("setup.txt"), text);
        r = std::make_unique<reader>(folder.str());
    }
    tempFolder folder;
    std::unique_ptr<reader> r;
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
