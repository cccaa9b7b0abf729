#include "record/buildInfo.h"

// Given to this one file only, so that a new commit rebuilds nothing else.
#ifndef KELVA_COMMIT
#define KELVA_COMMIT "unknown"
#endif

namespace kelva {

std::string buildInfo::version() { return KELVA_VERSION; }

std::string buildInfo::commit() { return KELVA_COMMIT; }

}  // namespace kelva
