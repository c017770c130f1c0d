#pragma once

#include <glm/vec2.hpp>

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace hex {

// A global tile id as the level stores it; 0 is an empty cell.
using TileId = std::uint32_t;

// None: decoration. Grid: the whole cell. Shape: the tile's own polygons (a half tile, a slope).
enum class ColliderType : std::uint8_t { None, Grid, Shape };

// A tile's collision polygons in cell units from the cell's bottom-left corner, y up, each
// counter-clockwise (solid on the left of every edge). Tiles larger than a cell may reach past it.
using TilePolygon = std::vector<glm::vec2>;
using TileShape = std::vector<TilePolygon>;

// Which tile ids are decoration and which have shapes of their own. Ids never named here collide
// as Grid, because a tile whose collider was forgotten is far easier to spot as a wall than as a
// hole in the floor.
class TileColliderTable {
public:
    void set(TileId id, ColliderType type);
    // Makes the tile collide as its shape; polygons are turned counter-clockwise if they are not.
    void setShape(TileId id, TileShape shape);
    ColliderType get(TileId id) const;
    // The tile's polygons: empty unless it collides as Shape.
    const TileShape& shape(TileId id) const;
    // How many cells past its own cell (right and up) any shape reaches: 0 when all stay inside.
    int reach() const { return reach_; }

private:
    std::unordered_map<TileId, ColliderType> types_;
    std::unordered_map<TileId, TileShape> shapes_;
    int reach_ = 0;
};

// The cells of one tile layer: width x height, cell (x, y) with row 0 at the bottom and y up.
// One cell is one world unit; the grid does not know where it sits, so conversions take the
// world position of its bottom-left corner (`origin`).
//
// Reads outside the grid see an empty cell (nothing there to collide with or draw); writes
// outside the grid are a programming error and throw std::out_of_range.
//
// Not thread-safe; the game reads and edits a grid from its own loop only.
class TileGrid {
public:
    static constexpr int ChunkSize = 16;

    // Throws std::invalid_argument unless width and height are positive.
    TileGrid(int width, int height, TileColliderTable colliders = {});

    int width() const { return width_; }
    int height() const { return height_; }
    bool inBounds(glm::ivec2 cell) const;

    bool hasTile(glm::ivec2 cell) const { return getTile(cell) != 0; }
    TileId getTile(glm::ivec2 cell) const;
    // Setting id 0 clears the cell. Only a real change bumps the version and dirties a chunk.
    void setTile(glm::ivec2 cell, TileId id);
    void clearTile(glm::ivec2 cell) { setTile(cell, 0); }

    // None for empty cells and cells outside the grid.
    ColliderType colliderType(glm::ivec2 cell) const;
    // The whole cell is solid (a Shape cell is not: paths and the outline of whole cells go round
    // or through it; the tile collider adds its polygons).
    bool isSolid(glm::ivec2 cell) const { return colliderType(cell) == ColliderType::Grid; }
    // The polygons of a Shape cell (empty for any other cell).
    const TileShape& shapeAt(glm::ivec2 cell) const { return colliders_.shape(getTile(cell)); }
    // Whether a point in grid space (cells from the grid's bottom-left corner) lies in a solid cell
    // or inside a Shape cell's polygons.
    bool solidAt(glm::vec2 point) const;

    // The cell holding a world point (floor division, so points on a cell's left or bottom edge
    // belong to it). Cells outside the grid are returned as they are; non-finite or absurdly
    // far points give a cell far outside every grid.
    static glm::ivec2 worldToCell(glm::vec2 origin, glm::vec2 point);
    static glm::vec2 cellCentre(glm::vec2 origin, glm::ivec2 cell);
    static glm::vec2 cellCorner(glm::vec2 origin, glm::ivec2 cell);

    // Changes with every edit and never repeats in this process, not even across grids: two grids
    // report the same version only when one is an unedited copy of the other, so a version
    // alone identifies the contents (the flow field cache relies on this).
    std::uint64_t version() const { return version_; }

    // Chunks are ChunkSize x ChunkSize cells from the bottom-left; the last row and column of
    // chunks may be partial.
    glm::ivec2 chunkCount() const;
    static glm::ivec2 chunkOf(glm::ivec2 cell);
    // The chunks edited since the last call, sorted by row then column. A new grid reports every
    // chunk, so a consumer that only ever follows this list builds each chunk once up front.
    std::vector<glm::ivec2> takeDirtyChunks();
    // The same into `out` (emptied first), which keeps its room for the next edits.
    void takeDirtyChunks(std::vector<glm::ivec2>& out);

private:
    std::size_t indexOf(glm::ivec2 cell) const;
    std::size_t chunkIndexOf(glm::ivec2 chunk) const;

    int width_;
    int height_;
    TileColliderTable colliders_;
    std::vector<TileId> tiles_;
    std::vector<ColliderType> types_;
    std::vector<std::uint8_t> dirty_;
    std::uint64_t version_;
};

} // namespace hex
