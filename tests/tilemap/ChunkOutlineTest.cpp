/*
 * Checks the outlines traced around the solid cells of one chunk, 16 cells a side. Hand-drawn
 * shapes are compared with loops written out by hand, seeded random grids with a plain
 * cell-by-cell list of boundary edges, and one reused outliner with a fresh call for the same
 * chunk. Points are in cells of the whole grid, not relative to the chunk. Solid ground lies on
 * the left of an edge, so outer loops run counter-clockwise and holes clockwise.
 */
#include "platform/tilemap/ChunkOutline.h"

#include "tests/tilemap/GridArt.h"

#include <glm/common.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <stdexcept>
#include <tuple>

namespace hex {
namespace {

using Loops = std::vector<OutlineLoop>;

bool lessPoint(glm::vec2 a, glm::vec2 b) {
    return std::tie(a.x, a.y) < std::tie(b.x, b.y);
}

// Same loops, same winding, whatever point each starts at and whatever order they come in.
Loops canonical(Loops loops) {
    // Rotation keeps the cyclic order, so a loop wound the wrong way still differs: {1,0} {1,1}
    // {0,1} {0,0} becomes {0,0} {1,0} {1,1} {0,1}, while its reverse would go on from {0,0} to
    // {0,1}.
    for (OutlineLoop& loop : loops)
        std::rotate(loop.begin(), std::min_element(loop.begin(), loop.end(), lessPoint), loop.end());
    // This must follow the rotation, when front() is the loop's smallest point. It also needs
    // loops that are not empty.
    std::sort(loops.begin(), loops.end(),
              [](const OutlineLoop& a, const OutlineLoop& b) { return lessPoint(a.front(), b.front()); });
    return loops;
}

struct OutlineCase {
    const char* what;
    TileGrid grid;
    glm::ivec2 chunk;
    Loops expected;
};

TEST(ChunkOutline, Shapes) {
    const std::string wide(20, '.');
    // The art's last row is y = 0, so the L's foot runs along the bottom. Where two solid cells
    // meet at a corner, the expected loops share that point instead of one loop passing it twice:
    // cells (0,0) and (1,1) give two squares that both contain {1,1}, and in the last hole case
    // the outer loop and the hole both contain {2,2}.
    const OutlineCase cases[] = {
        {"one cell", test::gridFromArt({"#"}), {0, 0}, {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}}},
        {"L shape, straight runs merged",
         test::gridFromArt({"#..", //
                            "#..", //
                            "###"}),
         {0, 0},
         {{{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}}}},
        {"ring: outer loop counter-clockwise, hole clockwise",
         test::gridFromArt({"###", //
                            "#.#", //
                            "###"}),
         {0, 0},
         {{{0, 0}, {3, 0}, {3, 3}, {0, 3}}, {{1, 1}, {1, 2}, {2, 2}, {2, 1}}}},
        {"cells touching at a corner",
         test::gridFromArt({".#", //
                            "#."}),
         {0, 0},
         {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {{1, 1}, {2, 1}, {2, 2}, {1, 2}}}},
        {"cells touching at the other corner",
         test::gridFromArt({"#.", //
                            ".#"}),
         {0, 0},
         {{{0, 1}, {1, 1}, {1, 2}, {0, 2}}, {{1, 0}, {2, 0}, {2, 1}, {1, 1}}}},
        {"hole touching the outer edge at a corner",
         test::gridFromArt({"##.", //
                            "#.#", //
                            "###"}),
         {0, 0},
         {{{0, 0}, {3, 0}, {3, 2}, {2, 2}, {2, 3}, {0, 3}}, {{1, 1}, {1, 2}, {2, 2}, {2, 1}}}},
        {"decoration does not collide",
         test::gridFromArt({"dd#d"}),
         {0, 0},
         {{{2, 0}, {3, 0}, {3, 1}, {2, 1}}}},
        {"a run across a chunk border is cut at the border (left chunk)",
         test::gridFromArt({"..............####.."}),
         {0, 0},
         {{{14, 0}, {16, 0}, {16, 1}, {14, 1}}}},
        {"a run across a chunk border is cut at the border (right chunk)",
         test::gridFromArt({"..............####.."}),
         {1, 0},
         {{{16, 0}, {18, 0}, {18, 1}, {16, 1}}}},
        {"partial chunk at the grid's edge",
         test::gridFromArt({"##################"}),
         {1, 0},
         {{{16, 0}, {18, 0}, {18, 1}, {16, 1}}}},
        {"empty chunk", test::gridFromArt({wide}), {1, 0}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(canonical(buildChunkOutline(c.grid, c.chunk)), canonical(c.expected));
    }
}

TEST(ChunkOutline, RejectsChunksOutsideTheGrid) {
    const TileGrid grid(20, 10);
    // 20 x 10 cells make 2 x 1 chunks, so x = 2 is the first column past the end.
    EXPECT_THROW(buildChunkOutline(grid, {2, 0}), std::out_of_range);
    EXPECT_THROW(buildChunkOutline(grid, {0, -1}), std::out_of_range);
}

// A unit boundary edge: start corner and direction, with the solid cell on its left.
using UnitEdge = std::tuple<int, int, int, int>;

// Serves as the reference for the traced loops: it looks at one cell and its four neighbours at a
// time and knows nothing of loops. A multiset keeps repeats, so an edge traced twice shows up as a
// difference.
std::multiset<UnitEdge> edgesOfCells(const TileGrid& grid, glm::ivec2 chunk) {
    const glm::ivec2 first = chunk * TileGrid::ChunkSize;
    // A cell outside the chunk counts as empty even where the grid has a wall, which yields the
    // edges that close a run at the chunk border.
    auto solid = [&](int x, int y) {
        return x >= first.x && y >= first.y && x < first.x + TileGrid::ChunkSize &&
               y < first.y + TileGrid::ChunkSize && grid.isSolid({x, y});
    };
    std::multiset<UnitEdge> edges;
    for (int y = first.y; y < first.y + TileGrid::ChunkSize; ++y) {
        for (int x = first.x; x < first.x + TileGrid::ChunkSize; ++x) {
            if (!solid(x, y)) continue;
            // The four edges go counter-clockwise round the cell. A lone cell (2,3) gives (2,3)
            // right, (3,3) up, (3,4) left and (2,4) down; a side shared by two solid cells gives
            // none.
            if (!solid(x, y - 1)) edges.emplace(x, y, 1, 0);
            if (!solid(x + 1, y)) edges.emplace(x + 1, y, 0, 1);
            if (!solid(x, y + 1)) edges.emplace(x + 1, y + 1, -1, 0);
            if (!solid(x - 1, y)) edges.emplace(x, y + 1, 0, -1);
        }
    }
    return edges;
}

// Random levels: the loops must cover exactly the cells' boundary with the solid side on the
// left, never revisit a point (Box2D rejects such chains) and leave no point in a straight run.
TEST(ChunkOutline, MatchesTheCellBoundaryOnRandomGrids) {
    // The fixed seed repeats the same grids on each run with a given standard library; the
    // distribution's use of the engine may differ between libraries.
    std::mt19937 random(1234);
    for (double density : {0.2, 0.5, 0.8}) {
        std::bernoulli_distribution solid(density);
        // 37 x 21 leaves the last chunk column and the last chunk row 5 cells wide and high, so
        // partial chunks are covered too.
        TileGrid grid(37, 21, test::artColliders());
        for (int y = 0; y < grid.height(); ++y) {
            for (int x = 0; x < grid.width(); ++x) {
                if (solid(random)) grid.setTile({x, y}, test::WallTile);
            }
        }
        for (int cy = 0; cy < grid.chunkCount().y; ++cy) {
            for (int cx = 0; cx < grid.chunkCount().x; ++cx) {
                SCOPED_TRACE(testing::Message() << "density " << density << ", chunk " << cx << ", " << cy);
                std::multiset<UnitEdge> traced;
                for (const OutlineLoop& loop : buildChunkOutline(grid, {cx, cy})) {
                    ASSERT_GE(loop.size(), 4u);
                    std::set<std::pair<float, float>> points;
                    for (std::size_t i = 0; i < loop.size(); ++i) {
                        const glm::vec2 a = loop[i];
                        // The index wraps, so the closing edge and the corners at the loop's ends
                        // are checked like the rest.
                        const glm::vec2 b = loop[(i + 1) % loop.size()];
                        const glm::vec2 c = loop[(i + 2) % loop.size()];
                        EXPECT_TRUE(points.emplace(a.x, a.y).second) << "point visited twice";
                        // This has to stop the test: on a slanted edge such as (0,0) to (2,1) the
                        // walk below would step diagonally past b and never end.
                        ASSERT_TRUE((a.x == b.x) != (a.y == b.y)) << "edges are axis-aligned and not empty";
                        EXPECT_FALSE((a.x == b.x && b.x == c.x) || (a.y == b.y && b.y == c.y))
                            << "straight runs are merged";
                        // Cuts the merged run back into unit edges: (0,0) to (3,0) gives starts at
                        // x = 0, 1 and 2, all with step (1,0).
                        const glm::ivec2 step(glm::sign(b - a));
                        for (glm::ivec2 p(a); p != glm::ivec2(b); p += step)
                            traced.emplace(p.x, p.y, step.x, step.y);
                    }
                }
                // Equality catches missing, extra and repeated edges, and wrong winding as well,
                // since the direction is part of the edge.
                EXPECT_EQ(traced, edgesOfCells(grid, {cx, cy}));
            }
        }
    }
}

// A tile collider keeps one outliner for every rebuild: what one chunk leaves in its buffers
// (a full chunk's, then a partial one's at the grid's edge, and back) must not reach the next.
TEST(ChunkOutline, AKeptOutlinerGivesEachChunkItsOwnOutline) {
    std::mt19937 random(99);
    std::bernoulli_distribution solid(0.5);
    TileGrid grid(37, 21, test::artColliders());
    for (int y = 0; y < grid.height(); ++y)
        for (int x = 0; x < grid.width(); ++x)
            if (solid(random)) grid.setTile({x, y}, test::WallTile);
    ChunkOutliner outliner;
    // Goes from a full chunk to the 5 x 5 corner, back to a full one, then to one partial in x and
    // one partial in y, and ends on the first chunk again.
    for (const glm::ivec2 chunk : {glm::ivec2(0, 0), glm::ivec2(2, 1), glm::ivec2(1, 0), glm::ivec2(2, 0),
                                   glm::ivec2(0, 1), glm::ivec2(0, 0)}) {
        SCOPED_TRACE(testing::Message() << "chunk " << chunk.x << ", " << chunk.y);
        // A new list for each chunk, so that nothing but the outliner itself carries over.
        Loops loops;
        outliner.build(grid, chunk, loops);
        // Compared without canonical: start points and loop order must match the fresh call too.
        EXPECT_EQ(loops, buildChunkOutline(grid, chunk));
    }
}

} // namespace
} // namespace hex
