#pragma once

#include "platform/tilemap/TileGrid.h"
#include "platform/tilemap/TiledJson.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace hex {

// The stored global ids (flip bits included) of one tile layer or chunk, row by row from the top
// as Tiled keeps them. `data` is the layer's (or chunk's) `data`; `encoding` is "csv" (a JSON
// array) or "base64", and `compression` "", "zlib", "gzip" or "zstd", as the layer names them.
// Throws TiledError naming `data` unless it holds exactly `count` ids.
std::vector<TileId> decodeTileData(const TiledNode& data, std::string_view encoding,
                                   std::string_view compression, std::size_t count);

} // namespace hex
