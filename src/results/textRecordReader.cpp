/*
 * Buffers a record file in one growing vector and hands out lines as views into it. m_start,
 * m_held and m_next map the buffer onto the file. seek keeps the buffer when the target lies
 * inside it, and fill moves the unread tail to the front and reads on. nextLine records whether
 * each line started where the previous one ended, so convertAhead hands work to the background
 * converter only during an in-order walk. fill and forget settle that converter first, because it
 * reads the buffer they move or free.
 */
#include "results/textRecordReader.h"

#include <algorithm>
#include <cstring>

namespace kelva {

namespace {

// Large enough that reading costs little against converting the numbers,
// small enough that the buffers of all cables stay well below a megabyte. A
// longer line makes the buffer grow to hold it.
constexpr std::size_t initialBytes = std::size_t{1} << 16;

}  // namespace

void textRecordReader::seek(std::streamoff at) {
    // With m_start 1000 and m_held 500, any target from 1000 to 1500 reuses the buffer. Any other
    // target drops the held bytes but keeps the capacity.
    if (at >= m_start && at <= m_start + static_cast<std::streamoff>(m_held)) {
        m_next = static_cast<std::size_t>(at - m_start);
        return;
    }
    m_start = at;
    m_held = 0;
    m_next = 0;
}

void textRecordReader::seekEnd() {
    // Clears a leftover eof before seeking. If tellg fails it returns -1, which is clamped to 0.
    m_file.clear();
    m_file.seekg(0, std::ios::end);
    const std::streamoff end = m_file.tellg();
    m_file.clear();
    seek(std::max<std::streamoff>(end, 0));
}

bool textRecordReader::fill() {
    m_ahead.settle();
    // Keeps the unread bytes, which invalidates any line view handed out earlier.
    if (m_next > 0) {
        std::memmove(m_buffer.data(), m_buffer.data() + m_next, m_held - m_next);
        m_start += static_cast<std::streamoff>(m_next);
        m_held -= m_next;
        m_next = 0;
    }
    // The buffer grows only when one unfinished line fills it: from empty to 64 KiB, then
    // doubling.
    if (m_held == m_buffer.size()) m_buffer.resize(std::max(initialBytes, 2 * m_buffer.size()));
    m_file.clear();
    // Seeks on every read because others may have moved the stream in between.
    m_file.seekg(m_start + static_cast<std::streamoff>(m_held), std::ios::beg);
    m_file.read(m_buffer.data() + m_held, static_cast<std::streamsize>(m_buffer.size() - m_held));
    const std::streamsize got = m_file.gcount();
    m_held += static_cast<std::size_t>(got);
    return got > 0;
}

bool textRecordReader::nextLine(std::string_view& line) {
    // This is false for the first line read, since m_lastEnd starts at -1.
    m_inOrder = m_lastEnd >= 0 && position() == m_lastEnd;
    const bool got = readLine(line);
    m_lastEnd = position();
    return got;
}

std::size_t textRecordReader::lineLength() {
    std::size_t scanned = m_next;  // bytes before this are known to hold no line feed
    for (;;) {
        const char* data = m_buffer.data();
        const void* end = scanned < m_held ? std::memchr(data + scanned, '\n', m_held - scanned) : nullptr;
        if (end != nullptr) return static_cast<std::size_t>(static_cast<const char*>(end) - data) - m_next;
        // When fill moves the tail down by m_next, the old end of the held bytes lands at m_held -
        // m_next. When m_next is 0, nothing moves.
        scanned = m_held - m_next;
        if (!fill()) return noLineFeed;
    }
}

bool textRecordReader::readLine(std::string_view& line) {
    const std::size_t length = lineLength();
    if (length != noLineFeed) {
        line = std::string_view(m_buffer.data() + m_next, length);
        // The +1 steps over the line feed.
        m_next += length + 1;
        return true;
    }
    // Fails only when no byte at all is left, so a final line without a line feed is still
    // returned.
    if (m_next == m_held) return false;
    line = std::string_view(m_buffer.data() + m_next, m_held - m_next);
    m_next = m_held;
    return true;
}

void textRecordReader::convertAhead(int count) {
    if (!m_inOrder) return;
    const std::size_t length = lineLength();
    // A last line without its line feed is read as it comes.
    if (length != noLineFeed) m_ahead.start(position(), std::string_view(m_buffer.data() + m_next, length), count);
}

bool textRecordReader::skipLines(int n) {
    std::string_view line;
    for (int i = 0; i < n; ++i)
        if (!nextLine(line)) return false;
    return true;
}

// May read from the file to learn whether more bytes follow.
bool textRecordReader::atEnd() { return m_next == m_held && !fill(); }

void textRecordReader::forget() {
    m_ahead.settle();
    // Assigning a fresh vector releases the capacity, which clear() would keep.
    m_buffer = std::vector<char>();
    m_start = 0;
    m_held = 0;
    m_next = 0;
}

}  // namespace kelva
