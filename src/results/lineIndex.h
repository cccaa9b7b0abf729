// Where the lines of a text file start, found in one streaming pass, so that
// a stream can be put on any line with one seek instead of re-reading every
// line before it. Holds one position per line.
#pragma once

#include <ios>
#include <istream>
#include <vector>

namespace kelva {

class lineIndex {
public:
    // Scans the stream from its start through a fixed buffer; leaves it
    // cleared at its end.
    void build(std::istream& in);

    // The position reached by reading k whole lines from the start: 0 for
    // k = 0, -1 when the file has fewer than k line ends.
    std::streamoff afterLines(int k) const;

    int lineEnds() const { return static_cast<int>(m_ends.size()); }
    bool built() const { return m_built; }
    void clear();

private:
    std::vector<std::streamoff> m_ends;  // the position after each line end
    bool m_built = false;
};

}  // namespace kelva
