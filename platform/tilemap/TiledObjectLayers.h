#pragma once

#include "platform/serial/PlacedObject.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace hex {

// A map's properties by name, as scene values: the map's own `backgroundcolor` and every custom
// property (colours as [r, g, b, a] in 0..1, files as paths usable from here, objects as ids).
using TiledProperties = std::map<std::string, nlohmann::json, std::less<>>;

struct TiledObjectLayers {
    std::vector<PlacedObject> layers; // one object per object layer, its Tiled objects as children
    TiledProperties properties;
};

// Reads the object layers of a Tiled map (.tmj): every one when `layerNames` is empty, else those
// named (in map order). Each layer becomes an object named after it at the map's origin, each
// Tiled object a child named after it (its id when unnamed), placed in the map's space as the
// Tilemap places tiles: one cell one unit, y up, the grid's bottom-left corner at the origin.
// A point sits where it is; a rectangle (or ellipse) at its centre with its size in cells for a
// BoxCollider2D; a tile object at its bottom-left corner; anything else at its origin. Tiled
// turns clockwise, the scene counter-clockwise: rotation r becomes -r.
//
// Custom properties: `template` (a file, relative to the map) names the scene template to make
// the object from; `Component.field` overrides a field of the template's root (an `object`
// property becomes a path to the object it names). Throws TiledError naming the map, the object's
// id and the property for anything else.
TiledObjectLayers readTiledObjectLayers(const std::filesystem::path& mapFile,
                                        const std::vector<std::string>& layerNames);

} // namespace hex
