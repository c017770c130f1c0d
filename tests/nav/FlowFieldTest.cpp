/*
 * Checks the distances and next steps a flow field gives for a grid and one destination. Small
 * drawn levels, with the top row first, have costs that can be worked out by hand; random levels
 * are compared with a separate, slower search. Most tests also walk the field with follow(), which
 * takes one nextStep() after another and checks each step for walls, cut corners and the right
 * drop in distance. A straight step costs 1 and a diagonal one sqrt 2.
 */
#include "platform/nav/FlowField.h"

#include "tests/tilemap/GridArt.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <random>

namespace hex {
namespace {

constexpr float Sqrt2 = std::numbers::sqrt2_v<float>;

// A diagonal step needs both cells beside it free. From (0, 0) to (1, 1) these are (1, 0) and (0,
// 1); one solid cell of the two is enough to forbid the step. The same two cells are looked at in
// the reverse direction, so the answer does not depend on which way the step goes.
bool cutsACorner(const TileGrid& grid, glm::ivec2 from, glm::ivec2 to) {
    const glm::ivec2 d = to - from;
    return d.x != 0 && d.y != 0 &&
           (grid.isSolid({from.x + d.x, from.y}) || grid.isSolid({from.x, from.y + d.y}));
}

// Follows the field from `start` and checks every step an agent would take on the way.
std::vector<glm::ivec2> follow(const TileGrid& grid, const FlowField& field, glm::ivec2 start) {
    std::vector<glm::ivec2> path{start};
    // A shortest path enters no cell twice, so the cell count bounds its steps. A field that leads
    // in a circle runs out of steps and fails the check of the last cell instead of hanging the
    // test.
    const int limit = grid.width() * grid.height();
    for (int i = 0; i < limit && path.back() != field.destination(); ++i) {
        const glm::ivec2 here = path.back();
        const std::optional<glm::ivec2> next = field.nextStep(here);
        if (!next) {
            ADD_FAILURE() << "no step from a reachable cell " << here.x << ", " << here.y;
            break;
        }
        const glm::ivec2 d = *next - here;
        EXPECT_LE(std::abs(d.x), 1);
        EXPECT_LE(std::abs(d.y), 1);
        EXPECT_NE(d, glm::ivec2(0, 0));
        EXPECT_TRUE(grid.inBounds(*next));
        EXPECT_FALSE(grid.isSolid(*next)) << "stepped into a wall at " << next->x << ", " << next->y;
        EXPECT_FALSE(cutsACorner(grid, here, *next)) << "cut a corner at " << here.x << ", " << here.y;
        const float cost = d.x != 0 && d.y != 0 ? Sqrt2 : 1.0f;
        // Along a shortest path the distance drops by exactly the cost of the step taken, so this
        // catches a next step that is allowed but leads a longer way.
        EXPECT_NEAR(field.distance(here), field.distance(*next) + cost, 1e-4f);
        path.push_back(*next);
    }
    EXPECT_EQ(path.back(), field.destination());
    return path;
}

bool contains(const std::vector<glm::ivec2>& path, glm::ivec2 cell) {
    return std::find(path.begin(), path.end(), cell) != path.end();
}

TEST(FlowField, OpenGroundTakesStraightAndDiagonalSteps) {
    const TileGrid grid = test::gridFromArt({".....", //
                                             ".....", //
                                             ".....", //
                                             "....."});
    const FlowField field(grid, {3, 3});
    EXPECT_EQ(field.nextStep({3, 3}), glm::ivec2(3, 3)) << "at the destination the next step is staying";
    EXPECT_EQ(field.distance({3, 3}), 0.0f);
    EXPECT_NEAR(field.distance({0, 0}), 3 * Sqrt2, 1e-5f);
    EXPECT_EQ(field.nextStep({0, 0}), glm::ivec2(1, 1));
    EXPECT_NEAR(field.distance({3, 0}), 3.0f, 1e-5f);
    // From (0, 2) to (3, 3) is three cells across and one up: one diagonal step and two straight
    // ones.
    EXPECT_NEAR(field.distance({0, 2}), 2 + Sqrt2, 1e-5f);
    follow(grid, field, {4, 0});
}

TEST(FlowField, GoesAroundAWallWithoutCuttingItsEnd) {
    const TileGrid grid = test::gridFromArt({".....", //
                                             "..#..", //
                                             "..#..", //
                                             "..#..", //
                                             "..#.."});
    const FlowField field(grid, {4, 0});
    const auto path = follow(grid, field, {0, 0});
    EXPECT_TRUE(contains(path, {2, 4}));
    // Up beside the wall, over its top cell's full width and down again: cutting past the wall's
    // end diagonally would make this 4 + 4 sqrt 2.
    EXPECT_NEAR(field.distance({0, 0}), 8 + 2 * Sqrt2, 1e-4f);
}

TEST(FlowField, PassesThroughAGap) {
    const TileGrid grid = test::gridFromArt({"..#..", //
                                             "..#..", //
                                             ".....", //
                                             "..#..", //
                                             "..#.."});
    const FlowField field(grid, {4, 0});
    const auto path = follow(grid, field, {0, 0});
    EXPECT_TRUE(contains(path, {2, 2}));
    // One diagonal and one straight step lead to (1, 2), two straight ones cross the gap, and the
    // far side mirrors the first part: 4 + 2 sqrt 2, about 6.83.
    EXPECT_NEAR(field.distance({0, 0}), 4 + 2 * Sqrt2, 1e-4f);
    follow(grid, field, {0, 4});
}

TEST(FlowField, NeverSlipsBetweenCellsTouchingAtACorner) {
    const TileGrid grid = test::gridFromArt({"...#", //
                                             "..#.", //
                                             ".#..", //
                                             "#..."});
    // The walls run from (0, 0) up to (3, 3), touching only at their corners. A step from (0, 1)
    // to (1, 0) would pass between the solid cells (0, 0) and (1, 1), so the two halves of the
    // grid stay apart.
    const FlowField field(grid, {3, 0});
    EXPECT_TRUE(field.reachable({1, 0}));
    EXPECT_FALSE(field.reachable({0, 1})) << "the diagonal wall closes the top-left corner off";
    EXPECT_FALSE(field.reachable({1, 2}));
    EXPECT_EQ(field.nextStep({0, 1}), std::nullopt);
    EXPECT_EQ(field.distance({0, 1}), std::numeric_limits<float>::infinity());
}

TEST(FlowField, CellsWithoutAPathReportNone) {
    const TileGrid grid = test::gridFromArt({"....d", //
                                             ".###.", //
                                             ".#.#.", //
                                             ".###."});
    const FlowField field(grid, {0, 0});
    struct Case {
        const char* what;
        glm::ivec2 cell;
    };
    for (const Case& c : {Case{"walled in", {2, 1}}, Case{"solid", {1, 1}}, Case{"left of the grid", {-1, 0}},
                          Case{"above the grid", {0, 4}}}) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(field.reachable(c.cell));
        EXPECT_EQ(field.nextStep(c.cell), std::nullopt);
    }
    follow(grid, field, {4, 3}); // decoration does not block

    // A solid destination, one left of the grid and one just past its right edge. Such a field can
    // still be built and asked, but it reaches no cell checked here, not even the destination
    // itself.
    for (glm::ivec2 destination : {glm::ivec2(1, 1), glm::ivec2(-1, 0), glm::ivec2(5, 3)}) {
        SCOPED_TRACE(testing::Message() << "destination " << destination.x << ", " << destination.y);
        const FlowField nowhere(grid, destination);
        EXPECT_FALSE(nowhere.reachable({0, 0}));
        EXPECT_FALSE(nowhere.reachable(destination));
    }
}

// Bellman-Ford style relaxation to a fixed point: slow, but shares nothing with the field's search.
std::vector<double> referenceDistances(const TileGrid& grid, glm::ivec2 destination) {
    const int w = grid.width();
    const int h = grid.height();
    std::vector<double> d(static_cast<std::size_t>(w * h), std::numeric_limits<double>::infinity());
    auto at = [&](glm::ivec2 c) -> double& { return d[static_cast<std::size_t>(c.y * w + c.x)]; };
    // The destination must lie inside the grid, as it is used as an index without a check. It is
    // the only cell that starts at zero, and finite distances spread from it.
    at(destination) = 0;
    for (bool changed = true; changed;) {
        changed = false;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const glm::ivec2 c{x, y};
                if (grid.isSolid(c)) continue;
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        const glm::ivec2 n{x + dx, y + dy};
                        if ((dx == 0 && dy == 0) || !grid.inBounds(n) || grid.isSolid(n) ||
                            cutsACorner(grid, c, n))
                            continue;
                        const double via = at(n) + (dx != 0 && dy != 0 ? std::sqrt(2.0) : 1.0);
                        // A neighbour not reached yet is at infinity, and infinity plus a step is
                        // not less than infinity, so it changes nothing. The small margin keeps
                        // rounding differences from counting as an improvement and causing further
                        // sweeps.
                        if (via < at(c) - 1e-9) {
                            at(c) = via;
                            changed = true;
                        }
                    }
                }
            }
        }
    }
    return d;
}

TEST(FlowField, ShortestAndValidOnRandomLevels) {
    std::mt19937 random(99);
    for (double density : {0.15, 0.3, 0.45}) {
        std::bernoulli_distribution wall(density);
        TileGrid grid(23, 17, test::artColliders());
        for (int y = 0; y < grid.height(); ++y) {
            for (int x = 0; x < grid.width(); ++x) {
                if (wall(random)) grid.setTile({x, y}, test::WallTile);
            }
        }
        const glm::ivec2 destination{11, 8};
        // The random walls may have covered the destination. It has to be free, or the field would
        // reach nothing while the reference still started from it.
        grid.clearTile(destination);
        const FlowField field(grid, destination);
        const std::vector<double> expected = referenceDistances(grid, destination);
        for (int y = 0; y < grid.height(); ++y) {
            for (int x = 0; x < grid.width(); ++x) {
                SCOPED_TRACE(testing::Message() << "density " << density << ", cell " << x << ", " << y);
                const double want = expected[static_cast<std::size_t>(y * grid.width() + x)];
                // Stops the test on a mismatch, so the distance check and follow() below run only
                // for cells that both searches can reach.
                ASSERT_EQ(field.reachable({x, y}), std::isfinite(want));
                if (!std::isfinite(want)) continue;
                EXPECT_NEAR(field.distance({x, y}), want, 1e-3);
                follow(grid, field, {x, y});
            }
        }
    }
}

} // namespace
} // namespace hex
