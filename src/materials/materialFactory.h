// Creates a cable type's material law from its name in the case.
#pragma once

#include <memory>
#include <string>

#include "materials/materialModel.h"
#include "input/registryFactory.h"

namespace kelva {

class reader;

template <class T>
using materialMaker = registryMaker<materialModel, T, reader&, const std::string&>;

class materialFactory {
public:
    using registryType = registryFactory<materialModel, reader&, const std::string&>;

    static registryType::registry& getRegistry();
    // Registers every law; returns true. Runs before the first lookup.
    static bool makeRegistry();
    // The law registered as typeName, reading its keys under prefix. An
    // unknown name (also the empty one) ends the run with the list of names.
    static std::unique_ptr<materialModel> create(reader& r, const std::string& typeName, const std::string& prefix);
};

}  // namespace kelva
