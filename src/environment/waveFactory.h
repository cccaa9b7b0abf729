// Creates the sea state of the case: still water when no wave type is given,
// otherwise the wave model registered under wave.type.
#pragma once

#include <memory>

#include "environment/waveModel.h"
#include "input/registryFactory.h"

namespace kelva {

class reader;

template <class T>
using waveMaker = registryMaker<waveModel, T, reader&>;

class waveFactory {
public:
    using registryType = registryFactory<waveModel, reader&>;

    static registryType::registry& getRegistry();
    // Registers every wave model; returns true. Runs before the first lookup.
    static bool makeRegistry();
    // An unknown wave.type ends the run with the list of names.
    static std::unique_ptr<waveModel> create(reader& r);
};

}  // namespace kelva
