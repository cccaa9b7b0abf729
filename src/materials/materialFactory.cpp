/*
 * Maps material type names from the case to law constructors, filling the registry on the first
 * lookup through filledBy.
 */
#include "materials/materialFactory.h"

#include "materials/asymptoticCable.h"
#include "materials/biLinearCable.h"
#include "materials/exponentialCable.h"
#include "materials/linearisedCable.h"
#include "materials/polynomialCable.h"

namespace kelva {

materialFactory::registryType::registry& materialFactory::getRegistry() {
    return registryType::filledBy<materialFactory>();
}

bool materialFactory::makeRegistry() {
    // Registration order does not matter: the registry is an ordered map keyed by name.
    registryType::registerMaker("polynomial", &materialMaker<polynomialCable>::create);
    registryType::registerMaker("linearised", &materialMaker<linearisedCable>::create);
    registryType::registerMaker("asymptotic", &materialMaker<asymptoticCable>::create);
    registryType::registerMaker("exponential", &materialMaker<exponentialCable>::create);
    registryType::registerMaker("biLinear", &materialMaker<biLinearCable>::create);
    // Names match byte-wise, so both spellings are registered for the same law.
    registryType::registerMaker("bilinear", &materialMaker<biLinearCable>::create);
    return true;
}

std::unique_ptr<materialModel> materialFactory::create(reader& r, const std::string& typeName,
                                                       const std::string& prefix) {
    // Going through filledBy makes sure makeRegistry has run before the name is looked up.
    return registryType::create<materialFactory>("FATAL ERROR: No material model named ", typeName, r, prefix);
}

}  // namespace kelva
