#pragma once
// The tile map component types scene files may name: Tilemap, TilemapCollider2D, TiledObjects.
namespace hex {

class TypeRegistry;

void registerTilemapTypes(TypeRegistry& registry);

} // namespace hex
