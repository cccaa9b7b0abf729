// Finds the boundary conditions of a case (names bc1, bc2, ...) and creates
// each one by its mode name through the shared registry.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "conditions/boundaryCondition.h"
#include "input/registryFactory.h"

namespace kelva {

class reader;

template <class T>
using bcMaker = registryMaker<boundaryCondition, T, reader&, const std::string&>;

class bcFactory {
public:
    using registryType = registryFactory<boundaryCondition, reader&, const std::string&>;

    static registryType::registry& getRegistry();
    // Registers every mode; returns true. Runs before the first lookup.
    static bool makeRegistry();
    // One condition per name beginning with bc and a digit, in case order,
    // each of the mode under <name>.mode (the empty mode when absent).
    static std::vector<std::unique_ptr<boundaryCondition>> initiateBCs(reader& r);
    // The condition of the given mode; an unknown mode ends the run with the list of modes.
    static std::unique_ptr<boundaryCondition> createBC(reader& r, const std::string& mode, const std::string& name);
};

}  // namespace kelva
