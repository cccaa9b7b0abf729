// Text headed for one output stream, collected in a fixed buffer and handed
// over in large writes, with numbers converted by numberFormat. When the
// stream's settings differ from what numberFormat reproduces, every item goes
// to the stream itself instead: the bytes are those of the stream's own
// conversion either way. Flushes when destroyed; the stream must not be
// written to directly while a writer on it holds text.
#pragma once

#include <cstddef>
#include <ostream>
#include <string_view>

namespace kelva {

class numberWriter {
public:
    explicit numberWriter(std::ostream& out);
    ~numberWriter();
    numberWriter(const numberWriter&) = delete;
    numberWriter& operator=(const numberWriter&) = delete;

    numberWriter& operator<<(double value);
    numberWriter& operator<<(int value);
    numberWriter& operator<<(char c);
    numberWriter& operator<<(std::string_view text);
    numberWriter& operator<<(const char* text) { return *this << std::string_view(text); }

    // Hands the collected text to the stream.
    void flush();

private:
    static constexpr std::size_t bufferSize = 16384;
    // Makes room for at least n more characters.
    void reserve(std::size_t n) {
        if (m_used + n > bufferSize) flush();
    }

    std::ostream& m_out;
    const bool m_direct;
    const int m_precision;
    std::size_t m_used = 0;
    char m_buffer[bufferSize];
};

}  // namespace kelva
