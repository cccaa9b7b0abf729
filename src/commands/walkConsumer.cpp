#include "commands/walkConsumer.h"

namespace kelva {

void walkConsumer::check() const {}

void walkConsumer::addTo(casePartial& /*partial*/) const {}

}  // namespace kelva
