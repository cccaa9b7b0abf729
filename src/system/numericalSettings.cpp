/*
 * Reads the case's slope limiter and adaptivity settings and keeps a view of the caller's cable
 * list. initialise builds the limiter by name through limiterFactory.
 */
#include "system/numericalSettings.h"

#include <string>

#include "input/reader.h"
#include "system/barthJespersen.h"
#include "system/generalisedMinMod.h"
#include "system/sineLim.h"

namespace kelva {

void numericalSettings::initialise(reader& r, std::vector<cable*>& cables) {
    // The span points into the caller's vector, so that vector must outlive these settings and
    // must not reallocate.
    m_cableList = std::span<cable*>(cables);
    m_slopeLimiter = limiterFactory(r);
    m_control.initialise(r);
}

std::unique_ptr<limiter> numericalSettings::limiterFactory(reader& r) {
    const std::string type = reader::read(r.m_input, "slopeLimiter.type", std::string("empty"));
    if (type == "minMod" || type == "generalisedMinMod") return std::make_unique<generalisedMinMod>(r);
    if (type == "bj" || type == "barthJespersen") return std::make_unique<barthJespersen>(r);
    if (type == "sin" || type == "sineLim") return std::make_unique<sineLim>(r);
    // Any other word, including the default "empty", gives the base limiter.
    return std::make_unique<limiter>(r);
}

}  // namespace kelva
