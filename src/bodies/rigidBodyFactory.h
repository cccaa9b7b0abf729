// Creates a rigid body of the kind named under <body>.type through the shared registry.
#pragma once

#include <memory>
#include <string>

#include "bodies/dynamicRigidBody.h"
#include "input/registryFactory.h"

namespace kelva {

class reader;

template <class T>
using rbMaker = registryMaker<dynamicRigidBody, T, reader&, const std::string&>;

class rigidBodyFactory {
public:
    using registryType = registryFactory<dynamicRigidBody, reader&, const std::string&>;

    static registryType::registry& getRegistry();
    // Registers every kind; returns true. Runs before the first lookup.
    static bool makeRegistry();
    // The body of the kind under <name>.type (default point); an unknown kind
    // ends the run with the list of kinds.
    static std::unique_ptr<dynamicRigidBody> create(reader& r, const std::string& name);
};

}  // namespace kelva
