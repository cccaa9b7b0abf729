// Sine-based smooth slope limiter as chosen in the case.
#pragma once

#include "system/limiter.h"

namespace kelva {

class sineLim : public limiter {
public:
    explicit sineLim(reader& r);
};

}  // namespace kelva
