// Joining the physics world in the middle of play takes no memory: a pooled copy made ahead of
// time brings the room its colliders need with it, so taking it out for the first time (or again)
// costs the heap nothing; and once a map has been outlined, a tile edit outlines its chunk again
// in the room the last outlines left. Covered: first joins and rejoins of the usual collider
// set-ups, and a cell cleared and set again.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "platform/alloc/AllocationCounter.h"
#include "tests/physics/PhysicsScene.h"
#include "tests/physics/TiledLevel.h"
#include "tests/support/TempDir.h"

namespace hex::test {
namespace {

struct SetUp {
    const char* name;
    std::function<void(PhysicsScene&, GameObject&)> build;
};

void PrintTo(const SetUp& s, std::ostream* out) {
    *out << s.name;
}

class FirstJoin : public ::testing::TestWithParam<SetUp> {
protected:
    PhysicsScene t;

    // A copy made ahead of play, as a pool makes it: alive, then put away before any step.
    GameObject& madeAhead(const char* name, glm::vec2 at) {
        GameObject& o = t.object(name, at);
        GetParam().build(t, o);
        t.awaken(o);
        o.SetActive(false);
        return o;
    }
    // Heap allocations of the colliders joining (or rejoining) the world.
    long join(GameObject& o) {
        o.SetActive(true);
        const long before = heapAllocations();
        t.physics->sync();
        return heapAllocations() - before;
    }
};

TEST_P(FirstJoin, TakesNoMemoryAndNeitherDoesARejoin) {
    // Another copy joins first, as one of a level's crowd would have.
    join(madeAhead("first", {0.0f, 0.0f}));
    t.steps(2);
    GameObject& copy = madeAhead("copy", {4.0f, 0.0f});
    t.steps(2);
    EXPECT_EQ(join(copy), 0) << "taken out for the first time";
    t.steps(2);
    copy.SetActive(false);
    t.steps(2);
    EXPECT_EQ(join(copy), 0) << "taken out again";
}

const SetUp kSetUps[] = {
    {"ABodyWithABox",
     [](PhysicsScene& t, GameObject& o) {
         t.body(o, BodyType2D::Dynamic, 0.0f);
         t.box(o);
     }},
    {"ACircleOnABodyOfItsOwn", [](PhysicsScene& t, GameObject& o) { t.circle(o, 0.5f); }},
    {"ABodyWithABoxAndATriggerChild",
     [](PhysicsScene& t, GameObject& o) {
         t.body(o, BodyType2D::Kinematic);
         t.box(o, {1.0f, 2.0f});
         GameObject& hit = t.object("hit", {0.5f, 0.0f}, &o.transform());
         t.circle(hit, 0.3f, true);
     }},
};

INSTANTIATE_TEST_SUITE_P(SetUps, FirstJoin, ::testing::ValuesIn(kSetUps),
                         [](const auto& s) { return std::string(s.param.name); });

TEST(TileEdit, OutlinesItsChunkAgainWithoutTakingMemory) {
    TempDir dir;
    PhysicsScene t;
    Tilemap& map =
        t.tiles(writeTiledLevel(dir.path() / "level.tmj",
                                {"....................", "...#####......##....", "####################"})
                    .string());
    t.steps(2);
    for (const glm::ivec2 cell : {glm::ivec2(4, 1), glm::ivec2(17, 0)}) {
        const TileId tile = map.GetTile(cell);
        map.ClearTile(cell); // a hole in a run: one loop more
        long before = heapAllocations();
        t.physics->sync();
        EXPECT_EQ(heapAllocations() - before, 0) << "clearing " << cell.x << "," << cell.y;
        map.SetTile(cell, tile);
        before = heapAllocations();
        t.physics->sync();
        EXPECT_EQ(heapAllocations() - before, 0) << "setting " << cell.x << "," << cell.y << " again";
    }
}

} // namespace
} // namespace hex::test
