// The lines of a text record file, read through one large buffer instead of
// line by line through the stream, and handed out in place. A walk over the
// stored times reads one line per record of every cable, tens of kilobytes
// each; a jump to another record keeps what is buffered when the record lies
// in it. Lines end with a line feed; the last line may lack it. The stream is
// only read, and is put where each read needs it, so it may be positioned by
// others in between. The file must not change while lines are buffered:
// forget() drops them.
#pragma once

#include <ios>
#include <istream>
#include <string_view>
#include <vector>

#include "results/numbersAhead.h"

namespace kelva {

class textRecordReader {
public:
    explicit textRecordReader(std::istream& file) : m_file(file) {}

    // Continues reading at the file position at.
    void seek(std::streamoff at);
    // Continues reading at the end of the file: no line is left.
    void seekEnd();

    // The next line without its line feed, valid until the next call of any
    // member; false when no byte is left.
    bool nextLine(std::string_view& line);
    // Skips n lines; false when the file ended first.
    bool skipLines(int n);
    // Whether no byte follows the last line read.
    bool atEnd();
    // The file position of the next line.
    std::streamoff position() const { return m_start + static_cast<std::streamoff>(m_next); }

    // Drops what is buffered and frees the buffer.
    void forget();

    // The count numbers of the next line when they were converted ahead and
    // the line holds them and nothing else; nullptr otherwise. Valid until
    // the next call of convertAhead() or forget().
    const double* aheadNumbers(int count) { return m_ahead.take(position(), count); }
    // When the lines are being read in order, starts converting the count
    // numbers of the next line in the background. The line last read is no
    // longer valid.
    void convertAhead(int count);

private:
    // Reads more of the file after what is buffered, keeping the bytes from
    // the read position on; false when nothing more could be read.
    bool fill();
    bool readLine(std::string_view& line);
    // The length of the line at the read position, reading more as needed;
    // noLineFeed when the file ends first.
    std::size_t lineLength();
    static constexpr std::size_t noLineFeed = static_cast<std::size_t>(-1);

    std::istream& m_file;
    std::vector<char> m_buffer;
    std::streamoff m_start = 0;  // file position of m_buffer[0]
    std::size_t m_held = 0;      // bytes of the file held from m_buffer[0] on
    std::size_t m_next = 0;      // the read position in m_buffer
    std::streamoff m_lastEnd = -1;  // file position after the line last read
    bool m_inOrder = false;         // whether that line followed the one before
    numbersAhead m_ahead;           // last, so it settles before the buffer goes
};

}  // namespace kelva
