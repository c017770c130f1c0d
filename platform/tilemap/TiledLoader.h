#pragma once

#include "platform/tilemap/TileGrid.h"
#include "platform/tilemap/TiledError.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace hex {

// A frame of a tile's animation: show `tileId` (of the same tileset) for `durationMs`.
struct TiledFrame {
    int tileId = 0;
    int durationMs = 0;
};

// A tile of an image-collection tileset: its own picture.
struct TiledTileImage {
    int id = 0;                  // the tile's id in its tileset
    std::filesystem::path image; // relative to the map file's folder
    int width = 0;               // pixels
    int height = 0;
};

// One tileset as a renderer needs it: global ids firstGid .. firstGid + tileCount - 1 map to the
// tiles of `image`, left to right and top to bottom, `columns` to a row. Sizes are in pixels.
// An image collection has no `image` (and no columns): each of its tiles has a picture of its
// own in `tileImages`, by ascending id, and ids may have gaps (tiles removed in Tiled).
struct TiledTileset {
    TileId firstGid = 0;
    std::string name;
    std::filesystem::path image; // relative to the map file's folder, even for external tilesets
    int imageWidth = 0;
    int imageHeight = 0;
    int tileWidth = 0;
    int tileHeight = 0;
    int columns = 0;
    int tileCount = 0;
    int margin = 0;
    int spacing = 0;
    std::vector<TiledTileImage> tileImages;
    std::map<int, std::vector<TiledFrame>> animations; // by tile id
    glm::ivec2 tileOffset{0};                          // pixels every tile is drawn shifted by

    // Whether the tileset has a tile of this id (a global id minus firstGid).
    bool holds(TileId localId) const;
    // One past the largest id: the span of global ids the tileset takes.
    TileId idSpan() const;
};

// How Tiled turned a tile in a cell, as its renderer applies them: the anti-diagonal flip (swap x
// and y) first, then the horizontal and vertical flips. A quarter turn clockwise is diagonal +
// horizontal.
using TileFlips = std::uint8_t;
constexpr TileFlips TileFlipHorizontal = 1;
constexpr TileFlips TileFlipVertical = 2;
constexpr TileFlips TileFlipDiagonal = 4;

// A tile layer for drawing. `tiles` has width x height global ids, row 0 at the bottom like the
// grid, with Tiled's flip flags cleared (they are in `flips`, cell by cell); 0 is an empty cell.
// Everything below `flips` is as Tiled draws it, groups holding the layer included: opacities
// and tints multiply, offsets add, parallax factors multiply.
struct TiledLayer {
    std::string name;
    bool visible = true; // false if the layer or a group holding it is hidden
    std::vector<TileId> tiles;
    std::vector<TileFlips> flips;
    float opacity = 1.0f;
    glm::vec4 tint{1.0f};     // r, g, b, a in 0..1
    glm::vec2 offset{0.0f};   // pixels, x right, y down
    glm::vec2 parallax{1.0f}; // 1: moves with the map; below 1: scrolls slower (far away)
};

// Cells min .. max - 1 on each axis.
struct CellBounds {
    glm::ivec2 min{0};
    glm::ivec2 max{0};
    bool contains(glm::ivec2 cell) const {
        return cell.x >= min.x && cell.y >= min.y && cell.x < max.x && cell.y < max.y;
    }
};

struct TiledMap {
    int width;      // cells
    int height;     // cells
    int tileWidth;  // pixels, as drawn in Tiled
    int tileHeight; // pixels
    // Where the grid's bottom-left corner lies in Tiled's cell coordinates (x right, y down from
    // the map's top-left): (0, height) for a finite map; an infinite map's grid is the box around
    // its tiles, so its corner may lie anywhere, negative coordinates included.
    glm::ivec2 tiledCorner;
    glm::vec2 parallaxOrigin{0.0f};     // pixels: where parallax layers line up with the map
    std::vector<TiledTileset> tilesets; // by ascending firstGid
    std::vector<TiledLayer> layers;     // every tile layer, in drawing order (bottom first)
    std::size_t gridLayer;              // index in `layers` of the layer `grid` was made from
    TileGrid grid;                      // that layer, knowing each tile's collider from its tileset
};

// The most cells a map (or an infinite map's box around its tiles) may have: 2048 x 2048, some 350
// times the bundled 200 x 60 level. Loading and outlining cost grows with the cells, and every
// layer is held whole: a larger map is refused, naming its size, before its layers are read.
inline constexpr int kMaxMapCells = 2048 * 2048;
// The longest side: a map of one cell a unit stays well inside the physics world's reach.
inline constexpr int kMaxMapSide = 65536;

// Loads an orthogonal Tiled map, finite or infinite, in JSON (.tmj) or XML (.tmx), whose tile
// layers store CSV, base64, zlib-, gzip- or zstd-compressed data, with embedded or external
// (.tsj, .tsx) tilesets and image collections, and builds the grid of the tile layer called
// `layerName`. How each tile collides comes from its tileset (TiledTileCollision.h: the
// `collider` property or the shapes drawn in Tiled's collision editor). Tile layers inside group
// layers count too.
//
// Throws TiledError for anything it cannot load faithfully: the message names the file and the
// place in it.
TiledMap loadTiledMap(const std::filesystem::path& mapFile, std::string_view layerName);

// Only the map's TiledMap::tiledCorner: where its grid's bottom-left corner lies in Tiled's cells.
glm::ivec2 tiledGridCorner(const std::filesystem::path& mapFile);

} // namespace hex
