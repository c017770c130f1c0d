// Fields whose rules are checked when their component wakes (a camera's size, a tilemap's map
// file, an animator's controller) or when the file loads (gravity, volumes, lifetimes, health):
// either way the error names the scene file, the object, the component and the field.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/support/GameScene.h"
#include "tests/support/SceneErrorOf.h"

namespace hex::test {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

// A row holds a whole scene as JSON text and the two pieces its error must contain. Where the
// fault lies and what is wrong are kept apart, so the wording that joins them in the message can
// change without touching the rows.
struct BadField {
    const char* name;
    const char* scene;
    std::string place; // "/Object: Component.field", with the component's place in the file at load
    std::string problem;
};

class FieldChecks : public ::testing::TestWithParam<BadField> {};

TEST_P(FieldChecks, NameTheSceneFileObjectComponentAndField) {
    // Each row gets a game of its own, so a start that fails halfway leaves nothing behind for the
    // next row.
    GameScene game;
    const std::string message = sceneErrorOf([&] { game.start(nlohmann::json::parse(GetParam().scene)); });
    // Only the scene file is pinned to the front of the message. The place and the problem may
    // stand anywhere after it.
    EXPECT_THAT(message, StartsWith(std::string(GameScene::kFile) + ": "));
    EXPECT_THAT(message, HasSubstr(GetParam().place));
    EXPECT_THAT(message, HasSubstr(GetParam().problem));
}

// These places have no components[0] in them: a fault found at wake is named by object, component
// and field alone. The camera's size of 0 is the edge itself, since the rule asks for more than 0.
INSTANTIATE_TEST_SUITE_P(
    AtWake, FieldChecks,
    ::testing::Values(
        BadField{"CameraOfNoSize",
                 R"({"objects": [{"name": "View", "components": [{"type": "Camera", "size": 0}]}]})",
                 "/View: Camera.size", "must be above 0"},
        BadField{
            "TilemapWithoutAMap",
            R"({"objects": [{"name": "Level", "components": [{"type": "Tilemap", "layer": "ground"}]}]})",
            "/Level: Tilemap.map", "no map file given"},
        BadField{
            "AnimatorNamingNoSet",
            R"({"objects": [{"name": "Witch", "components": [{"type": "Animator", "controller": "nobody"}]}]})",
            "/Witch: Animator.controller", "nobody"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// Here the place also gives the component's index in its object's list, except for gravity, which
// belongs to the settings and so has no object path. -1e39 is an ordinary double but lies beyond
// the largest float, about 3.4e38, and would turn infinite if narrowed. The pool size row stops at
// "expected 0 to", leaving the upper limit out so that it can change freely.
INSTANTIATE_TEST_SUITE_P(
    AtLoad, FieldChecks,
    ::testing::Values(
        BadField{"GravityBeyondFloatRange", R"({"settings": {"gravity": [0, -1e39]}, "objects": []})",
                 "settings: gravity", "float"},
        BadField{
            "NegativeVolume",
            R"({"objects": [{"name": "Shot", "components": [{"type": "AudioSource", "clip": "shot", "volume": -0.5}]}]})",
            "/Shot: components[0]: AudioSource.volume", "expected a volume of 0 or more"},
        BadField{
            "NegativeLifetime",
            R"({"objects": [{"name": "Spark", "components": [{"type": "CloseSelf", "t": -1, "sss": "PoolBulletVFX"}]}]})",
            "/Spark: components[0]: CloseSelf.t", "expected a lifetime of 0 seconds or more"},
        BadField{
            "NegativeHealthMax",
            R"({"objects": [{"name": "Player", "components": [{"type": "PlayerHealth", "healthMax": -5}]}]})",
            "/Player: components[0]: PlayerHealth.healthMax", "expected a health of 0 or more"},
        BadField{
            "NegativePoolSize",
            R"({"objects": [{"name": "Pool", "components": [{"type": "ObjPoolNew", "startAmount": -1}]}]})",
            "/Pool: components[0]: ObjPoolNew.startAmount", "expected 0 to"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

} // namespace
} // namespace hex::test
