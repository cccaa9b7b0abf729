// Names from outside (folder and file paths, cable and case names, words of a
// design file) written into a table's `%` header or into a message. A
// control byte could end a header line early, so that readers take the rest
// for data, or drive the terminal; so every control byte is written escaped
// (\n, \t, \r or \xHH), and a message quotes at most a short prefix of a word,
// which may be megabytes long.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kelva {

class escapedText {
public:
    // The text with every control byte (below 0x20, and 0x7F) escaped.
    static std::string of(std::string_view text);
    // At most `most` bytes of the text (never half a UTF-8 character),
    // escaped, with "..." after it when it was cut.
    static std::string prefix(std::string_view text, std::size_t most = 40);
    // prefix() in double quotes, for a word quoted by a message.
    static std::string quoted(std::string_view text) { return "\"" + prefix(text) + "\""; }
};

}  // namespace kelva
