// What the program was built from, for its record and --version.
#pragma once

#include <string>

namespace kelva {

class buildInfo {
public:
    static std::string version();
    // `git describe --always --dirty --tags` of the checkout at configure
    // time; "unknown" when the sources were no git checkout.
    static std::string commit();
};

}  // namespace kelva
