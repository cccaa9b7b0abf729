/*
 * Decides whether a stream's formatting state is the plain default and converts numbers with
 * std::to_chars, whose general format at a given precision yields the text the stream would give
 * in that state.
 */
#include "results/numberFormat.h"

#include <charconv>
#include <locale>

namespace kelva {

bool numberFormat::matches(const std::ios_base& stream) {
    // Each of these flags alters the text: fixed or scientific notation, a leading '+', a forced
    // point, a base prefix, or uppercase letters.
    constexpr std::ios_base::fmtflags changesText = std::ios_base::floatfield | std::ios_base::showpos |
                                                    std::ios_base::showpoint | std::ios_base::showbase |
                                                    std::ios_base::uppercase;
    const std::ios_base::fmtflags base = stream.flags() & std::ios_base::basefield;
    const std::streamsize precision = stream.precision();
    // A basefield of 0 formats like dec; a precision outside 1 to maxPrecision is left to the
    // stream.
    return (stream.flags() & changesText) == 0 && (base == std::ios_base::dec || base == 0) && stream.width() == 0 &&
           precision >= 1 && precision <= maxPrecision && stream.getloc() == std::locale::classic();
}

char* numberFormat::write(char* first, double value, int precision) {
    // Both follow printf's %g: the same digits, "nan"/"-nan", "inf"/"-inf", "-0"
    // and a two-digit exponent at least.
    return std::to_chars(first, first + maxChars, value, std::chars_format::general, precision).ptr;
}

char* numberFormat::write(char* first, long long value) { return std::to_chars(first, first + maxChars, value).ptr; }

std::string numberFormat::text(double value, int precision) {
    // The buffer is exactly maxChars, the bound write is given.
    char buffer[maxChars];
    return std::string(buffer, write(buffer, value, precision));
}

}  // namespace kelva
