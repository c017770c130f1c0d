/*
 * Builds small tile grids for tests from rows of text, using one tile that collides and one that
 * does not. The collider table is shared with tests that fill their grids by hand.
 */
#pragma once

#include "platform/tilemap/TileGrid.h"

#include <initializer_list>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace hex::test {

constexpr TileId WallTile = 1;
constexpr TileId DecorationTile = 2;

inline TileColliderTable artColliders() {
    TileColliderTable colliders;
    // WallTile needs no entry, because a tile without one collides.
    colliders.set(DecorationTile, ColliderType::None);
    return colliders;
}

// A grid drawn as it looks on screen, top row first: '#' a wall tile, 'd' a decoration tile
// (collider none), '.' an empty cell.
inline TileGrid gridFromArt(std::initializer_list<std::string_view> rows) {
    const std::vector<std::string_view> lines(rows);
    const int height = static_cast<int>(lines.size());
    // The first row sets the width, so there must be at least one row.
    const int width = static_cast<int>(lines.front().size());
    TileGrid grid(width, height, artColliders());
    for (int row = 0; row < height; ++row) {
        const std::string_view line = lines[static_cast<std::size_t>(row)];
        if (static_cast<int>(line.size()) != width)
            throw std::invalid_argument("grid art rows differ in length");
        for (int x = 0; x < width; ++x) {
            const char c = line[static_cast<std::size_t>(x)];
            // Flips the rows, as y counts up from the bottom: of three rows, row 0 lands at y = 2.
            const glm::ivec2 cell{x, height - 1 - row};
            if (c == '#')
                grid.setTile(cell, WallTile);
            else if (c == 'd')
                grid.setTile(cell, DecorationTile);
            else if (c != '.')
                throw std::invalid_argument("grid art uses '#', 'd' and '.' only");
        }
    }
    return grid;
}

} // namespace hex::test
