#pragma once

#include "platform/tilemap/TileGrid.h"
#include "platform/tilemap/TiledError.h"

#include <glm/vec2.hpp>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace hex {

// One tileset as a renderer needs it: global ids firstGid .. firstGid + tileCount - 1 map to the
// tiles of `image`, left to right and top to bottom, `columns` to a row. Sizes are in pixels.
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
};

// A tile layer for drawing. `tiles` has width x height global ids, row 0 at the bottom like the
// grid, with Tiled's flip flags cleared; 0 is an empty cell.
struct TiledLayer {
    std::string name;
    bool visible = true; // false if the layer or a group holding it is hidden
    std::vector<TileId> tiles;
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
    std::vector<TiledTileset> tilesets; // by ascending firstGid
    std::vector<TiledLayer> layers;     // every tile layer, in drawing order (bottom first)
    std::size_t gridLayer;              // index in `layers` of the layer `grid` was made from
    TileGrid grid;                      // that layer, knowing each tile's collider from its tileset
};

// Loads an orthogonal Tiled map (.tmj), finite or infinite, whose tile layers store CSV, base64,
// zlib-, gzip- or zstd-compressed data, with embedded or external (.tsj) tilesets, and builds the grid of the tile layer called `layerName`. A tileset
// tile's string property `collider` is `none` or `grid`; tiles without it collide as `grid`.
// Tile layers inside group layers count too.
//
// Throws TiledError for anything it cannot load faithfully: the message names the file and the
// place in it.
TiledMap loadTiledMap(const std::filesystem::path& mapFile, std::string_view layerName);

// Only the map's TiledMap::tiledCorner: where its grid's bottom-left corner lies in Tiled's cells.
glm::ivec2 tiledGridCorner(const std::filesystem::path& mapFile);

} // namespace hex
