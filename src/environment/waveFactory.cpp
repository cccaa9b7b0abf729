#include "environment/waveFactory.h"

#include <string>

#include "environment/regularWave.h"
#include "input/reader.h"

namespace kelva {

namespace {

// Filled on first use: a static initialiser in a static library is dropped
// when nothing else in its object file is referenced.
void ensureRegistered() {
    static const bool registered = waveFactory::makeRegistry();
    (void)registered;
}

}  // namespace

waveFactory::registryType::registry& waveFactory::getRegistry() {
    ensureRegistered();
    return registryType::getRegistry();
}

bool waveFactory::makeRegistry() {
    registryType::registerMaker("regular", &waveMaker<regularWave>::create);
    return true;
}

std::unique_ptr<waveModel> waveFactory::create(reader& r) {
    ensureRegistered();
    std::string type;
    if (!reader::read(r.m_input, "wave.type", type)) return std::make_unique<waveModel>(r);
    return registryType::create("FATAL ERROR: No wave model type named ", type, r);
}

}  // namespace kelva
