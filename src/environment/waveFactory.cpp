/*
 * Maps wave.type to a registered wave model, or falls back to still water when the key is absent.
 */
#include "environment/waveFactory.h"

#include <string>

#include "environment/regularWave.h"
#include "input/reader.h"

namespace kelva {

waveFactory::registryType::registry& waveFactory::getRegistry() {
    // The registry is the one filled by waveFactory's makeRegistry.
    return registryType::filledBy<waveFactory>();
}

bool waveFactory::makeRegistry() {
    // "regular" is the only name registered here.
    registryType::registerMaker("regular", &waveMaker<regularWave>::create);
    return true;
}

std::unique_ptr<waveModel> waveFactory::create(reader& r) {
    std::string type;
    // Without wave.type the base still-water model is built from the same reader.
    if (!reader::read(r.m_input, "wave.type", type)) return std::make_unique<waveModel>(r);
    return registryType::create<waveFactory>("FATAL ERROR: No wave model type named ", type, r);
}

}  // namespace kelva
