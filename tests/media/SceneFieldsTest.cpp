// Scene files name media fields exactly as the game's scenes write them; each reads and dumps
// back unchanged.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/media/LineRenderer.h"
#include "tests/ui/SceneText.h"

namespace hex::test {
namespace {

TEST(MediaSceneFields, ReadAndDumpBackUnchanged) {
    // Each row gives a component type, a field and the field's value as JSON text, so the quotes
    // of a string value are escaped inside the C++ literal. The playOnEnable row has a fourth
    // entry, an object that gives the AudioSource a clip as well.
    expectRoundTrips({
        {"SpriteRenderer", "sprite", "\"witch/idle0\""},
        {"SpriteRenderer", "flipX", "true"},
        {"SpriteRenderer", "sortingOrder", "-3"},
        {"SpriteRenderer", "color", "[1, 1, 1, 0.5]"},
        {"Animator", "controller", "\"\""},
        {"Animator", "keepStateOnDisable", "true"},
        {"LineRenderer", "points", "[[0, 0, 0], [-0.5, 0.25, 0]]"},
        {"LineRenderer", "width", "0.05"},
        {"LineRenderer", "color", "[1, 0.5, 0, 1]"},
        {"AudioSource", "clip", "\"reload\""},
        {"AudioSource", "volume", "0.75"},
        {"AudioSource", "playOnEnable", "true", R"({"clip": "shot"})"},
        {"Camera", "size", "7.5"},
        {"Camera", "follow", "\"/Target\""},
        {"Camera", "smoothTime", "0.2"},
        {"Camera", "boundsMin", "[-5, -2]"},
        {"Camera", "boundsMax", "[400, 100]"},
        {"Camera", "offset", "[0, 1.5]"},
        {"Camera", "aspect", "1.5"},
    });
}

TEST(LineRenderer, PointsAreSetByIndexAndAnIndexPastTheEndNamesTheObject) {
    // The points are written here with two numbers while getPosition gives three, so the reader
    // has to accept the short form too.
    SceneFromText s = sceneFromText(
        R"([{"name": "Bullet", "components": [{"type": "LineRenderer", "points": [[0, 0], [-1, 0]]}]}])");
    auto& line = s.component<LineRenderer>("/Bullet");
    line.setPosition(0, {0.5f, 0, 0});
    EXPECT_EQ(line.getPosition(0), glm::vec3(0.5f, 0, 0));
    // Two points make 0 and 1 the valid indices, so 2 is the first one past the end. The message
    // must hold the object's path, the index and the count.
    EXPECT_THAT([&] { line.setPosition(2, {}); },
                ::testing::ThrowsMessage<std::out_of_range>(
                    ::testing::HasSubstr("/Bullet: LineRenderer point 2 of 2")));
}

} // namespace
} // namespace hex::test
