// Bodies against a Tilemap's collider: resting on tiles, falling through cleared cells at the
// next step, sliding over chunk seams without snagging.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/physics/PhysicsScene.h"
#include "tests/physics/TiledLevel.h"
#include "tests/support/TempDir.h"

namespace hex::test {
namespace {

// Holds its body's horizontal velocity at `speed` every physics step, as a character does.
struct Runner : Behaviour {
    // The description is built once, on the first call, and stays alive as a static, so the
    // returned reference remains valid.
    static const ComponentType& type() {
        static const DescribedType d = Describe<Runner>("Runner").done();
        return d.type;
    }
    float speed = 6.0f;
    // Overwrites the horizontal part and hands the vertical part back as it was, so falling and
    // resting on the floor still work.
    void FixedUpdate() {
        auto* body = GetComponent<Rigidbody2D>();
        body->setVelocity({speed, body->getVelocity().y});
    }
};

struct TileFloor : ::testing::Test {
    TempDir dir;
    PhysicsScene t;

    // Rows are listed from the top down: the last string is row 0. A second call in the same test
    // would write over the first level's file.
    Tilemap& level(const std::vector<std::string>& rows) {
        return t.tiles(writeTiledLevel(dir.path() / "level.tmj", rows).string());
    }
    // Body, box and log are attached before the object is awakened. With the default size the
    // centre rests 0.4 above whatever carries the box.
    GameObject& crate(glm::vec2 at, glm::vec2 size = {0.8f, 0.8f}) {
        GameObject& o = t.object("crate", at);
        t.body(o, BodyType2D::Dynamic);
        t.box(o, size);
        t.log(o, "crate");
        t.awaken(o);
        return o;
    }
};

TEST_F(TileFloor, ABoxRestsOnTilesAndFallsAtTheStepAfterItsCellIsCleared) {
    Tilemap& map = level({"...", "...", "###"});
    // At x = 1.5 the box spans 1.1 to 1.9, within column 1, so clearing that single cell takes
    // away all of its support.
    GameObject& box = crate({1.5f, 1.6f});
    t.steps(50);
    ASSERT_NEAR(t.at(box).y, 1.4f, 0.02f) << "resting on the top of row 0";
    // Taking the log also empties it, which is why the later check can expect the exit as its sole
    // entry.
    ASSERT_THAT(ContactLog::take(), ::testing::Contains("crate.CollisionEnter(Level)"));

    map.ClearTile({1, 0});
    EXPECT_FALSE(map.HasTile({1, 0}));
    t.steps(1);
    // A step lasts 0.02 s, so passing -0.15 after one step takes a downward acceleration above
    // 7.5; a box still held up would stay near 0.
    EXPECT_LT(box.GetComponent<Rigidbody2D>()->velocity.y, -0.15f) << "in free fall at once";
    EXPECT_THAT(ContactLog::take(), ::testing::ElementsAre("crate.CollisionExit(Level)"));
    t.steps(30);
    EXPECT_LT(t.at(box).y, 0.0f);
}

TEST_F(TileFloor, DecorationCellsDoNotCollideAndNewTilesDoAtOnceForQueries) {
    Tilemap& map = level({"...", "ddd", "..."});
    GameObject& box = crate({1.5f, 2.5f});
    t.steps(40);
    EXPECT_LT(t.at(box).y, 0.5f) << "fell through the decoration row";

    // No step follows the edit, so the ray must see the new tile straight away. It goes down at x
    // = 0.5, clear of the crate's column, and meets the cell's top at y = 1.
    map.SetTile({0, 0}, kSolidTile);
    const RaycastHit2D hit = Physics2D::Raycast(t.scene, {0.5f, 5.0f}, {0, -1}, 10, kAllLayers);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->gameObject().name(), "Level");
    EXPECT_NEAR(hit.point.y, 1.0f, 1e-4f);
}

TEST_F(TileFloor, AFixedRotationCharacterWithNoFrictionSlidesAcrossChunkSeams) {
    level(flatLevel(64, 4, 1)); // four chunks wide, seams at x = 16, 32, 48
    GameObject& hero = t.object("hero", {2.0f, 1.8f});
    Rigidbody2D& body = t.body(hero, BodyType2D::Dynamic);
    body.freezeRotation = true;
    // Runner resets the speed at every step, and friction with the floor would eat into it between
    // resets.
    t.box(hero, {0.8f, 1.6f}).friction = 0.0f;
    hero.AddComponent<Runner>();
    t.awaken(hero);
    t.steps(25); // settle on the floor
    // Runner is already moving while the box settles: 25 steps at 6 units per second bring it to
    // about x = 5. The measured run then ends near 53, past the last seam and short of the level's
    // end at 64.
    const float startX = t.at(hero).x;
    float lowest = t.at(hero).y, highest = lowest;
    for (int i = 0; i < 400; ++i) { // 8 s at 6 units per second: 48 units, over three seams
        t.steps(1);
        lowest = std::min(lowest, t.at(hero).y);
        highest = std::max(highest, t.at(hero).y);
    }
    EXPECT_NEAR(t.at(hero).x - startX, 48.0f, 0.05f) << "no snag slowed it down";
    // The floor's top at 1 plus half the box height of 1.6, halved to 0.8, gives 1.8.
    EXPECT_NEAR(lowest, 1.8f, 0.03f);
    EXPECT_NEAR(highest, 1.8f, 0.03f) << "no hop over a seam";
    EXPECT_EQ(toEulerDegrees(hero.transform().rotation()).z, 0.0f);
}

TEST_F(TileFloor, AMovedMapMovesItsCollider) {
    Tilemap& map = level({"##"});
    GameObject& o = map.gameObject();
    o.transform().setPosition({10.0f, 0.0f, 0.0f});
    t.steps(1);
    // The ray goes down where the first cell was before the move, so a collider left behind would
    // be hit.
    EXPECT_FALSE(Physics2D::Raycast(t.scene, {0.5f, 5.0f}, {0, -1}, 10, kAllLayers));
    const RaycastHit2D hit = Physics2D::Raycast(t.scene, {10.5f, 5.0f}, {0, -1}, 10, kAllLayers);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit.point.y, 1.0f, 1e-4f);
    EXPECT_TRUE(Physics2D::Raycast(t.scene, {11.5f, 0.5f}, {1, 0}, 10, kAllLayers))
        << "origin in a moved solid cell";
}

// tests/tilemap/fixtures/encoding_csv.tmj, drawn in Tiled: a floor on row 0, a half tile (its
// lower half solid) at (4, 1), a slope rising to the right at (5, 3).
std::string shapedLevel() {
    return HEXGUN_SOURCE_DIR "/tests/tilemap/fixtures/encoding_csv.tmj";
}

TEST_F(TileFloor, ABoxRestsOnAHalfTileAtItsHeightAndFallsWhenItIsCleared) {
    Tilemap& map = t.tiles(shapedLevel(), {0.0f, 0.0f}, "ground");
    // Guards the fixture: if the cell were not a shape, the heights below would mean nothing.
    ASSERT_EQ(map.GetColliderType({4, 1}), ColliderType::Shape);
    GameObject& box = crate({4.5f, 2.6f});
    t.steps(50);
    // Half tile top at 1.5 plus half the box, 0.4. The x check below shows that it rests without
    // sliding off.
    EXPECT_NEAR(t.at(box).y, 1.9f, 0.02f) << "on the half tile's top at 1.5";
    EXPECT_NEAR(t.at(box).x, 4.5f, 0.02f);

    map.ClearTile({4, 1});
    t.steps(50);
    EXPECT_NEAR(t.at(box).y, 1.4f, 0.02f) << "down on the floor once the half tile is gone";
}

TEST_F(TileFloor, RaysAndPointsMeetASlopeAtItsSurface) {
    t.tiles(shapedLevel(), {0.0f, 0.0f}, "ground");
    const float xs[] = {5.25f, 5.5f, 5.75f};
    for (const float x : xs) {
        SCOPED_TRACE(x);
        const RaycastHit2D hit = Physics2D::Raycast(t.scene, {x, 6.0f}, {0, -1}, 10, kAllLayers);
        ASSERT_TRUE(hit);
        EXPECT_NEAR(hit.point.y, 3.0f + (x - 5.0f), 1e-4f) << "the slope rises one cell over its cell";
    }
    // At x = 5.9 the surface is at 3.9, so a start at 3.1 is 0.8 below it. The next ray starts in
    // the same cell, but at x = 5.1 the surface is at 3.1, so 3.9 is above it: the cell must not
    // count as a full square.
    const RaycastHit2D inside = Physics2D::Raycast(t.scene, {5.9f, 3.1f}, {0, 1}, 1, kAllLayers);
    ASSERT_TRUE(inside);
    EXPECT_EQ(inside.distance, 0.0f) << "a ray starting under the slope starts inside it";
    const RaycastHit2D above = Physics2D::Raycast(t.scene, {5.1f, 3.9f}, {0, 1}, 1, kAllLayers);
    EXPECT_FALSE(above) << "over the slope is open air";
}

} // namespace
} // namespace hex::test
