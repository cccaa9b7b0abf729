#include "statistics/rainflowCounter.h"

#include <cmath>

namespace kelva {

void rainflowCounter::add(double value, sink& out) {
    double reversal = 0.0;
    if (m_filter.add(value, reversal)) push(m_reversals, reversal, out);
}

void rainflowCounter::countOpen(sink& out) const {
    std::vector<double> reversals = m_reversals;
    if (m_filter.hasPending()) push(reversals, m_filter.pending(), out);  // the last sample is a reversal
    for (std::size_t i = 1; i < reversals.size(); ++i) out.cycle(std::abs(reversals[i] - reversals[i - 1]), 0.5 * (reversals[i] + reversals[i - 1]), 0.5);
}

// X is the range of the two newest reversals, Y the range before it. While X
// is not smaller than Y, Y closes: a full cycle when it does not hold the
// starting point, else half a cycle and the starting point moves on.
void rainflowCounter::push(std::vector<double>& reversals, double value, sink& out) {
    reversals.push_back(value);
    while (reversals.size() >= 3) {
        const std::size_t n = reversals.size();
        const double x = std::abs(reversals[n - 1] - reversals[n - 2]);
        const double y = std::abs(reversals[n - 2] - reversals[n - 3]);
        if (x < y) return;
        const double mean = 0.5 * (reversals[n - 2] + reversals[n - 3]);
        if (n == 3) {
            out.cycle(y, mean, 0.5);
            reversals.erase(reversals.begin());
        } else {
            out.cycle(y, mean, 1.0);
            reversals.erase(reversals.end() - 3, reversals.end() - 1);
        }
    }
}

}  // namespace kelva
