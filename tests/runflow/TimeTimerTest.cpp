// The run timer: frame time shown as minutes:seconds ("02:05") and milliseconds (":250"),
// zero-padded, whole hours left out. Frame times a float sums exactly (1/64 s, 1/4 s).
#include <gtest/gtest.h>

#include "platform/ui/Text.h"
#include "runflow/TimeTimer.h"
#include "tests/support/GameScene.h"
#include "tests/support/SceneErrorOf.h"

namespace hex::test {
namespace {

using nlohmann::json;

// text1 and text2 hold the scene paths of the two labels built below, so the paths and the object
// names must change together. A maxFrame of 1 leaves room for the 0.25 s frames.
json timerScene(const json& fields = json::object()) {
    json timer = {{"type", "TimeTimer"}, {"text1", "/UI/Clock"}, {"text2", "/UI/Millis"}};
    // A merge patch deletes a key whose new value is null, which is how MissingLabel takes a label
    // away.
    timer.merge_patch(fields);
    return {{"settings", {{"physicsStep", 0.25f}, {"maxFrame", 1}}},
            {"objects",
             {{{"name", "Timer"}, {"components", {timer}}},
              {{"name", "UI"},
               {"components", {{{"type", "Canvas"}}}},
               {"children",
                {{{"name", "Clock"}, {"components", {{{"type", "Text"}}}}},
                 {{"name", "Millis"}, {"components", {{{"type", "Text"}}}}}}}}}}};
}

struct ShownCase {
    const char* name;
    float frameTime;
    int frames;
    const char* clock;
    const char* millis;
};

class Shown : public ::testing::TestWithParam<ShownCase> {};

TEST_P(Shown, MinutesSecondsAndMilliseconds) {
    const ShownCase& c = GetParam();
    GameScene game;
    game.start(timerScene());
    game.frames(c.frames, c.frameTime);
    EXPECT_EQ(game.object("/UI/Clock").GetComponent<Text>()->text, c.clock);
    EXPECT_EQ(game.object("/UI/Millis").GetComponent<Text>()->text, c.millis);
}

// 8016 / 64 = 125.25 s, which is 2 min 5 s and 250 ms. 3 / 64 = 0.046875 s shows :046, so
// milliseconds are cut off, not rounded up to 47. 14398 quarters are 3599.5 s; 14900 are 3725 s,
// an hour that is dropped plus 02:05.
INSTANTIATE_TEST_SUITE_P(
    Cases, Shown,
    ::testing::Values(ShownCase{"TwoMinutesFiveAndAQuarter", 1.0f / 64.0f, 8016, "02:05", ":250"},
                      ShownCase{"UnderATenthOfASecond", 1.0f / 64.0f, 3, "00:00", ":046"},
                      ShownCase{"TheLastSecondOfTheHour", 0.25f, 14398, "59:59", ":500"},
                      ShownCase{"AWholeHourIsNotShown", 0.25f, 14900, "02:05", ":000"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(Shown, StandsStillAtTimeScaleZero) {
    GameScene game;
    game.start(timerScene());
    game.frames(64, 1.0f / 64.0f);
    // The clock already shows one second here; the next 640 frames would take it to 00:11 if they
    // counted.
    game.scene->setTimeScale(0.0f);
    game.frames(640, 1.0f / 64.0f);
    EXPECT_EQ(game.object("/UI/Clock").GetComponent<Text>()->text, "00:01");
    EXPECT_EQ(game.object("/UI/Millis").GetComponent<Text>()->text, ":000");
}

class MissingLabel : public ::testing::TestWithParam<const char*> {};

TEST_P(MissingLabel, IsASceneErrorNamingTheField) {
    GameScene game;
    // Both start and the first frame run inside the lambda, so the error may come from either.
    const std::string what = sceneErrorOf([&] {
        game.start(timerScene({{GetParam(), nullptr}}));
        game.frames(1, 1.0f / 64.0f);
    });
    EXPECT_NE(what.find("/Timer: TimeTimer." + std::string(GetParam())), std::string::npos) << what;
}

INSTANTIATE_TEST_SUITE_P(Cases, MissingLabel, ::testing::Values("text1", "text2"),
                         [](const auto& test) { return std::string(test.param); });

} // namespace
} // namespace hex::test
