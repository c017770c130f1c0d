/*
 * Checks a tile grid from world points to stored cells: conversion both ways, reads, writes and
 * colliders, the version number and the set of chunks to rebuild. Version and dirty set keep the
 * same rule, that a write counts when it changes a cell and not otherwise. Reads outside the grid
 * answer as for an empty cell, while writes there throw.
 */
#include "platform/tilemap/TileGrid.h"

#include "tests/tilemap/GridArt.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

namespace hex {
namespace {

struct WorldToCellCase {
    const char* what;
    glm::vec2 origin;
    glm::vec2 point;
    glm::ivec2 cell;
};

TEST(TileGridConversion, WorldToCellFloorsRelativeToTheOrigin) {
    // The cell is the floor of point minus origin. In the last case 3.4 - 0.5 = 2.9 gives 2, and
    // 0.2 - 0.25 = -0.05 gives -1, where truncation would give 0.
    const WorldToCellCase cases[] = {
        {"inside the first cell", {0, 0}, {0.5f, 0.5f}, {0, 0}},
        {"left and bottom edges belong to the cell", {0, 0}, {1, 2}, {1, 2}},
        {"just below an edge", {0, 0}, {0.999f, 1.999f}, {0, 1}},
        {"negative coordinates floor, not truncate", {0, 0}, {-0.25f, -1.5f}, {-1, -2}},
        {"shifted origin", {10, -3}, {10, -3}, {0, 0}},
        {"just left of and below a shifted origin", {10, -3}, {9.999f, -3.001f}, {-1, -1}},
        {"fractional origin", {0.5f, 0.25f}, {3.4f, 0.2f}, {2, -1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(TileGrid::worldToCell(c.origin, c.point), c.cell);
    }
}

// Converting a NaN or a float beyond the int range to int is undefined in C++, so the conversion
// has to deal with such points itself. The test does not fix which cell comes out, just that it is
// outside the grid.
TEST(TileGridConversion, UnrepresentablePointsLandOutsideTheGrid) {
    const TileGrid grid(4, 4);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (glm::vec2 point :
         {glm::vec2(1e20f, 1), glm::vec2(-1e20f, 1), glm::vec2(nan, 1), glm::vec2(1, inf)}) {
        SCOPED_TRACE(testing::Message() << point.x << ", " << point.y);
        EXPECT_FALSE(grid.inBounds(TileGrid::worldToCell({0, 0}, point)));
    }
}

TEST(TileGridConversion, CellCentreAndCornerRoundTrip) {
    // Both values are exact in binary, so the sums are exact and == is fair. Cell (3,9) has its
    // corner at (-4.5, 11.25), which floors back to the same cell; a rounded origin could put a
    // corner just inside the neighbour.
    const glm::vec2 origin{-7.5f, 2.25f};
    for (glm::ivec2 cell : {glm::ivec2(0, 0), glm::ivec2(3, 9), glm::ivec2(-2, -1)}) {
        SCOPED_TRACE(testing::Message() << cell.x << ", " << cell.y);
        const glm::vec2 corner = TileGrid::cellCorner(origin, cell);
        EXPECT_EQ(corner, origin + glm::vec2(cell));
        EXPECT_EQ(TileGrid::cellCentre(origin, cell), corner + glm::vec2(0.5f, 0.5f));
        EXPECT_EQ(TileGrid::worldToCell(origin, corner), cell);
        EXPECT_EQ(TileGrid::worldToCell(origin, TileGrid::cellCentre(origin, cell)), cell);
    }
}

TEST(TileGridCells, ReadsWritesAndColliders) {
    TileGrid grid(5, 3, test::artColliders());
    EXPECT_TRUE(grid.inBounds({4, 2}));
    EXPECT_FALSE(grid.inBounds({5, 0}));
    EXPECT_FALSE(grid.inBounds({0, -1}));

    grid.setTile({4, 2}, test::WallTile);
    grid.setTile({0, 0}, test::DecorationTile);
    grid.setTile({2, 1}, 77); // no collider entry: collides
    EXPECT_EQ(grid.getTile({4, 2}), test::WallTile);
    EXPECT_TRUE(grid.hasTile({0, 0}));
    EXPECT_FALSE(grid.hasTile({1, 0}));

    struct Expect {
        glm::ivec2 cell;
        ColliderType type;
    };
    // The four None cases differ in cause: a decoration tile, an empty cell, and a cell past the
    // left and the right side.
    for (const Expect& e : {Expect{{4, 2}, ColliderType::Grid}, Expect{{2, 1}, ColliderType::Grid},
                            Expect{{0, 0}, ColliderType::None}, Expect{{1, 0}, ColliderType::None},
                            Expect{{-1, 0}, ColliderType::None}, Expect{{5, 2}, ColliderType::None}}) {
        SCOPED_TRACE(testing::Message() << e.cell.x << ", " << e.cell.y);
        EXPECT_EQ(grid.colliderType(e.cell), e.type);
        EXPECT_EQ(grid.isSolid(e.cell), e.type == ColliderType::Grid);
    }

    grid.clearTile({4, 2});
    EXPECT_FALSE(grid.hasTile({4, 2}));
    EXPECT_FALSE(grid.isSolid({4, 2}));
    grid.setTile({2, 1}, test::DecorationTile);
    EXPECT_FALSE(grid.isSolid({2, 1})) << "replacing a tile must update its collider";

    EXPECT_EQ(grid.getTile({-1, 0}), 0u);
    // Column 5 and row 3 are the first ones past a 5 x 3 grid.
    EXPECT_THROW(grid.setTile({5, 0}, 1), std::out_of_range);
    EXPECT_THROW(grid.clearTile({0, 3}), std::out_of_range);
}

TEST(TileGridCells, RejectsEmptySizes) {
    EXPECT_THROW(TileGrid(0, 4), std::invalid_argument);
    EXPECT_THROW(TileGrid(4, -1), std::invalid_argument);
}

TEST(TileGridVersion, ChangesOnlyWithTheContents) {
    TileGrid grid(4, 4);
    const TileGrid other(4, 4);
    // Equal size and contents are not enough for equal versions, so a user that remembers a
    // version can also tell that the grid was swapped for another.
    EXPECT_NE(grid.version(), other.version()) << "versions must not repeat across grids";

    std::uint64_t seen = grid.version();
    grid.setTile({1, 1}, 3);
    EXPECT_GT(grid.version(), seen);
    seen = grid.version();

    // The first write repeats the tile already there and the second clears a cell that is already
    // empty.
    grid.setTile({1, 1}, 3);
    grid.clearTile({2, 2});
    EXPECT_EQ(grid.version(), seen) << "writes that change nothing must not trigger replans";

    // A copy has the same contents and so keeps the version; the two part at the next edit that
    // changes one of them.
    const TileGrid copy = grid;
    EXPECT_EQ(copy.version(), grid.version());
    grid.clearTile({1, 1});
    EXPECT_NE(grid.version(), copy.version());
    EXPECT_NE(grid.version(), seen);
}

TEST(TileGridChunks, DirtySetFollowsEdits) {
    TileGrid grid(40, 20); // 3 x 2 chunks, the last column and row partial
    EXPECT_EQ(grid.chunkCount(), glm::ivec2(3, 2));
    EXPECT_EQ(grid.takeDirtyChunks().size(), 6u) << "a new grid has every chunk to build";
    // Taking the set also empties it, so a second call without edits in between returns nothing.
    EXPECT_TRUE(grid.takeDirtyChunks().empty());

    // Five writes touch three chunks: (39,19) is in chunk (2,1), (15,15) and (0,0) share (0,0),
    // and both writes to (16,0) fall in (1,0).
    grid.setTile({39, 19}, 1);
    grid.setTile({15, 15}, 1);
    grid.setTile({16, 0}, 1);
    grid.setTile({0, 0}, 1);
    grid.setTile({16, 0}, 2);
    // The order does not follow the edits: chunk (2,1) was changed first but comes last.
    const std::vector<glm::ivec2> expected{{0, 0}, {1, 0}, {2, 1}};
    EXPECT_EQ(grid.takeDirtyChunks(), expected);

    grid.setTile({39, 19}, 1);
    EXPECT_TRUE(grid.takeDirtyChunks().empty()) << "a write that changes nothing dirties nothing";

    // Chunk indices floor as cells do: -1 / 16 in int arithmetic would give 0 and mix cells left
    // of the grid with the first chunk.
    EXPECT_EQ(TileGrid::chunkOf({-1, 16}), glm::ivec2(-1, 1));
}

} // namespace
} // namespace hex
