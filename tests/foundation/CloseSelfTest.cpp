// Pooled effects that go back to their pool by themselves after their lifetime.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "foundation/CloseSelf.h"
#include "tests/foundation/PoolScene.h"

namespace hex::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// The lifetime of 0.5 s is two of the quarter-second frames used below, and "sss" holds the name
// of the pool object that effectPool puts in the scene.
constexpr const char* kEffect =
    R"({"name": "Spark", "components": [{"type": "CloseSelf", "t": 0.5, "sss": "PoolBulletVFX"}]})";

std::string effectPool(int startAmount) {
    return R"([{"name": "PoolBulletVFX", "components": [{"type": "ObjPoolNew", "objectToPool": "templates/item.json",
               "startAmount": )" +
           std::to_string(startAmount) + "}]}]";
}

// Frames of a quarter second, so every game time below is exact.
constexpr float kFrame = 0.25f;
// glm's quaternion constructor takes w first, so this is the identity rotation.
const glm::quat kNoTurn(1.0f, 0.0f, 0.0f, 0.0f);

struct EffectScene : PoolScene {
    explicit EffectScene(int startAmount = 0) : PoolScene(kEffect, effectPool(startAmount)) {}
    ObjPoolNew& pool() const { return at<ObjPoolNew>("/PoolBulletVFX"); }
    GameObject* spawn() const { return pool().SpawnObject({0, 0, 0}, kNoTurn); }
    // Stops at the first frame whose game time has reached the target, and does nothing if it is
    // already there. Quarters add up without rounding in binary, so the comparison never costs an
    // extra frame.
    void runTo(float gameTime) const {
        while (scene->time() < gameTime)
            scene->frame(kFrame);
    }
};

TEST(CloseSelf, ReturnsToItsPoolInTheFrameItsLifetimeEnds) {
    EffectScene s;
    s.runTo(3.0f);
    GameObject* spark = s.spawn(); // a new copy: its countdown starts before it has found its pool
    s.runTo(3.25f);
    EXPECT_TRUE(spark->activeSelf());
    s.runTo(3.5f);
    EXPECT_FALSE(spark->activeSelf());
    EXPECT_THAT(PoolScene::queue(s.pool()), ElementsAre(spark));
    EXPECT_EQ(&spark->GetComponent<CloseSelf>()->pool.get()->gameObject(),
              s.scene->findPath("/PoolBulletVFX"));
}

TEST(CloseSelf, AnEffectPutAwayEarlyGetsAFullLifetimeOnItsNextSpawn) {
    EffectScene s;
    s.runTo(3.0f);
    GameObject* spark = s.spawn();
    // The first countdown would end at 3.0 + 0.5 = 3.5. The early return and respawn at 3.25 move
    // the end to 3.75, so the check at 3.5 tells a cancelled countdown from one that still runs.
    s.runTo(3.25f);
    s.pool().ReturnObject(*spark); // someone else puts it away early
    GameObject* again = s.spawn();
    ASSERT_EQ(again, spark);
    s.runTo(3.5f);
    EXPECT_TRUE(spark->activeSelf()) << "the first countdown ended with the early return";
    s.runTo(3.75f);
    EXPECT_FALSE(spark->activeSelf());
    // The extra time gives a leftover countdown the chance to fire. A second return would queue
    // the same copy twice and show as a size of 2.
    s.runTo(5.0f);
    EXPECT_EQ(s.pool().thePool.size(), 1u) << "returned once, not once per countdown";
}

TEST(CloseSelf, EffectsReturnInSpawnOrderAsFarApartAsTheyWereSpawned) {
    EffectScene s;
    s.runTo(1.0f);
    GameObject* first = s.spawn();
    s.runTo(1.25f);
    GameObject* second = s.spawn();
    // At 1.5 only the first effect has had its 0.5 s. The second was spawned at 1.25 and is due at
    // 1.75.
    s.runTo(1.5f);
    EXPECT_THAT(PoolScene::queue(s.pool()), ElementsAre(first));
    EXPECT_TRUE(second->activeSelf());
    s.runTo(1.75f);
    EXPECT_THAT(PoolScene::queue(s.pool()), ElementsAre(first, second));
}

TEST(CloseSelf, PrewarmedCopiesDoNotReturnThemselvesWhileIdle) {
    EffectScene s(2);
    // Two seconds are four lifetimes, so a countdown running in an idle copy would have ended by
    // now and queued that copy again, pushing the size above 2.
    s.runTo(2.0f);
    EXPECT_EQ(s.pool().thePool.size(), 2u);
    GameObject* spark = s.spawn();
    s.runTo(2.5f);
    EXPECT_FALSE(spark->activeSelf());
    EXPECT_EQ(s.pool().thePool.size(), 2u);
}

TEST(CloseSelf, AnEffectWhosePoolCannotBeFoundNamesTheMissingObject) {
    // The effect asks for "PoolSFX" while the scene holds only "PoolBulletVFX", so the spawn
    // itself has a pool but the way back has none.
    PoolScene s(R"({"name": "Spark", "components": [{"type": "CloseSelf", "t": 0.5, "sss": "PoolSFX"}]})",
                effectPool(1));
    try {
        s.scene->frame(kFrame);
        s.at<ObjPoolNew>("/PoolBulletVFX").SpawnObject({0, 0, 0}, kNoTurn);
        s.scene->frame(kFrame);
        FAIL() << "no error";
    } catch (const std::logic_error& e) {
        EXPECT_THAT(e.what(), HasSubstr("/PoolBulletVFX/Spark: CloseSelf.sss"));
        EXPECT_THAT(e.what(), HasSubstr("\"PoolSFX\""));
    }
}

} // namespace
} // namespace hex::test
