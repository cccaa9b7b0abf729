// Tests that need a client program installed on the machine (a browser,
// ParaView, VTK's Python modules) skip where it is missing, with a line that
// says what to install; the test script collects these lines. CI sets
// KELVA_REQUIRE_CLIENTS=1, under which a missing client fails the test, so
// that a broken installation cannot pass as a skip.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string_view>

namespace kelva::test {

inline bool clientsRequired() {
    const char* value = std::getenv("KELVA_REQUIRE_CLIENTS");
    return value != nullptr && std::string_view(value) == "1";
}

}  // namespace kelva::test

// Ends the test: skipped, or failed under KELVA_REQUIRE_CLIENTS=1.
#define KELVA_SKIP_WITHOUT_CLIENT(missing, package)                                                              \
    do {                                                                                                         \
        if (::kelva::test::clientsRequired())                                                                    \
            FAIL() << "FAILED (KELVA_REQUIRE_CLIENTS=1): " << missing << " not found; install " << package; \
        GTEST_SKIP() << "SKIPPED: " << missing << " not found; install " << package << " to run this test";  \
    } while (0)
