// Limiter and adaptivity settings stored with the case, with a view of the
// mooring system's cables. Read only; post-processing applies none of them.
#pragma once

#include <memory>
#include <span>
#include <vector>

#include "system/adaptiveControl.h"
#include "system/limiter.h"

namespace kelva {

class cable;
class reader;

class numericalSettings {
public:
    numericalSettings() = default;

    void initialise(reader& r, std::vector<cable*>& cables);

    // A new limiter of the class named by slopeLimiter.type; the inactive
    // base limiter for an unknown or missing word.
    static std::unique_ptr<limiter> limiterFactory(reader& r);

    std::span<cable*> cableList() const { return m_cableList; }
    int nCables() const { return static_cast<int>(m_cableList.size()); }
    const limiter* slopeLimiter() const { return m_slopeLimiter.get(); }
    const adaptiveControl& control() const { return m_control; }

private:
    std::span<cable*> m_cableList;
    std::unique_ptr<limiter> m_slopeLimiter;
    adaptiveControl m_control;
};

}  // namespace kelva
