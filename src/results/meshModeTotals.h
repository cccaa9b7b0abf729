// Running totals of the mode counts of a cable's mesh file, read once, so that
// the mode total of the first n mesh lines (which places binary record n of
// the modal file) costs no re-reading of the file. The totals follow the mesh
// size rule: a file shorter than n lines stands for n lines, each after the
// last stored one equal to it; a file without a readable line gives 0.
#pragma once

#include <istream>
#include <vector>

namespace kelva {

class meshModeTotals {
public:
    // Reads the mesh lines from the start, as far as they can be read; leaves
    // the stream cleared at its end.
    void build(std::istream& mesh);

    // Sum of nModes over mesh lines 1 to n, held to the range of int.
    int modes(int n) const;

    bool built() const { return m_built; }

private:
    std::vector<long long> m_totals;  // m_totals[j]: sum over the first j + 1 lines
    long long m_lastModes = 0;
    bool m_built = false;
};

}  // namespace kelva
