// The scenario reader checks each key's type before it reads the key: a seed, a scene path, a
// frame count or a step's component of the wrong type is an error naming the scenario file and
// the key, never an exception from inside the JSON library.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/ScenarioRunner.h"
#include "platform/serial/SceneError.h"
#include "tests/support/Probe.h"
#include "tests/support/SceneErrorOf.h"
#include "tests/support/TempDir.h"

namespace hex::test {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

// A scene that loads without error, so that what goes wrong in the cases below comes from the
// scenario's own keys.
constexpr const char* kScene = R"({"objects": [{"name": "Player", "components": [{"type": "Probe"}]}]})";

// A scenario with one wrong key, and the part of the message that must name that key.
struct BadKey {
    const char* name;
    std::string scenario;
    std::string fragment;
};

class ScenarioKeyTypes : public ::testing::TestWithParam<BadKey> {};

// The scene file is written even for cases that do not use it. The message must begin with the
// scenario's path in its normalised form with forward slashes, so the file given is brought to
// that form before comparing.
TEST_P(ScenarioKeyTypes, AreRefusedNamingTheFileAndTheKey) {
    TempDir dir;
    dir.write("scene.json", kScene);
    const auto file = dir.write("s.json", GetParam().scenario);
    const std::string message = sceneErrorOf([&] { readScenario(file, Probe::registry()); });
    EXPECT_THAT(message, StartsWith(file.lexically_normal().generic_string() + ": "));
    EXPECT_THAT(message, HasSubstr(GetParam().fragment));
}

// The numbers sit just past what is allowed. 4294967296 is one more than 32 unsigned bits hold and
// would wrap to 0 if it were narrowed unchecked. 1e39 is a fine double but lies above the largest
// float, about 3.4e38. For steps the message gives the index, counted from 0 in the order of the
// file.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScenarioKeyTypes,
    ::testing::Values(
        BadKey{"SeedAsText", R"({"scene": "scene.json", "seed": "seven"})", "seed: expected a whole number"},
        BadKey{"NegativeSeed", R"({"scene": "scene.json", "seed": -1})", "seed: expected a whole number"},
        BadKey{"SeedBeyondItsRange", R"({"scene": "scene.json", "seed": 4294967296})",
               "seed: expected a whole number of 0 to 4294967295"},
        BadKey{"FractionalSeed", R"({"scene": "scene.json", "seed": 1.5})", "seed: expected a whole number"},
        BadKey{"SceneAsNumber", R"({"scene": 3})", "scene: expected a path to a scene file"},
        BadKey{"SceneAsList", R"({"scene": ["scene.json"]})", "scene: expected a path to a scene file"},
        BadKey{"FramesAsText", R"({"scene": "scene.json", "frames": "ten"})",
               "frames: expected a frame count"},
        BadKey{"FrameTimeBeyondFloatRange", R"({"scene": "scene.json", "frameTime": 1e39})",
               "frameTime: expected a number above 0"},
        BadKey{
            "DumpComponentAsNumber",
            R"({"scene": "scene.json", "steps": [{"after": 0, "dump": {"object": "/Player", "component": 5, "fields": ["count"]}}]})",
            "steps[0]: needs \"component\" as a string"},
        BadKey{
            "SetComponentAsObject",
            R"({"scene": "scene.json", "steps": [{"after": 0, "set": {"object": "/Player", "component": {}, "field": "count", "value": 1}}]})",
            "steps[0]: needs \"component\" as a string"},
        BadKey{"SceneInlineNotAScene", R"({"sceneInline": 12})", "sceneInline: a scene is an object"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// The steps are listed out of order and "frames" is left out, to show what the reader settles
// before anything runs.
TEST(ScenarioReader, ReadsTheWholeFileBeforeTheFirstFrame) {
    TempDir dir;
    dir.write("scene.json", kScene);
    const auto file =
        dir.write("s.json", R"({"scene": "scene.json", "seed": 4294967295, "frameTime": 0.015625,
        "steps": [{"after": 5, "count": {"tag": "Untagged"}}, {"after": 2, "dump": {"object": "/Player", "fields": ["name"]}}]})");
    const Scenario s = readScenario(file, Probe::registry());
    // The largest seed allowed, one below the refused 4294967296.
    EXPECT_EQ(s.seed, 4294967295u);
    // 0.015625 is 1/64, which a float holds exactly, so comparing with == is sound.
    EXPECT_EQ(s.frameTime, 0.015625f);
    // With no "frames" key the run lasts until its latest step, here the one after frame 5.
    EXPECT_EQ(s.frames, 5);
    ASSERT_EQ(s.steps.size(), 2u);
    EXPECT_EQ(s.steps[0].action, "dump") << "steps run in frame order";
    // Stops the test here if there is no scene, as the next line reads through the pointer.
    ASSERT_TRUE(s.scene);
    EXPECT_EQ(s.scene->objects.size(), 1u);
}

} // namespace
} // namespace hex::test
