/*
 * Makes outside text fit to write in a header line or message: of() escapes each control byte, and
 * prefix() cuts long text at a character boundary before escaping it.
 */
#include "output/escapedText.h"

#include <cstdio>

namespace kelva {

std::string escapedText::of(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != 0x7F) {
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\r') {
            out += "\\r";
        } else {
            // Room for "\x", two hex digits and the terminator; byte 0x01 becomes "\x01".
            char code[5];
            std::snprintf(code, sizeof code, "\\x%02X", byte);
            out += code;
        }
    }
    return out;
}

std::string escapedText::prefix(std::string_view text, std::size_t most) {
    // Text of exactly `most` bytes is not cut and gets no "...".
    if (text.size() <= most) return of(text);
    std::size_t end = most;
    // A UTF-8 continuation byte (10xxxxxx) at the cut belongs to the character before it.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return of(text.substr(0, end)) + "...";
}

}  // namespace kelva
