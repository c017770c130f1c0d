#pragma once
// Writes small Tiled levels for tests and benchmarks: one tile layer drawn as text, top row
// first ('#' a solid tile, 'd' a decoration tile with collider none, '.' empty), with an embedded
// two-tile tileset.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace hex::test {

constexpr unsigned kSolidTile = 1;
constexpr unsigned kDecorationTile = 2;

inline nlohmann::json tiledLevel(const std::vector<std::string>& rows, const std::string& layer = "Ground") {
    const int height = static_cast<int>(rows.size());
    const int width = static_cast<int>(rows.front().size());
    nlohmann::json data = nlohmann::json::array();
    for (const std::string& row : rows)
        for (char c : row)
            data.push_back(c == '#' ? kSolidTile : c == 'd' ? kDecorationTile : 0u);
    return {{"type", "map"},
            {"orientation", "orthogonal"},
            {"infinite", false},
            {"width", width},
            {"height", height},
            {"tilewidth", 16},
            {"tileheight", 16},
            {"tilesets",
             {{{"firstgid", 1},
               {"name", "terrain"},
               {"image", "terrain.png"},
               {"imagewidth", 32},
               {"imageheight", 16},
               {"tilewidth", 16},
               {"tileheight", 16},
               {"columns", 2},
               {"tilecount", 2},
               {"tiles",
                {{{"id", 1},
                  {"properties", {{{"name", "collider"}, {"type", "string"}, {"value", "none"}}}}}}}}}},
            {"layers",
             {{{"type", "tilelayer"},
               {"name", layer},
               {"visible", true},
               {"width", width},
               {"height", height},
               {"data", data}}}}};
}

inline std::filesystem::path writeTiledLevel(const std::filesystem::path& file,
                                             const std::vector<std::string>& rows,
                                             const std::string& layer = "Ground") {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << tiledLevel(rows, layer).dump(1);
    return file;
}

// A level `width` cells wide: `floorRows` solid rows at the bottom, empty above up to `height`.
inline std::vector<std::string> flatLevel(int width, int height, int floorRows) {
    std::vector<std::string> rows;
    for (int y = height - 1; y >= 0; --y)
        rows.emplace_back(static_cast<std::size_t>(width), y < floorRows ? '#' : '.');
    return rows;
}

} // namespace hex::test
