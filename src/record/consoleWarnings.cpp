/*
 * Stands in as the watched stream's buffer, forwarding every write to the buffer it replaced while
 * scanning it for warning lines. Having no put area, it gets characters through overflow and
 * blocks through xsputn, which scans and forwards under the mutex that lines() also takes.
 */
#include "record/consoleWarnings.h"

#include <algorithm>

namespace kelva {

namespace {

constexpr std::string_view mark = "WARNING";

}  // namespace

consoleWarnings::consoleWarnings(std::ostream& watched) : m_watched(watched), m_original(watched.rdbuf(this)) {}

consoleWarnings::~consoleWarnings() { m_watched.rdbuf(m_original); }

std::vector<std::string> consoleWarnings::lines() const {
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_warnings;
}

consoleWarnings::int_type consoleWarnings::overflow(int_type ch) {
    if (traits_type::eq_int_type(ch, traits_type::eof())) return traits_type::not_eof(ch);
    const char c = traits_type::to_char_type(ch);
    return xsputn(&c, 1) == 1 ? ch : traits_type::eof();
}

std::streamsize consoleWarnings::xsputn(const char* text, std::streamsize count) {
    const std::lock_guard<std::mutex> lock(m_mutex);
    see(text, count);
    return m_original->sputn(text, count);
}

int consoleWarnings::sync() { return m_original->pubsync(); }

// Only the start of a line is kept until it is known not to be a warning.
void consoleWarnings::see(const char* text, std::streamsize count) {
    for (const char* end = text + count; text < end;) {
        const char* newline = std::find(text, end, '\n');
        // The chunk is added only while the line so far is a prefix of the mark or starts with it:
        // "WAR" then "NING x" builds "WARNING x", whereas after "hello" nothing more is added.
        if (m_line.compare(0, mark.size(), mark.substr(0, m_line.size())) == 0) m_line.append(text, newline);
        if (newline == end) break;
        if (m_line.compare(0, mark.size(), mark) == 0) m_warnings.push_back(m_line);
        m_line.clear();
        text = newline + 1;
    }
}

}  // namespace kelva
