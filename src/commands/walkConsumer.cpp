#include "commands/walkConsumer.h"

namespace kelva {

void walkConsumer::addTo(casePartial& /*partial*/) const {}

}  // namespace kelva
