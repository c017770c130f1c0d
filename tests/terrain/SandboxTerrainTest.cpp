// The sandbox's breakable terrain and wave spawner as the shipped scene places them: the shipped
// bullet cracks and then breaks a brick of the wall, the floor (grass, dirt) and stone never
// break, and the wave spawner's template spawns a walker from its first group once the witch
// comes near.
#include <string>

#include <gtest/gtest.h>

#include "app/GameSetup.h"
#include "foundation/ObjPoolNew.h"
#include "platform/core/Scene.h"
#include "platform/media/AudioSource.h"
#include "platform/serial/SceneLoader.h"
#include "platform/tilemap/Tilemap.h"
#include "player/Gun.h"
#include "terrain/DestroyMap.h"

namespace hex::test {
namespace {

using nlohmann::json;

constexpr float kStep = 0.02f;
const std::string kSceneDir = std::string(HEXGUN_SOURCE_DIR) + "/scene";

struct Sandbox {
    std::shared_ptr<const SceneFile> file;
    std::unique_ptr<Scene> scene;

    Sandbox() {
        SceneLoader loader(gameTypes());
        file = loader.loadScene(kSceneDir + "/sandbox.json");
        scene = startScene(file, 1);
        frames(1);
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i)
            runFrame(*scene, *file, kStep);
    }
    GameObject& object(const std::string& path) {
        GameObject* o = scene->findPath(path);
        if (!o) throw std::logic_error("no object " + path);
        return *o;
    }
    DestroyMap& terrain() { return *object("/Level").GetComponent<DestroyMap>(); }
    // One bullet flying right from `from`, until it is used up.
    void shootRight(glm::vec2 from) {
        GameObject* shot =
            Gun::instance->bulletPool->SpawnObject({from, 0.0f}, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        for (int i = 0; i < 50 && shot->activeSelf(); ++i)
            frames(1);
    }
};

TEST(SandboxTerrain, TheShippedBulletCracksABrickOfTheWallAndBreaksItWithTheNextShot) {
    Sandbox sandbox;
    const glm::ivec2 brick{116, 4};
    ASSERT_EQ(sandbox.terrain().healthAt(brick), 24);
    const Tilemap& cracks = *sandbox.object("/Level/Cracks").GetComponent<Tilemap>();
    sandbox.shootRight({113.0f, 4.5f});
    EXPECT_LT(sandbox.terrain().healthAt(brick), 24);
    EXPECT_NE(cracks.GetTile(brick), 0u) << "the struck brick shows a crack";
    sandbox.shootRight({113.0f, 4.5f});
    const Tilemap& tiles = *sandbox.object("/Level").GetComponent<Tilemap>();
    EXPECT_FALSE(tiles.HasTile(brick));
    EXPECT_EQ(cracks.GetTile(brick), 0u);
    EXPECT_GE(sandbox.object("/Level").GetComponent<AudioSource>()->plays(), 1);
}

// The floor holds, so no shot can drop the witch out of the level; walls and ledges break.
TEST(SandboxTerrain, TheFloorAndStoneNeverBreak) {
    Sandbox sandbox;
    EXPECT_EQ(sandbox.terrain().healthAt({106, 4}), 0) << "a stone pillar";
    EXPECT_EQ(sandbox.terrain().healthAt({60, 1}), 0) << "the dirt under the grass";
    EXPECT_EQ(sandbox.terrain().healthAt({60, 2}), 0) << "the grass on top";
    EXPECT_EQ(sandbox.terrain().healthAt({55, 6}), 24) << "a ledge";
}

TEST(SandboxWaves, TheSpawnerTemplateBringsAWalkerOnceTheWitchComesNear) {
    Sandbox sandbox;
    auto out = [&] {
        int n = 0;
        for (Transform* child : sandbox.object("/Enemy02Pool").transform().children())
            n += child->gameObject().activeSelf() ? 1 : 0;
        return n;
    };
    sandbox.frames(200); // 4 s: two checks with the witch at the start, far from every point
    EXPECT_EQ(out(), 0);
    sandbox.object("/Player").transform().setPosition(
        {20.0f, 3.75f, 0.0f}); // 46 from the first point, 78 from the next
    sandbox.frames(150);
    EXPECT_EQ(out(), 1);
}

} // namespace
} // namespace hex::test
