// The breakable terrain: every solid tile's health, the nine probes around a contact point (one
// cell, nine cells, and the edge contacts that half-cell offsets straddle), tiles that never
// break (decoration, tiles set later, listed ones, cells off the map), contacts of other tags,
// the cracks shown as health goes and the break sound; through the physics world: a cleared tile
// lets a body fall, and a bullet's report-only digging part breaks tiles without being stopped.
// Also the scenes it refuses.
#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/media/AudioSource.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/tilemap/Tilemap.h"
#include "terrain/DestroyMap.h"
#include "tests/physics/TiledLevel.h"
#include "tests/support/GameScene.h"

namespace hex::test {
namespace {

using nlohmann::json;
using ::testing::HasSubstr;

// Serves as both the physics step and the frame time, so a frame count converts directly to
// simulated time: 25 frames are half a second.
constexpr float kStep = 0.02f;

// Solid x 1..5, y 0..4 (top edge y = 5, right face x = 6), a decoration at (6, 2); 10 x 6 cells.
const std::vector<std::string> kBlock = {
    "..........", //
    ".#####....", //
    ".#####....", //
    ".#####d...", //
    ".#####....", //
    ".#####....", //
};

// Set `destroyFields`, `withCracks` and `moreObjects` before `start()`, which reads them to write
// the map files and build the scene. The accessors and `strike` need the started scene. The tests
// also run one frame before they strike, because a tile set after the first frame does not break.
struct TerrainRig {
    json destroyFields = {{"singleBodyHP", 100}, {"offsetX", 0.5}, {"offsetY", 0.5}};
    bool withCracks = false;
    json moreObjects = json::array();
    GameScene game;

    Scene& start() {
        writeTiledLevel(game.dir.path() / "level.tmj", kBlock);
        json level = {{"name", "Level"},
                      {"tag", "Floor"},
                      {"layer", "Floor"},
                      {"components",
                       {{{"type", "Tilemap"}, {"map", "level.tmj"}, {"layer", "Ground"}},
                        {{"type", "TilemapCollider2D"}},
                        {{"type", "AudioSource"}, {"clip", "tile_break"}}}}};
        json destroy = {{"type", "DestroyMap"}};
        destroy.merge_patch(destroyFields);
        if (withCracks) {
            // Has the same 10 x 6 cells as the terrain, since a smaller crack map is refused, and
            // holds no cracks at the start.
            writeTiledLevel(game.dir.path() / "cracks.tmj", flatLevel(10, 6, 0), "cracks");
            json cracksMap = {{"type", "Tilemap"}, {"map", "cracks.tmj"}, {"layer", "cracks"}};
            // `json::array` makes the one-element list explicit; braces around a single json value
            // may be taken as a copy of that value.
            json overlay = {{"name", "Cracks"}, {"components", json::array({cracksMap})}};
            level["children"] = json::array({overlay});
        }
        level["components"].push_back(destroy);
        // Shot and Stone have a tag but no body: they serve as the other party in a `strike` and
        // take no part in the physics.
        json objects = {
            level, {{"name", "Shot"}, {"tag", "PlayerBullet"}}, {{"name", "Stone"}, {"tag", "Untagged"}}};
        for (const json& o : moreObjects)
            objects.push_back(o);
        return game.start({{"settings",
                            {{"physicsStep", kStep},
                             {"gravity", {0, -10}},
                             {"layers", {"Default", "Floor", "PlayerBullet", "BulletDig"}},
                             {"tags", {"Player", "Enemy", "Floor", "PlayerBullet"}}}},
                           {"objects", objects}});
    }

    DestroyMap& terrain() { return *game.object("/Level").GetComponent<DestroyMap>(); }
    Tilemap& tiles() { return *game.object("/Level").GetComponent<Tilemap>(); }
    Tilemap& cracks() { return *game.object("/Level/Cracks").GetComponent<Tilemap>(); }
    void frames(int count) { game.frames(count, kStep); }

    // A solid contact of the object at `who` with the map, first point at p.
    void strike(glm::vec2 p, const std::string& who = "/Shot") {
        // Calls the behaviour's callback directly, so the point is exact and the result owes
        // nothing to the physics world. The probes spread from this point, and the tag of `who`
        // decides whether they do damage.
        Collision2D hit;
        hit.gameObject = &game.object(who);
        hit.contacts[0].point = p;
        hit.contactCount = 1;
        terrain().OnCollisionEnter2D(hit);
    }
};

// --- The probes ------------------------------------------------------------------------------

struct ProbeCase {
    const char* name;
    glm::vec2 offsets;
    glm::vec2 point;
    std::vector<std::pair<glm::ivec2, int>> health; // cells and the health they are left with
};

class Probes : public ::testing::TestWithParam<ProbeCase> {};

// Health is 100 and nine probes take at most 36, so no cell can break here; what is measured is
// how the probes spread.
TEST_P(Probes, EachProbeTakesFourFromTheCellItLandsIn) {
    const ProbeCase& c = GetParam();
    TerrainRig rig;
    rig.destroyFields["offsetX"] = c.offsets.x;
    rig.destroyFields["offsetY"] = c.offsets.y;
    rig.start();
    rig.frames(1);
    rig.strike(c.point);
    // Skips 0, for cells without a breakable tile, and 100, for untouched ones. Matched against
    // the number of listed cells, this shows that the damage went nowhere else.
    int damaged = 0;
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 10; ++x)
            if (rig.terrain().healthAt({x, y}) != 0 && rig.terrain().healthAt({x, y}) != 100) ++damaged;
    for (const auto& [cell, health] : c.health) {
        SCOPED_TRACE("cell " + std::to_string(cell.x) + ", " + std::to_string(cell.y));
        EXPECT_EQ(rig.terrain().healthAt(cell), health);
        EXPECT_TRUE(rig.tiles().HasTile(cell));
    }
    EXPECT_EQ(damaged, static_cast<int>(c.health.size())) << "no other cell was touched";
    EXPECT_TRUE(rig.tiles().HasTile({6, 2})) << "the decoration stays";
}

// A probe's cell is its position rounded down, with x and y each taken at -offset, 0 and +offset.
// In the left-face case x is 0.5, 1.0, 1.5 and y is 3.25, 3.75, 4.25: cell (1, 3) gets two times
// two probes, 100 - 16 = 84, and (1, 4) gets two, 100 - 8 = 92. The three probes at x = 0.5 land
// in the empty column 0.
INSTANTIATE_TEST_SUITE_P(
    Contacts, Probes,
    ::testing::Values(
        ProbeCase{"SmallOffsetsPutAllNineInOneCell", {0.1f, 0.1f}, {3.5f, 2.5f}, {{{3, 2}, 64}}},
        ProbeCase{"WholeCellOffsetsReachNineCells",
                  {1.0f, 1.0f},
                  {3.5f, 2.5f},
                  {{{2, 1}, 96},
                   {{3, 1}, 96},
                   {{4, 1}, 96},
                   {{2, 2}, 96},
                   {{3, 2}, 96},
                   {{4, 2}, 96},
                   {{2, 3}, 96},
                   {{3, 3}, 96},
                   {{4, 3}, 96}}},
        // A point on the top edge belongs to the air cell above it: the lower probes reach the tile.
        ProbeCase{"HalfCellOffsetsHitTheTileUnderATopEdge",
                  {0.5f, 0.5f},
                  {3.25f, 5.0f},
                  {{{3, 4}, 92}, {{2, 4}, 96}}},
        // Likewise on a right face: the probes to the left reach the wall.
        ProbeCase{"HalfCellOffsetsHitTheTileLeftOfARightFace",
                  {0.5f, 0.5f},
                  {6.0f, 2.5f},
                  {{{5, 2}, 92}, {{5, 3}, 96}}},
        ProbeCase{"HalfCellOffsetsHitTheTileRightOfALeftFace",
                  {0.5f, 0.5f},
                  {1.0f, 3.75f},
                  {{{1, 3}, 84}, {{1, 4}, 92}}},
        ProbeCase{"ADecorationTileIsNeverDamaged", {0.1f, 0.1f}, {6.5f, 2.5f}, {}},
        ProbeCase{"ProbesOffTheMapAreIgnored", {0.5f, 0.5f}, {-3.0f, -3.0f}, {}}),
    [](const auto& test) { return std::string(test.param.name); });

struct BreakCase {
    const char* name;
    int hp;
    glm::vec2 offsets;
    std::vector<int> healthAfterEachContact; // of cell (3, 2); 0 once it is gone
};

class Breaking : public ::testing::TestWithParam<BreakCase> {};

TEST_P(Breaking, ACellLosesItsTileAtZeroHealthOrBelow) {
    const BreakCase& c = GetParam();
    TerrainRig rig;
    rig.destroyFields = {{"singleBodyHP", c.hp}, {"offsetX", c.offsets.x}, {"offsetY", c.offsets.y}};
    rig.start();
    rig.frames(1);
    for (std::size_t i = 0; i < c.healthAfterEachContact.size(); ++i) {
        SCOPED_TRACE("contact " + std::to_string(i + 1));
        rig.strike({3.5f, 2.5f});
        const int expected = c.healthAfterEachContact[i];
        EXPECT_EQ(rig.terrain().healthAt({3, 2}), expected);
        EXPECT_EQ(rig.tiles().HasTile({3, 2}), expected > 0);
        // With offsets of 1 the neighbour gets one probe per contact, as (3, 2) does, and goes at
        // the same time; with offsets of 0 the nine probes stay in (3, 2) and the neighbour keeps
        // its tile.
        EXPECT_EQ(rig.tiles().HasTile({2, 1}), expected > 0 || c.offsets.x < 1.0f) << "a neighbour";
    }
}

// The first case runs 10, 6, 2 and then below zero, which `healthAt` gives as 0. With offsets of 0
// a contact takes 9 x 4 = 36 from one cell: 36 is used up exactly, and 37 keeps 1 for the next
// contact.
INSTANTIATE_TEST_SUITE_P(
    Health, Breaking,
    ::testing::Values(BreakCase{"TenTakesThreeContactsOverNineCells", 10, {1.0f, 1.0f}, {6, 2, 0}},
                      BreakCase{"ThirtySixGoesInOneContactOfNineProbesInOneCell", 36, {0.0f, 0.0f}, {0}},
                      BreakCase{"ThirtySevenSurvivesItWithOne", 37, {0.0f, 0.0f}, {1, 0}},
                      BreakCase{"FourGoesToTheFirstProbe", 4, {1.0f, 1.0f}, {0}}),
    [](const auto& test) { return std::string(test.param.name); });

class OtherTags : public ::testing::TestWithParam<const char*> {};

TEST_P(OtherTags, BreakNothing) {
    TerrainRig rig;
    // Four health is one probe's worth, so a single probe that counted would clear the tile.
    rig.destroyFields["singleBodyHP"] = 4;
    rig.start();
    rig.frames(1);
    rig.game.object("/Stone").setTag(GetParam());
    rig.strike({3.5f, 2.5f}, "/Stone");
    EXPECT_TRUE(rig.tiles().HasTile({3, 2}));
    EXPECT_EQ(rig.terrain().healthAt({3, 2}), 4);
}

INSTANTIATE_TEST_SUITE_P(Tags, OtherTags, ::testing::Values("Untagged", "Floor", "Enemy", "Player"),
                         [](const auto& test) { return std::string(test.param); });

TEST(Unbreakable, TilesSetAfterTheFirstFrameAndListedTilesNeverBreak) {
    TerrainRig rig;
    // Offsets of 0 put the nine probes in the struck cell, so the tile would go at the first
    // contact if it could break.
    rig.destroyFields = {{"singleBodyHP", 4}, {"offsetX", 0}, {"offsetY", 0}};
    rig.start();
    rig.frames(1);
    rig.tiles().SetTile({8, 1}, kSolidTile);
    rig.strike({8.5f, 1.5f});
    EXPECT_TRUE(rig.tiles().HasTile({8, 1})) << "set after the first frame";

    TerrainRig listed;
    // `unbreakable` lists tile ids, not cells, so this one entry covers the whole solid block.
    listed.destroyFields = {
        {"singleBodyHP", 4}, {"offsetX", 1}, {"offsetY", 1}, {"unbreakable", {kSolidTile}}};
    listed.start();
    listed.frames(1);
    listed.strike({3.5f, 2.5f});
    for (int x = 2; x <= 4; ++x)
        EXPECT_TRUE(listed.tiles().HasTile({x, 2})) << x;
}

// --- What a player sees and hears -------------------------------------------------------------

TEST(Cracks, ShowHeavierAsHealthGoesAndLeaveWithTheTile) {
    TerrainRig rig;
    rig.withCracks = true;
    // `crackTiles` runs from light to heavy; the two ids serve here merely as two different tiles
    // that the tileset has. `cracks` is a path without a leading slash and finds the child of
    // Level.
    rig.destroyFields = {{"singleBodyHP", 12},
                         {"offsetX", 1},
                         {"offsetY", 1},
                         {"cracks", "Cracks"},
                         {"crackTiles", {kSolidTile, kDecorationTile}}};
    rig.start();
    rig.frames(1);
    EXPECT_EQ(rig.cracks().GetTile({3, 2}), 0u) << "no crack on a whole tile";
    std::vector<TileId> shown;
    for (int i = 0; i < 3; ++i) {
        rig.strike({3.5f, 2.5f});
        shown.push_back(rig.cracks().GetTile({3, 2}));
    }
    // 12 -> 8 (a third lost: the light crack), -> 4 (two thirds: the heavy one), -> gone.
    EXPECT_EQ(shown, (std::vector<TileId>{kSolidTile, kDecorationTile, 0u}));
    EXPECT_FALSE(rig.tiles().HasTile({3, 2}));
    EXPECT_EQ(rig.cracks().GetTile({0, 0}), 0u) << "an untouched empty cell";
}

TEST(BreakSound, PlaysOnceForAContactThatBreaksAndNotForOneThatOnlyCracks) {
    TerrainRig rig;
    // `.` is the object itself, so the sound comes from Level's own AudioSource.
    rig.destroyFields = {{"singleBodyHP", 8}, {"offsetX", 1}, {"offsetY", 1}, {"breakSound", "."}};
    rig.start();
    rig.frames(1);
    const AudioSource& sound = *rig.game.object("/Level").GetComponent<AudioSource>();
    rig.strike({3.5f, 2.5f});
    EXPECT_EQ(sound.plays(), 0) << "8 -> 4";
    // This contact takes nine cells from 4 to 0 together, yet the sound is counted per contact and
    // not per tile.
    rig.strike({3.5f, 2.5f});
    EXPECT_EQ(sound.plays(), 1) << "nine tiles went in one contact";
}

// --- Through the physics world ---------------------------------------------------------------

TEST(Physics, AClearedTileLetsABodyFall) {
    TerrainRig rig;
    rig.destroyFields = {{"singleBodyHP", 4}, {"offsetX", 0}, {"offsetY", 0}};
    // The crate is 0.8 wide and centred on x = 3.5, so it spans 3.1 to 3.9 and fits the one-cell
    // hole; its rotation is frozen so that it cannot tilt and jam. Its centre rests 0.4 above a
    // tile's top: 5.4 on row 4, 4.4 on row 3.
    rig.moreObjects = {{{"name", "Crate"},
                        {"position", {3.5, 5.4}},
                        {"components",
                         {{{"type", "Rigidbody2D"}, {"bodyType", "dynamic"}, {"freezeRotation", true}},
                          {{"type", "BoxCollider2D"}, {"size", {0.8, 0.8}}}}}}};
    rig.start();
    rig.frames(25);
    const float resting = rig.game.object("/Crate").transform().position().y;
    EXPECT_NEAR(resting, 5.4f, 0.05f) << "stands on the tile";
    rig.strike({3.5f, 4.5f});
    ASSERT_FALSE(rig.tiles().HasTile({3, 4}));
    // One second is ample: a fall of one unit at gravity 10 takes about 0.45 s.
    rig.frames(50);
    EXPECT_NEAR(rig.game.object("/Crate").transform().position().y, 4.4f, 0.05f)
        << "fell into the hole onto the tile below";
}

TEST(Physics, ABulletsDiggingPartBreaksTilesAndFliesOnUnstopped) {
    TerrainRig rig;
    // The bullet's body has no collider of its own; the box on its child reports contacts without
    // pushing back. That box spans y 2.44 to 2.56, so with an offset of 0.5 the lowest probe is
    // near 1.94, in row 1, and row 0 is out of reach.
    rig.destroyFields = {{"singleBodyHP", 4}, {"offsetX", 0.5}, {"offsetY", 0.5}};
    rig.moreObjects = {
        {{"name", "Bullet"},
         {"tag", "PlayerBullet"},
         {"layer", "PlayerBullet"},
         {"position", {-1.5, 2.5}},
         {"components",
          {{{"type", "Rigidbody2D"}, {"bodyType", "dynamic"}, {"gravityScale", 0}, {"velocity", {10, 0}}}}},
         {"children",
          {{{"name", "Dig"},
            {"tag", "PlayerBullet"},
            {"layer", "BulletDig"},
            {"components", {{{"type", "BoxCollider2D"}, {"size", {0.6, 0.12}}, {"reportOnly", true}}}}}}}}};
    rig.start();
    rig.frames(75); // 1.5 s: 15 units, through the block and out
    EXPECT_FALSE(rig.tiles().HasTile({1, 2})) << "the face it struck is gone";
    EXPECT_TRUE(rig.tiles().HasTile({1, 0})) << "far from the bullet's row";
    const GameObject& bullet = rig.game.object("/Bullet");
    EXPECT_GT(bullet.transform().position().x, 12.0f);
    // Compared exactly: gravity does not act on the bullet, so a single push from a tile would
    // show in the number.
    EXPECT_EQ(bullet.GetComponent<Rigidbody2D>()->getVelocity(), glm::vec2(10.0f, 0.0f))
        << "nothing stopped it";
}

// --- Scenes it refuses ----------------------------------------------------------------------

struct RefusedCase {
    const char* name;
    json fields;
    bool withCracks;
    const char* message;
};

class RefusedTerrain : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedTerrain, NamesTheFileTheObjectAndTheField) {
    TerrainRig rig;
    rig.destroyFields = GetParam().fields;
    rig.withCracks = GetParam().withCracks;
    // The fault must come as a `SceneError` while the scene loads or starts; another kind of
    // exception passes this handler and fails the test as well.
    try {
        rig.start();
        FAIL() << "no error";
    } catch (const SceneError& e) {
        EXPECT_THAT(e.what(), HasSubstr("game.json: /Level: DestroyMap"));
        EXPECT_THAT(e.what(), HasSubstr(GetParam().message));
    }
}

// `cracks` and `crackTiles` have to be given together, so each is tried alone. In the last case id
// 1 is accepted and 7 is not, which is why the message points at index 1. Health left out is
// refused just like a negative one, so a scene has to state it.
INSTANTIATE_TEST_SUITE_P(
    Faults, RefusedTerrain,
    ::testing::Values(
        RefusedCase{"NoHealth", {{"offsetX", 0.5}}, false, "singleBodyHP: expected a whole number above 0"},
        RefusedCase{
            "NegativeHealth", {{"singleBodyHP", -4}}, false, "singleBodyHP: expected a whole number above 0"},
        RefusedCase{
            "CrackTilesWithoutAMap", {{"singleBodyHP", 8}, {"crackTiles", {1}}}, false, "cracks: is not set"},
        RefusedCase{"AMapWithoutCrackTiles",
                    {{"singleBodyHP", 8}, {"cracks", "Cracks"}},
                    true,
                    "crackTiles: is empty"},
        RefusedCase{"ACrackTileOfNoTileset",
                    {{"singleBodyHP", 8}, {"cracks", "Cracks"}, {"crackTiles", {1, 7}}},
                    true,
                    "crackTiles[1]: 7 is a tile of no tileset"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(RefusedTerrain, ACrackMapSmallerThanTheTerrain) {
    TerrainRig rig;
    // The leading slash makes the path absolute: Small is a root object, not a child of Level.
    rig.destroyFields = {{"singleBodyHP", 8}, {"cracks", "/Small"}, {"crackTiles", {1}}};
    writeTiledLevel(rig.game.dir.path() / "small.tmj", flatLevel(4, 6, 0), "cracks");
    rig.moreObjects = {{{"name", "Small"},
                        {"components", {{{"type", "Tilemap"}, {"map", "small.tmj"}, {"layer", "cracks"}}}}}};
    try {
        rig.start();
        FAIL() << "no error";
    } catch (const SceneError& e) {
        EXPECT_THAT(e.what(), HasSubstr("/Level: DestroyMap.cracks: its map"));
        EXPECT_THAT(e.what(), HasSubstr("is 4 x 6 cells, smaller than this map's 10 x 6"));
    }
}

TEST(RefusedTerrain, WithoutATilemapOnItsObject) {
    // The rig is not used here, because it puts a Tilemap on Level in each scene it builds.
    GameScene game;
    try {
        game.start(
            {{"objects",
              {{{"name", "Level"}, {"components", {{{"type", "DestroyMap"}, {"singleBodyHP", 8}}}}}}}});
        FAIL() << "no error";
    } catch (const SceneError& e) {
        EXPECT_THAT(e.what(), HasSubstr("game.json: /Level: DestroyMap needs a Tilemap on the same object"));
    }
}

} // namespace
} // namespace hex::test
