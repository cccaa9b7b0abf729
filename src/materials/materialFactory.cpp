#include "materials/materialFactory.h"

#include "materials/asymptoticCable.h"
#include "materials/biLinearCable.h"
#include "materials/exponentialCable.h"
#include "materials/linearisedCable.h"
#include "materials/polynomialCable.h"

namespace kelva {

namespace {

// Filled on first use: a static initialiser in a static library is dropped
// when nothing else in its object file is referenced.
void ensureRegistered() {
    static const bool registered = materialFactory::makeRegistry();
    (void)registered;
}

}  // namespace

materialFactory::registryType::registry& materialFactory::getRegistry() {
    ensureRegistered();
    return registryType::getRegistry();
}

bool materialFactory::makeRegistry() {
    registryType::registerMaker("polynomial", &materialMaker<polynomialCable>::create);
    registryType::registerMaker("linearised", &materialMaker<linearisedCable>::create);
    registryType::registerMaker("asymptotic", &materialMaker<asymptoticCable>::create);
    registryType::registerMaker("exponential", &materialMaker<exponentialCable>::create);
    registryType::registerMaker("biLinear", &materialMaker<biLinearCable>::create);
    registryType::registerMaker("bilinear", &materialMaker<biLinearCable>::create);
    return true;
}

std::unique_ptr<materialModel> materialFactory::create(reader& r, const std::string& typeName,
                                                       const std::string& prefix) {
    ensureRegistered();
    return registryType::create("FATAL ERROR: No material model named ", typeName, r, prefix);
}

}  // namespace kelva
