#include "conditions/bcFactory.h"

#include "conditions/externalRigidBodyBC.h"
#include "conditions/fixedBC.h"
#include "conditions/quadraticInterpolationBC.h"
#include "conditions/sineBC.h"
#include "input/reader.h"

namespace kelva {

namespace {

// Filled on first use: a static initialiser in a static library is dropped
// when nothing else in its object file is referenced.
void ensureRegistered() {
    static const bool registered = bcFactory::makeRegistry();
    (void)registered;
}

}  // namespace

bcFactory::registryType::registry& bcFactory::getRegistry() {
    ensureRegistered();
    return registryType::getRegistry();
}

bool bcFactory::makeRegistry() {
    registryType::registerMaker("externalRigidBody", &bcMaker<externalRigidBodyBC>::create);
    registryType::registerMaker("externalPoint", &bcMaker<quadraticInterpolationBC>::create);
    registryType::registerMaker("quadraticInterpolation", &bcMaker<quadraticInterpolationBC>::create);
    registryType::registerMaker("sine", &bcMaker<sineBC>::create);
    registryType::registerMaker("fixed", &bcMaker<fixedBC>::create);
    return true;
}

std::vector<std::unique_ptr<boundaryCondition>> bcFactory::initiateBCs(reader& r) {
    std::vector<std::unique_ptr<boundaryCondition>> bcs;
    for (const std::string& name : r.getKeys("bc")) {
        const std::string mode = reader::read(r.m_input, name + ".mode", std::string());
        bcs.push_back(createBC(r, mode, name));
    }
    return bcs;
}

std::unique_ptr<boundaryCondition> bcFactory::createBC(reader& r, const std::string& mode, const std::string& name) {
    ensureRegistered();
    return registryType::create("FATAL ERROR: No matching bc mode for ", mode, r, name);
}

}  // namespace kelva
