#include "output/markupText.h"

#include <cstdint>
#include <cstdio>

namespace kelva {

namespace {

const char* const replacement = "\xEF\xBF\xBD";  // U+FFFD in UTF-8

// Length of the well-formed UTF-8 sequence at text[at] (no overlong forms,
// no surrogates, nothing above U+10FFFF), 0 when there is none.
std::size_t sequenceLength(const std::string& text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[at + i]); };
    const std::uint8_t first = byte(0);
    if (first < 0x80) return 1;
    std::size_t length = 0;
    std::uint8_t low = 0x80;
    std::uint8_t high = 0xBF;  // range of the second byte
    if (first >= 0xC2 && first <= 0xDF) length = 2;
    else if (first == 0xE0) length = 3, low = 0xA0;
    else if (first >= 0xE1 && first <= 0xEF) length = 3, high = first == 0xED ? 0x9F : 0xBF;
    else if (first == 0xF0) length = 4, low = 0x90;
    else if (first >= 0xF1 && first <= 0xF4) length = 4, high = first == 0xF4 ? 0x8F : 0xBF;
    if (length == 0 || at + length > text.size()) return 0;
    if (byte(1) < low || byte(1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
    return length;
}

// Calls emit for every character of the text: a one-byte character as its
// code, a longer well-formed sequence as its bytes (code -1), and every byte
// that starts no well-formed sequence as U+FFFD (code -2).
template <class Emit>
void forEachCharacter(const std::string& text, Emit&& emit) {
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = sequenceLength(text, at);
        if (length == 0) {
            emit(-2, std::string(replacement));
            ++at;
            continue;
        }
        emit(length == 1 ? static_cast<int>(static_cast<std::uint8_t>(text[at])) : -1, text.substr(at, length));
        at += length;
    }
}

}  // namespace

std::string markupText::json(const std::string& text) {
    std::string out = "\"";
    forEachCharacter(text, [&](int code, const std::string& bytes) {
        if (code == '"' || code == '\\') {
            out += '\\';
            out += bytes;
        } else if (code >= 0 && code < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", code);
            out += escaped;
        } else {
            out += bytes;
        }
    });
    return out + "\"";
}

std::string markupText::xml(const std::string& text) {
    std::string out;
    forEachCharacter(text, [&](int code, const std::string& bytes) {
        switch (code) {
            case '&': out += "&amp;"; return;
            case '<': out += "&lt;"; return;
            case '>': out += "&gt;"; return;
            case '"': out += "&quot;"; return;
            case '\t':
            case '\n':
            case '\r': out += bytes; return;
            default: break;
        }
        // U+FFFE and U+FFFF are no XML characters either.
        const bool forbidden = (code >= 0 && code < 0x20) || bytes == "\xEF\xBF\xBE" || bytes == "\xEF\xBF\xBF";
        out += forbidden ? std::string(replacement) : bytes;
    });
    return out;
}

}  // namespace kelva
