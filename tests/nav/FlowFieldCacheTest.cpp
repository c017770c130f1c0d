/*
 * Checks when a cache of flow fields hands out a stored field and when it builds another. A field
 * is found again by its destination and the state of the grid, so the tests edit grids, copy them
 * and ask for several destinations, then compare the returned pointers for identity. Callers share
 * ownership of what get() returns, and a field that is still held must keep its contents when the
 * cache replaces or drops it.
 */
#include "platform/nav/FlowFieldCache.h"

#include "tests/tilemap/GridArt.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace hex {
namespace {

// A wall with a door that can be opened: with the door shut the way round is long.
class FlowFieldCacheTest : public testing::Test {
protected:
    // The first row is the top, y = 4, and the last is y = 0. With the door at (3, 0) shut, the
    // way from Agent to Target goes over (3, 4) and costs 6 + 4 sqrt 2, about 11.66; with it open
    // it is six straight steps.
    TileGrid grid_ = test::gridFromArt({".......", //
                                        "...#...", //
                                        "...#...", //
                                        "...#...", //
                                        "...#..."});
    static constexpr glm::ivec2 Door{3, 0};
    static constexpr glm::ivec2 Target{6, 0};
    static constexpr glm::ivec2 Agent{0, 0};
    FlowFieldCache cache_;
};

TEST_F(FlowFieldCacheTest, AgentsWithOneDestinationShareOneField) {
    const auto first = cache_.get(grid_, Target);
    for (int agent = 0; agent < 200; ++agent)
        EXPECT_EQ(cache_.get(grid_, Target), first);
    EXPECT_EQ(cache_.size(), 1u);

    const auto elsewhere = cache_.get(grid_, {6, 4});
    EXPECT_NE(elsewhere, first);
    EXPECT_EQ(elsewhere->destination(), glm::ivec2(6, 4));
    EXPECT_EQ(cache_.get(grid_, Target), first) << "a second destination must not push out the first";
}

TEST_F(FlowFieldCacheTest, RebuildsWhenATileChanges) {
    const auto shut = cache_.get(grid_, Target);
    const float longWay = shut->distance(Agent);

    grid_.setTile({3, 3}, test::WallTile); // already a wall: nothing changes
    EXPECT_EQ(cache_.get(grid_, Target), shut);

    grid_.clearTile(Door);
    const auto open = cache_.get(grid_, Target);
    ASSERT_NE(open, shut);
    EXPECT_EQ(open->gridVersion(), grid_.version());
    EXPECT_FLOAT_EQ(open->distance(Agent), 6.0f);
    EXPECT_EQ(shut->distance(Agent), longWay) << "a field an agent still holds is left as it was";
    EXPECT_EQ(cache_.get(grid_, Target), open);
}

TEST_F(FlowFieldCacheTest, KeepsGridsApart) {
    TileGrid doorOpen = grid_;
    EXPECT_EQ(cache_.get(doorOpen, Target), cache_.get(grid_, Target))
        << "an unedited copy is the same level";
    doorOpen.clearTile(Door);

    // Both lookups use the same destination, so only the grid can tell the two fields apart.
    const auto viaDoor = cache_.get(doorOpen, Target);
    const auto roundTheWall = cache_.get(grid_, Target);
    EXPECT_FLOAT_EQ(viaDoor->distance(Agent), 6.0f);
    EXPECT_GT(roundTheWall->distance(Agent), 6.0f);
}

TEST(FlowFieldCacheCapacity, DropsTheLeastRecentlyUsedField) {
    const TileGrid grid(8, 8);
    FlowFieldCache cache(2);
    const auto a = cache.get(grid, {1, 1});
    const auto b = cache.get(grid, {2, 2});
    // Asking for (1, 1) again makes (2, 2) the least recently used, so the third destination
    // pushes out b and not a.
    EXPECT_EQ(cache.get(grid, {1, 1}), a);
    const auto c = cache.get(grid, {3, 3});
    EXPECT_EQ(cache.size(), 2u);
    EXPECT_EQ(cache.get(grid, {1, 1}), a);
    EXPECT_EQ(cache.get(grid, {3, 3}), c);
    const auto bAgain = cache.get(grid, {2, 2});
    // b is still held here, so the rebuilt field cannot have taken over its address and the
    // comparison means something.
    EXPECT_NE(bAgain, b);
    EXPECT_EQ(bAgain->destination(), glm::ivec2(2, 2));
    EXPECT_EQ(b->nextStep({0, 0}), glm::ivec2(1, 1)) << "a dropped field stays usable by its holders";

    EXPECT_THROW(FlowFieldCache(0), std::invalid_argument);
}

// A replan whose old field nobody holds reuses that field's storage; one an agent holds is left
// as it was. Either way the new field leads to its own destination.
TEST(FlowFieldCacheCapacity, RebuildsAFieldNobodyHoldsInPlace) {
    const TileGrid grid(8, 8);
    FlowFieldCache cache(1);
    // The pointer get() returns is gone at the end of this statement, which leaves the cache as
    // the field's only owner. The raw address is kept for comparison and is not read through.
    const FlowField* dropped = cache.get(grid, {1, 1}).get();
    const auto moved = cache.get(grid, {5, 5});
    EXPECT_EQ(moved.get(), dropped);
    EXPECT_EQ(moved->destination(), glm::ivec2(5, 5));
    EXPECT_FLOAT_EQ(moved->distance({5, 1}), 4.0f);
    EXPECT_EQ(moved->nextStep({5, 1}), glm::ivec2(5, 2));

    const auto next = cache.get(grid, {0, 0});
    EXPECT_NE(next, moved) << "the field an agent still holds is not rebuilt under it";
    EXPECT_EQ(moved->destination(), glm::ivec2(5, 5));
    EXPECT_FLOAT_EQ(moved->distance({5, 1}), 4.0f);
    EXPECT_EQ(next->nextStep({1, 1}), glm::ivec2(0, 0));
}

} // namespace
} // namespace hex
