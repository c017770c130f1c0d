/*
 * Puts NavAgent's component type into the registry the caller passes in.
 */
#include "platform/nav/NavTypes.h"

#include "platform/nav/NavAgent.h"
#include "platform/serial/TypeRegistry.h"

namespace hex {

void registerNavTypes(TypeRegistry& registry) {
    registry.add(NavAgent::type());
}

} // namespace hex
