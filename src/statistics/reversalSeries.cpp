/*
 * Stores each reversal the filter confirms; the pending last value stays in the filter.
 */
#include "statistics/reversalSeries.h"

namespace kelva {

void reversalSeries::add(double value) {
    double reversal = 0.0;
    if (m_filter.add(value, reversal)) m_reversals.push_back(reversal);
}

}  // namespace kelva
