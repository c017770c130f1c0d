/*
 * Adds three component types to a registry, taking each description from the static type() of the
 * class it belongs to.
 */
#include "platform/tilemap/TilemapTypes.h"

#include "platform/serial/TypeRegistry.h"
#include "platform/tilemap/TiledObjects.h"
#include "platform/tilemap/Tilemap.h"
#include "platform/tilemap/TilemapCollider2D.h"

namespace hex {

void registerTilemapTypes(TypeRegistry& registry) {
    registry.add(Tilemap::type());
    registry.add(TilemapCollider2D::type());
    registry.add(TiledObjects::type());
}

} // namespace hex
