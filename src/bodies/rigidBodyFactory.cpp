#include "bodies/rigidBodyFactory.h"

#include "bodies/rigidCylinder.h"
#include "bodies/rigidPoint.h"
#include "input/reader.h"

namespace kelva {

namespace {

// Filled on first use: a static initialiser in a static library is dropped
// when nothing else in its object file is referenced.
void ensureRegistered() {
    static const bool registered = rigidBodyFactory::makeRegistry();
    (void)registered;
}

}  // namespace

rigidBodyFactory::registryType::registry& rigidBodyFactory::getRegistry() {
    ensureRegistered();
    return registryType::getRegistry();
}

bool rigidBodyFactory::makeRegistry() {
    registryType::registerMaker("point", &rbMaker<rigidPoint>::create);
    registryType::registerMaker("cylinder", &rbMaker<rigidCylinder>::create);
    return true;
}

std::unique_ptr<dynamicRigidBody> rigidBodyFactory::create(reader& r, const std::string& name) {
    ensureRegistered();
    const std::string kind = reader::read(r.m_input, name + ".type", std::string("point"));
    return registryType::create("FATAL ERROR: No rigid body type named ", kind, r, name);
}

}  // namespace kelva
