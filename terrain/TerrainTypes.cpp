/*
 * Adds the breakable map's type to the registry the caller passes in.
 */
#include "terrain/TerrainTypes.h"

#include "platform/serial/TypeRegistry.h"
#include "terrain/DestroyMap.h"

namespace hex {

void registerTerrainTypes(TypeRegistry& registry) {
    registry.add(DestroyMap::type());
}

} // namespace hex
