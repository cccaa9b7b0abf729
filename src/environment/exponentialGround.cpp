/*
 * Builds the exponential seabed from the base ground keys and the shared contact parameters.
 */
#include "environment/exponentialGround.h"

namespace kelva {

exponentialGround::exponentialGround(reader& r) : groundModel(r), m_contact(contactParameters::read(r)) {}

}  // namespace kelva
