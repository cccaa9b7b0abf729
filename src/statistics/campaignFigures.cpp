#include "statistics/campaignFigures.h"

#include <limits>

namespace kelva {

double campaignFigures::lifeYears(double annualDamage) {
    return annualDamage > 0.0 ? 1.0 / annualDamage : std::numeric_limits<double>::infinity();
}

}  // namespace kelva
