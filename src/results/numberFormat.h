// Conversion of doubles to exactly the text the standard stream conversion
// gives in the default floating format (printf's %g at the stream's
// precision), without the stream's per-number locale machinery. Tables and
// VTK files use precision 6, text result records precision 16.
#pragma once

#include <ios>
#include <string>

namespace kelva {

class numberFormat {
public:
    // Room for any double or int this class writes.
    static constexpr int maxChars = 32;
    static constexpr int maxPrecision = 17;

    // Whether the stream writes numbers as this class does: default floating
    // and integer format, no width, sign or point flags, the classic locale
    // and a precision from 1 to maxPrecision.
    static bool matches(const std::ios_base& stream);

    // Writes the text of value at [first, first + maxChars) and returns its end.
    static char* write(char* first, double value, int precision);
    static char* write(char* first, long long value);

    static std::string text(double value, int precision);
};

}  // namespace kelva
