/*
 * Turns an annual fatigue damage into a life in years, keeping unknown damage apart from no
 * damage.
 */
#include "statistics/campaignFigures.h"

#include <cmath>
#include <limits>

namespace kelva {

double campaignFigures::lifeYears(double annualDamage) {
    if (std::isnan(annualDamage)) return annualDamage;  // not known, not endless
    return annualDamage > 0.0 ? 1.0 / annualDamage : std::numeric_limits<double>::infinity();
}

}  // namespace kelva
