/*
 * Finds, in one forward pass over the stream, the offset just past each newline, so that
 * afterLines(k) becomes a single vector lookup instead of re-reading k lines.
 */
#include "results/lineIndex.h"

#include <cstring>

namespace kelva {

void lineIndex::build(std::istream& in) {
    m_ends.clear();
    m_built = true;
    // Clears eof or fail left by earlier reading, without which the seek to the start would fail.
    in.clear();
    in.seekg(0, std::ios::beg);
    constexpr std::streamsize chunk = 1 << 16;
    char buffer[chunk];
    std::streamoff base = 0;
    while (in) {
        in.read(buffer, chunk);
        const std::streamsize got = in.gcount();
        if (got <= 0) break;
        const char* p = buffer;
        const char* end = buffer + got;
        // Each newline's stored offset is counted from the file start: chunk "ab\ncd\n" at base 0
        // stores 3 and 6.
        while (const void* found = std::memchr(p, '\n', static_cast<std::size_t>(end - p))) {
            p = static_cast<const char*>(found) + 1;
            m_ends.push_back(base + (p - buffer));
        }
        base += got;
    }
    // The read loop ends with eof and fail set; both are cleared so the seek to the end can
    // succeed.
    in.clear();
    in.seekg(0, std::ios::end);
}

std::streamoff lineIndex::afterLines(int k) const {
    if (k <= 0) return 0;
    // A last line without a newline adds no entry, so asking for it gives -1.
    if (k > lineEnds()) return -1;
    return m_ends[static_cast<std::size_t>(k - 1)];
}

void lineIndex::clear() {
    m_ends.clear();
    m_ends.shrink_to_fit();
    m_built = false;
}

}  // namespace kelva
