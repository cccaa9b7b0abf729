#include "results/meshModeTotals.h"

#include <algorithm>
#include <limits>

namespace kelva {

void meshModeTotals::build(std::istream& mesh) {
    m_totals.clear();
    m_lastModes = 0;
    m_built = true;
    mesh.clear();
    mesh.seekg(0, std::ios::beg);
    long long total = 0;
    // Kept across lines: the lines beyond the file repeat whatever the last
    // read left, 0 from a line whose mode count could not be read.
    int elements = 0;
    int modes = 0;
    while (mesh.good()) {
        double time = 0.0;
        if (!(mesh >> time >> elements >> modes)) break;
        mesh.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
        total += modes;
        m_totals.push_back(total);
        mesh.peek();
    }
    m_lastModes = modes;
    m_totals.shrink_to_fit();
    mesh.clear();
    mesh.seekg(0, std::ios::end);
}

int meshModeTotals::modes(int n) const {
    if (n <= 0 || m_totals.empty()) return 0;
    const auto stored = static_cast<long long>(m_totals.size());
    const long long total =
        n <= stored ? m_totals[static_cast<std::size_t>(n - 1)] : m_totals.back() + (n - stored) * m_lastModes;
    // Damaged counts may sum beyond int; such a total stays at the end of the range.
    return static_cast<int>(std::clamp<long long>(total, std::numeric_limits<int>::min(),
                                                  std::numeric_limits<int>::max()));
}

}  // namespace kelva
