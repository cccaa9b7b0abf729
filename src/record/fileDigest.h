// The SHA-256 of a file's bytes, by OpenSSL's libcrypto, written as
// sha256sum writes it (64 lower-case hexadecimal digits), so that a user
// checks an output of a run against its record with sha256sum.
#pragma once

#include <string>
#include <string_view>

namespace kelva {

class fileDigest {
public:
    // "" when the file cannot be read.
    static std::string sha256Of(const std::string& path);
    static std::string sha256OfText(std::string_view text);
};

}  // namespace kelva
