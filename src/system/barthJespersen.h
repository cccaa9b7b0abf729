// Barth-Jespersen slope limiter as chosen in the case.
#pragma once

#include "system/limiter.h"

namespace kelva {

class barthJespersen : public limiter {
public:
    explicit barthJespersen(reader& r);
};

}  // namespace kelva
