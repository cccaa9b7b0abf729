/*
 * Maps <name>.type to a maker in the shared registry. makeRegistry registers the point and
 * cylinder makers, and create looks up the kind, defaulting to point, and passes the reader and
 * name on to its maker.
 */
#include "bodies/rigidBodyFactory.h"

#include "bodies/rigidCylinder.h"
#include "bodies/rigidPoint.h"
#include "input/reader.h"

namespace kelva {

rigidBodyFactory::registryType::registry& rigidBodyFactory::getRegistry() {
    return registryType::filledBy<rigidBodyFactory>();
}

bool rigidBodyFactory::makeRegistry() {
    registryType::registerMaker("point", &rbMaker<rigidPoint>::create);
    registryType::registerMaker("cylinder", &rbMaker<rigidCylinder>::create);
    return true;
}

std::unique_ptr<dynamicRigidBody> rigidBodyFactory::create(reader& r, const std::string& name) {
    const std::string kind = reader::read(r.m_input, name + ".type", std::string("point"));
    return registryType::create<rigidBodyFactory>("FATAL ERROR: No rigid body type named ", kind, r, name);
}

}  // namespace kelva
