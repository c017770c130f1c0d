#pragma once
// A level's tiles on a scene object: one tile layer of a Tiled map (.tmj or .tmx), as a grid game code
// reads and edits, plus the map's tilesets and every tile layer for drawing.
//
// Placement: one cell is one unit of the object's local space, with y up; the object's position
// is the map's bottom-left corner, and cell (x, y) covers [x, x+1) x [y, y+1) (Tiled's bottom
// row is row 0). An infinite map's grid is the box around its tiles: the object's position is
// that box's bottom-left corner, and TiledMap::tiledCorner says which Tiled cell that is. A
// TiledObjects component on the same object places the map's objects in the same space.
// Conversions go through the object's transform, so a moved, turned or scaled map converts
// correctly.
//
// Loading: from a scene file, the map loads while the file is read, once both `map` and `layer`
// are known, so a bad map is an error naming the scene file, the object, the field, and the .tmj
// file with the place in it. A Tilemap made by code loads in Awake (fields set before the object
// comes to life); errors there name the object, the map and the layer. Giving `layer` again later
// (a scenario `set`) loads the map again.
#include <cstdint>
#include <optional>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/serial/Codecs.h"
#include "platform/tilemap/TiledLoader.h"

namespace hex {

class FieldContext;
struct FieldDesc;

class Tilemap : public Component {
public:
    static const ComponentType& type();

    // Scene fields: the .tmj file (relative to the scene file) and the name of its tile layer.
    AssetPath map;
    std::string layer;

    void Awake();

    // Everything below needs the map loaded: std::logic_error before that.
    // For drawing: tilesets, every tile layer (the grid's layer follows SetTile), tile sizes.
    const TiledMap& tiledMap() const;
    const TileGrid& grid() const;
    CellBounds cellBounds() const;

    // Cells outside the bounds are empty; writing outside them throws std::out_of_range.
    bool HasTile(glm::ivec2 cell) const;
    TileId GetTile(glm::ivec2 cell) const;
    // A changed cell collides as it now is from the next physics step on.
    void SetTile(glm::ivec2 cell, TileId tile);
    void ClearTile(glm::ivec2 cell) { SetTile(cell, 0); }
    ColliderType GetColliderType(glm::ivec2 cell) const;

    // The cell holding a world point (floor of its local x and y); cells outside the bounds are
    // returned as they are.
    glm::ivec2 WorldToCell(const glm::vec3& world) const;
    // The world position of the cell's bottom-left corner, and of its centre.
    glm::vec3 CellToWorld(glm::ivec2 cell) const;
    glm::vec3 GetCellCenterWorld(glm::ivec2 cell) const;

    // For the tile collider: the grid it outlines, and a count that changes when the map is
    // loaded again (every chunk must then be outlined anew).
    TileGrid& editableGrid();
    std::uint64_t loadCount() const { return loads_; }

private:
    template <class M> static FieldDesc loadingField(std::string name, M Tilemap::*member);
    // Loads when both fields are given; a TiledError goes to ctx.fail (the field's location).
    void loadNamed(FieldContext& ctx);
    void load();
    const TiledMap& loaded() const;

    std::optional<TiledMap> map_;
    std::uint64_t loads_ = 0;
};

} // namespace hex
