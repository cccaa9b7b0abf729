// The numbers of our own options, each read whole and in plain decimal form,
// so that a typo such as "2x", "0x10" or "1e999" is refused with one message
// form instead of being read in part, as another number, or as infinity.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kelva {

class numberText {
public:
    // The whole text as a finite decimal number ('+' or '-' sign, digits,
    // decimal point, exponent); nothing otherwise.
    static std::optional<double> decimal(std::string_view text);
    // The whole text as a decimal whole number that fits a long long.
    static std::optional<long long> whole(std::string_view text);

    // A finite number above 0, else the run ends naming the flag and the unit.
    static double positive(const std::string& flag, const std::string& text, const std::string& unit);
    // A whole number from `least` up (within int), else the run ends naming the flag.
    static int wholeFrom(const std::string& flag, const std::string& text, int least);

    // "FATAL ERROR: The flag <flag> expects <expected>; found: <text>", exit code 1.
    [[noreturn]] static void refuse(const std::string& flag, const std::string& expected, const std::string& text);
};

}  // namespace kelva
