/*
 * Default bodies for a walk consumer's optional hooks: each does nothing, and status returns exit
 * code 0.
 */
#include "commands/walkConsumer.h"

namespace kelva {

void walkConsumer::check() const {}

void walkConsumer::addTo(casePartial& /*partial*/) const {}

void walkConsumer::see(const std::vector<const walkConsumer*>& /*consumers*/) {}

void walkConsumer::expect(int /*outputs*/) {}

int walkConsumer::status() const { return 0; }

}  // namespace kelva
