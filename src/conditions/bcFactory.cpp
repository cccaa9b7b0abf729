/*
 * Builds the boundary conditions listed under bc in the input by looking up each one's mode in a
 * registry of makers. makeRegistry binds each mode name to the maker of a condition type;
 * initiateBCs reads every bc key's mode and hands it to createBC.
 */
#include "conditions/bcFactory.h"

#include "conditions/externalRigidBodyBC.h"
#include "conditions/fixedBC.h"
#include "conditions/quadraticInterpolationBC.h"
#include "conditions/sineBC.h"
#include "input/reader.h"

namespace kelva {

bcFactory::registryType::registry& bcFactory::getRegistry() {
    return registryType::filledBy<bcFactory>();
}

bool bcFactory::makeRegistry() {
    registryType::registerMaker("externalRigidBody", &bcMaker<externalRigidBodyBC>::create);
    // externalPoint and quadraticInterpolation both make a quadraticInterpolationBC.
    registryType::registerMaker("externalPoint", &bcMaker<quadraticInterpolationBC>::create);
    registryType::registerMaker("quadraticInterpolation", &bcMaker<quadraticInterpolationBC>::create);
    registryType::registerMaker("sine", &bcMaker<sineBC>::create);
    registryType::registerMaker("fixed", &bcMaker<fixedBC>::create);
    return true;
}

std::vector<std::unique_ptr<boundaryCondition>> bcFactory::initiateBCs(reader& r) {
    std::vector<std::unique_ptr<boundaryCondition>> bcs;
    // Conditions are built in the order getKeys returns the names.
    for (const std::string& name : r.getKeys("bc")) {
        const std::string mode = reader::read(r.m_input, name + ".mode", std::string());
        bcs.push_back(createBC(r, mode, name));
    }
    return bcs;
}

std::unique_ptr<boundaryCondition> bcFactory::createBC(reader& r, const std::string& mode, const std::string& name) {
    return registryType::create<bcFactory>("FATAL ERROR: No matching bc mode for ", mode, r, name);
}

}  // namespace kelva
