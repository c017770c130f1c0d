// The Tilemap component: loading from scene files (and the errors that name the .tmj file and
// the place), cell conversions through the object's transform, and edits.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/Scene.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/serial/SceneError.h"
#include "platform/serial/SceneLoader.h"
#include "platform/serial/TypeRegistry.h"
#include "platform/tilemap/Tilemap.h"
#include "platform/tilemap/TilemapTypes.h"
#include "tests/physics/TiledLevel.h"
#include "tests/support/TempDir.h"

namespace hex::test {
namespace {

using ::testing::AllOf;
using ::testing::HasSubstr;

// The lambda lets the registry be filled before it becomes const. As a local static it is built
// once, on the first call, and later scene loads share it.
const TypeRegistry& tileTypes() {
    static const TypeRegistry r = [] {
        TypeRegistry t;
        registerPhysicsTypes(t);
        registerTilemapTypes(t);
        return t;
    }();
    return r;
}

// Each test gets its own temporary folder with the map in a maps subfolder. The scene file goes in
// the folder's root and names the map as maps/level.tmj, so the map path has to resolve from the
// scene file's place.
class TilemapScene : public ::testing::Test {
protected:
    // The level, drawn top row first: 4 x 3 cells, row 0 solid but for a gap, one decoration cell.
    void SetUp() override { writeTiledLevel(dir.path() / "maps" / "level.tmj", {"....", ".d..", "#.##"}); }

    // Wraps the given object list in a whole scene file and brings it to life. The Floor layer is
    // declared because kLevel puts its object on it. Errors are not caught here: loadError depends
    // on them passing through.
    std::unique_ptr<Scene> load(const std::string& objects) {
        const auto file = dir.write(
            "scene.json", R"({"settings": {"layers": ["Default", "Floor"]}, "objects": [)" + objects + "]}");
        SceneLoader loader(tileTypes());
        auto sceneFile = loader.loadScene(file);
        auto scene = std::make_unique<Scene>(sceneFile->settings);
        // The physics system joins the scene before any object is created, so it is already there
        // when the colliders come to life.
        scene->addSystem(std::make_unique<Physics2D>(scene->settings()));
        SceneLoader::instantiate(*scene, sceneFile);
        return scene;
    }
    // Gives the text of the SceneError that loading ends in. Another exception type escapes and
    // fails the test, and a load that succeeds returns a text holding none of the expected
    // fragments, so that case fails as well.
    std::string loadError(const std::string& objects) {
        try {
            load(objects);
        } catch (const SceneError& e) {
            return e.what();
        }
        return "loaded without an error";
    }

    TempDir dir;
};

// The two "layer" fields differ: the object's is the scene layer that raycast masks select, the
// Tilemap's is the tile layer inside the map file.
constexpr const char* kLevel = R"({"name": "Level", "position": [10, 20], "layer": "Floor",
    "components": [{"type": "Tilemap", "map": "maps/level.tmj", "layer": "Ground"}, {"type": "TilemapCollider2D"}]})";

TEST_F(TilemapScene, LoadsTheLayerWithTheObjectAtTheMapsBottomLeftCorner) {
    auto scene = load(kLevel);
    const Tilemap& map = *scene->findPath("/Level")->GetComponent<Tilemap>();
    EXPECT_EQ(map.cellBounds().max, glm::ivec2(4, 3));
    EXPECT_EQ(map.tiledMap().tilesets.size(), 1u);

    struct Cell {
        glm::ivec2 cell;
        bool has;
        ColliderType collider;
    };
    // Cell rows count up from the bottom, so "#.##" is y 0 with its gap at (1, 0), and the
    // decoration at (1, 1) has a tile but no collider. Reading a cell outside the map, such as (9,
    // 9), answers as an empty one.
    const Cell cells[] = {
        {{0, 0}, true, ColliderType::Grid},  {{1, 0}, false, ColliderType::None},
        {{1, 1}, true, ColliderType::None},  {{3, 0}, true, ColliderType::Grid},
        {{3, 2}, false, ColliderType::None}, {{9, 9}, false, ColliderType::None},
    };
    for (const Cell& c : cells) {
        SCOPED_TRACE(testing::Message() << c.cell.x << ", " << c.cell.y);
        EXPECT_EQ(map.HasTile(c.cell), c.has);
        EXPECT_EQ(map.GetColliderType(c.cell), c.collider);
    }
    EXPECT_EQ(map.GetTile({1, 1}), kDecorationTile);

    // The map's corner stands at (10, 20) and a cell is one unit wide. So 13.99 - 10 = 3.99 falls
    // in column 3, while 9.5 - 10 = -0.5 falls in column -1; truncating would put it in column 0.
    EXPECT_EQ(map.WorldToCell({10.0f, 20.0f, 0.0f}), glm::ivec2(0, 0));
    EXPECT_EQ(map.WorldToCell({13.99f, 22.5f, 0.0f}), glm::ivec2(3, 2));
    EXPECT_EQ(map.WorldToCell({9.5f, 19.5f, 0.0f}), glm::ivec2(-1, -1)) << "floor, not truncation";
    EXPECT_EQ(map.CellToWorld({2, 1}), glm::vec3(12.0f, 21.0f, 0.0f));
    EXPECT_EQ(map.GetCellCenterWorld({2, 1}), glm::vec3(12.5f, 21.5f, 0.0f));

    // The ray falls from y 30 through the middle of column 0, where the two upper cells are empty,
    // and meets the top of cell (0, 0) at 20 + 1 = 21. The mask holds only Floor, so a hit also
    // shows that the collider took the object's layer.
    const RaycastHit2D hit =
        Physics2D::Raycast(*scene, {10.5f, 30.0f}, {0, -1}, 20, Physics2D::GetMask(*scene, {"Floor"}));
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit.point.y, 21.0f, 1e-4f) << "the collider sits on the map";
}

TEST_F(TilemapScene, ConversionsFollowAScaledParent) {
    auto scene = load(R"({"name": "World", "scale": [2, 2], "position": [1, 0], "children": [)" +
                      std::string(kLevel) + "]}");
    const Tilemap& map = *scene->findPath("/World/Level")->GetComponent<Tilemap>();
    // The parent doubles the child's position and the cell size: the corner is at 1 + 2 * 10 = 21
    // and 2 * 20 = 40, so cell (1, 0) starts at 21 + 2 = 23. Going back, (23.5 - 21) / 2 = 1.25
    // gives column 1 and (41.9 - 40) / 2 = 0.95 gives row 0.
    EXPECT_EQ(map.CellToWorld({1, 0}), glm::vec3(23.0f, 40.0f, 0.0f));
    EXPECT_EQ(map.WorldToCell({23.5f, 41.9f, 0.0f}), glm::ivec2(1, 0));
}

TEST_F(TilemapScene, EditsChangeTheGridAndTheDrawnLayer) {
    auto scene = load(kLevel);
    Tilemap& map = *scene->findPath("/Level")->GetComponent<Tilemap>();
    // Only a different version is asked for after the edits, so the test does not fix how far one
    // edit moves it.
    const std::uint64_t before = map.grid().version();
    map.SetTile({1, 0}, kSolidTile);
    map.ClearTile({0, 0});
    EXPECT_TRUE(map.HasTile({1, 0}));
    EXPECT_FALSE(map.HasTile({0, 0}));
    EXPECT_NE(map.grid().version(), before);
    // An edit must reach the Tiled layer as well as the grid. Index 1 is cell (1, 0), so the layer
    // holds its bottom row first, and 0 marks an empty cell.
    const TiledLayer& drawn = map.tiledMap().layers.at(map.tiledMap().gridLayer);
    EXPECT_EQ(drawn.tiles[1], kSolidTile);
    EXPECT_EQ(drawn.tiles[0], 0u);
    // Column 4 is one past the last. Unlike a read, a write outside the map throws.
    EXPECT_THROW(map.SetTile({4, 0}, kSolidTile), std::out_of_range);
}

TEST_F(TilemapScene, BadMapsAreErrorsNamingTheSceneTheFieldAndTheMapFile) {
    dir.write("maps/broken.tmj", R"({"type": "map", "orientation": "isometric"})");
    struct Case {
        const char* name;
        std::string components;
        std::vector<std::string> fragments;
    };
    const Case cases[] = {
        {"no such file",
         R"([{"type": "Tilemap", "map": "maps/missing.tmj", "layer": "Ground"}])",
         {"scene.json", "/Level", "Tilemap.map", "maps/missing.tmj"}},
        {"no such layer",
         R"([{"type": "Tilemap", "layer": "Lava", "map": "maps/level.tmj"}])",
         {"scene.json", "/Level", "Tilemap.map", "maps/level.tmj", "no tile layer named \"Lava\""}},
        {"an unsupported map",
         R"([{"type": "Tilemap", "map": "maps/broken.tmj", "layer": "Ground"}])",
         {"scene.json", "/Level", "maps/broken.tmj", "orientation", "isometric"}},
        // Found when the object comes to life: the message names the object.
        {"a collider without a map", R"([{"type": "TilemapCollider2D"}])", {"/Level", "needs a Tilemap"}},
        {"no map named", R"([{"type": "Tilemap", "layer": "Ground"}])", {"/Level", "Tilemap.map"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string message = loadError(R"({"name": "Level", "components": )" + c.components + "}");
        // Fragments are looked for one by one, so the wording and order of the message around them
        // may change.
        for (const std::string& fragment : c.fragments)
            EXPECT_THAT(message, HasSubstr(fragment));
    }
}

TEST(TilemapByCode, LoadsInAwakeAndNamesTheObjectMapAndLayerOnError) {
    TempDir dir;
    const auto file = writeTiledLevel(dir.path() / "level.tmj", {"##"});
    Scene scene;
    scene.addSystem(std::make_unique<Physics2D>(scene.settings()));
    GameObject& good = scene.createObject("Good");
    auto* map = good.AddComponent<Tilemap>();
    // No scene file is involved here, so the map gets its full path. Both fields must be set
    // before awaken, which is when the map is loaded.
    map->map.path = file.string();
    map->layer = "Ground";
    scene.awaken(good);
    EXPECT_TRUE(map->HasTile({1, 0}));

    GameObject& bad = scene.createObject("Bad");
    auto* wrong = bad.AddComponent<Tilemap>();
    wrong->map.path = file.string();
    wrong->layer = "Sky";
    try {
        scene.awaken(bad);
        FAIL() << "no error";
    } catch (const SceneError& e) {
        EXPECT_THAT(e.what(), AllOf(HasSubstr("/Bad"), HasSubstr("level.tmj"), HasSubstr("\"Sky\"")));
    }
}

} // namespace
} // namespace hex::test
