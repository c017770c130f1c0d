#pragma once

#include "platform/tilemap/TileGrid.h"
#include "platform/tilemap/TiledJson.h"

#include <glm/vec2.hpp>

#include <string>

namespace hex {

// How one tileset tile collides, from its entry in the tileset's `tiles`:
// - the string property `collider`: `none` (decoration), `grid` (the whole cell) or `shape`;
// - else the shapes drawn in Tiled's tile collision editor (rectangles and polygons) make it
//   collide as those shapes (a half tile, a slope);
// - else it keeps the table's default (the whole cell).
// A property that looks like a misspelt or mistyped `collider` (another case, a near spelling,
// a bool or number, a member of a class property) is refused rather than left to the default.
//
// `where` names the tile for messages (`level.tmj: tileset "terrain" tile 3`); `tileHeight` is
// the tile's height in pixels (its image's, in an image collection) and `cell` a map cell's size
// in pixels, since shapes are stored in cells from the cell's bottom-left corner.
// Throws TiledError.
void readTileCollision(const TiledNode& tile, const std::string& where, TileId gid, float tileHeight,
                       glm::vec2 cell, TileColliderTable& colliders);

} // namespace hex
