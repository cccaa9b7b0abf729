/*
 * Builds the environment from the reader's input: the ground level, a seabed contact model and a
 * wave model. set can be called again to rebuild all three from new input.
 */
#include "environment/environment.h"

#include <iostream>
#include <string>

#include "environment/exponentialGround.h"
#include "environment/springDampGround.h"
#include "environment/waveFactory.h"
#include "input/globals.h"
#include "input/reader.h"

namespace kelva {

environment::environment(reader& r) { set(r); }

void environment::set(reader& r) {
    m_groundLevel = reader::read(r.m_input, "ground.level", -1e32);
    m_ground = groundFactory(r);
    m_wave = waveFactory::create(r);
}

// Without ground.type, or when globals::m_dimensionNumber is 1 or less, the base groundModel is
// used.
std::unique_ptr<groundModel> environment::groundFactory(reader& r) {
    std::string type;
    if (!reader::read(r.m_input, "ground.type", type) || globals::m_dimensionNumber <= 1)
        return std::make_unique<groundModel>(r);
    if (type == "springDampGround") return std::make_unique<springDampGround>(r);
    if (type == "exponentialGround") return std::make_unique<exponentialGround>(r);
    // A misspelt name would silently lose the seabed contact; say so.
    std::cout << "WARNING: ground.type " << type
              << " names no seabed model (springDampGround, exponentialGround); the seabed exerts no contact force."
              << std::endl;
    return std::make_unique<groundModel>(r);
}

}  // namespace kelva
