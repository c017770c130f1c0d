// The state hash: two scenes built and run alike hash alike, and each kind of state a replay
// must agree on (a pose by one float step, a pooled object's active flag, a component field, a
// body's velocity, the random generator, the held keys, the clocks) moves the hash on its own.
#include <cmath>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "platform/input/Input.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/serial/StateHash.h"
#include "platform/ui/Slider.h"
#include "tests/support/ComponentAt.h"
#include "tests/support/GameScene.h"

namespace hex::test {
namespace {

constexpr float kFrame = 0.02f; // one physics step a frame

// Holds something for each change to act on: a body with nothing beneath it that keeps falling, an
// inactive object as a pool would hold, and a slider whose value is a component field.
const nlohmann::json kScene = nlohmann::json::parse(R"({
  "settings": {"physicsStep": 0.02, "layers": ["Default"], "tags": ["Player"]},
  "objects": [
    {"name": "Box", "position": [0, 3, 0],
     "components": [{"type": "Rigidbody2D", "bodyType": "dynamic"}, {"type": "BoxCollider2D", "size": [1, 1]}]},
    {"name": "Pool", "children": [{"name": "Copy", "active": false}]},
    {"name": "Bar", "components": [{"type": "Slider", "value": 0.5}]}
  ]})");

// The change is made straight on the running scene. No frame runs between it and the second hash,
// so a different hash can come only from the change itself.
struct ChangeCase {
    const char* name;
    std::function<void(GameScene&)> change;
};

class StateHashSees : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(StateHashSees, AChangeMovesTheHash) {
    GameScene game;
    game.start(kScene);
    // A few physics steps first, so the hash is taken from a scene in motion and not from one
    // still as loaded.
    game.frames(3, kFrame);
    const std::uint64_t before = hashScene(*game.scene);
    // Hashing twice must agree, or the difference checked below would prove nothing.
    EXPECT_EQ(hashScene(*game.scene), before) << "hashing changes nothing";
    GetParam().change(game);
    EXPECT_NE(hashScene(*game.scene), before);
}

INSTANTIATE_TEST_SUITE_P(
    State, StateHashSees,
    ::testing::Values(
        ChangeCase{"APositionByOneFloatStep",
                   [](GameScene& g) {
                       Transform& box = g.object("/Box").transform();
                       glm::vec3 p = box.localPosition();
                       // The next float towards 1, the smallest move there is. From 0 that is
                       // about 1.4e-45, which a hash of rounded values would miss.
                       p.x = std::nextafter(p.x, 1.0f);
                       box.setLocalPosition(p);
                   }},
        ChangeCase{"APooledObjectSwitchedOn", [](GameScene& g) { g.object("/Pool/Copy").SetActive(true); }},
        ChangeCase{"AComponentField",
                   [](GameScene& g) { componentAt<Slider>(*g.scene, "/Bar").setValue(0.25f); }},
        ChangeCase{"ABodysVelocity",
                   [](GameScene& g) {
                       // The velocity is set but no step follows, so the box has not moved and its
                       // pose cannot be what changes the hash.
                       componentAt<Rigidbody2D>(*g.scene, "/Box").setVelocity({0.0f, 1.0f});
                   }},
        ChangeCase{"ARandomDraw", [](GameScene& g) { g.scene->random().value(); }},
        ChangeCase{"AHeldKey", [](GameScene& g) { g.scene->system<Input>()->pressKey(Key::D); }},
        ChangeCase{"AStickBarelyMoved",
                   [](GameScene& g) {
                       // Far too small to steer anything, yet the hash has to see it.
                       g.scene->system<Input>()->setStick(Stick::Left, {1e-30f, 0.0f});
                   }},
        ChangeCase{"TheTimeScale", [](GameScene& g) { g.scene->setTimeScale(0.5f); }}),
    [](const auto& c) { return std::string(c.param.name); });

TEST(StateHash, ScenesBuiltAndRunAlikeHashAlikeFrameByFrame) {
    GameScene a, b;
    a.start(kScene);
    b.start(kScene);
    for (int frame = 0; frame < 60; ++frame) {
        // Compared before stepping, so frame 0 checks the two scenes as started. ASSERT stops at
        // the first difference and names its frame, since later ones would only follow from it.
        ASSERT_EQ(hashScene(*a.scene), hashScene(*b.scene)) << "frame " << frame;
        a.frames(1, kFrame);
        b.frames(1, kFrame);
    }
}

TEST(StateHash, TheClocksAloneMoveTheHash) {
    GameScene game;
    game.start(kScene);
    game.scene->setTimeScale(0.0f); // a paused game: nothing moves, real time goes on
    // One paused frame before the first hash, so that both hashes are taken in a scene that is
    // already paused.
    game.frames(1, kFrame);
    const glm::vec3 at = game.object("/Box").transform().position();
    const std::uint64_t before = hashScene(*game.scene);
    game.frames(1, kFrame);
    // Shows that the box stayed where it was. Without this a moving body could explain the new
    // hash, and the clocks would go untested.
    ASSERT_EQ(game.object("/Box").transform().position(), at);
    EXPECT_NE(hashScene(*game.scene), before);
}

TEST(StateHash, ListsAndRecordsOfTheSameValuesHashApart) {
    StateHash nested, flat;
    // Both lists hold 1 and then 2 and differ only in where the inner brackets stand, so a hash
    // fed with the bare numbers would find them equal.
    nested.addJson(nlohmann::json::parse("[[1], 2]"));
    flat.addJson(nlohmann::json::parse("[1, [2]]"));
    EXPECT_NE(nested.value(), flat.value());
    // The text has a fixed width of 16 hex digits, enough for 64 bits: abc is filled up with 13
    // zeros in front.
    EXPECT_EQ(hashText(0xabcull), "0000000000000abc");
}

} // namespace
} // namespace hex::test
