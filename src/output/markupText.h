// Names from the case (cable names) written into JSON strings and XML text.
// The case may give any bytes: quotes and markup characters are escaped, and
// what these formats cannot hold is replaced by U+FFFD so that the output
// stays well-formed: bytes that are not UTF-8 in both, and in XML the control
// characters that XML 1.0 forbids even as references (JSON escapes them).
#pragma once

#include <string>

namespace kelva {

class markupText {
public:
    // The text as a JSON string, quotes included.
    static std::string json(const std::string& text);
    // The text as XML character data or attribute value.
    static std::string xml(const std::string& text);
};

}  // namespace kelva
