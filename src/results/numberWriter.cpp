/*
 * Decides once, at construction, how every item is written: m_direct is set when numberFormat does
 * not reproduce the stream's settings, and each operator then simply forwards to the stream.
 * Otherwise each item first reserves room, flushing the buffer when it would overflow, then is
 * appended to m_buffer, and flush hands the collected bytes over in one write.
 */
#include "results/numberWriter.h"

#include <cstring>

#include "results/numberFormat.h"

namespace kelva {

numberWriter::numberWriter(std::ostream& out)
    : m_out(out), m_direct(!numberFormat::matches(out)), m_precision(static_cast<int>(out.precision())) {}

numberWriter::~numberWriter() { flush(); }

void numberWriter::flush() {
    if (m_used == 0) return;
    m_out.write(m_buffer, static_cast<std::streamsize>(m_used));
    m_used = 0;
}

numberWriter& numberWriter::operator<<(double value) {
    if (m_direct) {
        m_out << value;
        return *this;
    }
    // Reserving the worst case before converting keeps write within the buffer.
    reserve(numberFormat::maxChars);
    m_used = static_cast<std::size_t>(numberFormat::write(m_buffer + m_used, value, m_precision) - m_buffer);
    return *this;
}

numberWriter& numberWriter::operator<<(int value) {
    if (m_direct) {
        m_out << value;
        return *this;
    }
    reserve(numberFormat::maxChars);
    // The int goes to the long long overload.
    m_used = static_cast<std::size_t>(numberFormat::write(m_buffer + m_used, value) - m_buffer);
    return *this;
}

numberWriter& numberWriter::operator<<(char c) {
    if (m_direct) {
        m_out << c;
        return *this;
    }
    reserve(1);
    m_buffer[m_used++] = c;
    return *this;
}

numberWriter& numberWriter::operator<<(std::string_view text) {
    if (m_direct) {
        m_out << text;
        return *this;
    }
    // Text larger than the whole buffer cannot fit even after a flush; pending text goes first to
    // keep the order, then this text is written straight through.
    if (text.size() > bufferSize) {
        flush();
        m_out.write(text.data(), static_cast<std::streamsize>(text.size()));
        return *this;
    }
    reserve(text.size());
    std::memcpy(m_buffer + m_used, text.data(), text.size());
    m_used += text.size();
    return *this;
}

}  // namespace kelva
