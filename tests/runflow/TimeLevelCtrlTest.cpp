// The difficulty clock: one level per `cd` seconds of frame time, at most one a frame with the
// surplus carried over, from level 0 before the first frame; a `cd` that is not above 0 is
// refused at load. Frames of 1/64 s, which a float sums exactly.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "runflow/TimeLevelCtrl.h"
#include "tests/support/GameScene.h"
#include "tests/support/SceneErrorOf.h"

namespace hex::test {
namespace {

using nlohmann::json;
using ::testing::HasSubstr;

constexpr float kFrame = 1.0f / 64.0f;

// The fields are merged over the clock component, adding a key or replacing one. No cd is set
// here, so the scene has one only when a case gives it.
json clockScene(const json& fields, float maxFrame = 1.0f / 3.0f) {
    json clock = {{"type", "TimeLevelCtrl"}};
    clock.merge_patch(fields);
    return {{"settings", {{"physicsStep", 0.25f}, {"maxFrame", maxFrame}}},
            {"objects", {{{"name", "TimeLevel"}, {"components", {clock}}}}}};
}

// The fields go onto the clock before loading; level is what timeLevel must read after that many
// frames of kFrame.
struct LevelCase {
    const char* name;
    json fields;
    int frames;
    int level;
};

class Levels : public ::testing::TestWithParam<LevelCase> {};

TEST_P(Levels, RiseByOneEveryCdSeconds) {
    const LevelCase& c = GetParam();
    GameScene game;
    game.start(clockScene(c.fields));
    game.frames(c.frames, kFrame);
    EXPECT_EQ(game.object("/TimeLevel").GetComponent<TimeLevelCtrl>()->timeLevel, c.level);
}

// 30 * 64 - 1 = 1919 frames end at 29.984375 s, still level 0; the 1920th lands exactly on 30 s,
// and reaching cd is enough. Starting with Levels at 29, 64 frames (one second) get there.
INSTANTIATE_TEST_SUITE_P(
    Cases, Levels,
    ::testing::Values(LevelCase{"JustBeforeThirtySeconds", {{"cd", 30}}, 30 * 64 - 1, 0},
                      LevelCase{"AtThirtySeconds", {{"cd", 30}}, 30 * 64, 1},
                      LevelCase{"JustBeforeSixtySeconds", {{"cd", 30}}, 60 * 64 - 1, 1},
                      LevelCase{"AtSixtySeconds", {{"cd", 30}}, 60 * 64, 2},
                      LevelCase{"TheScenesLevelsCountTowardTheFirst", {{"cd", 30}, {"Levels", 29}}, 64, 1},
                      LevelCase{
                          "AScenesLevelIsResetBeforeTheFirstFrame", {{"cd", 30}, {"timeLevel", 5}}, 1, 0}),
    [](const auto& test) { return std::string(test.param.name); });

// 70 s less a cd of 30 leaves 40, enough for another level, but that waits for the next frame: 40
// + 1/64 - 30 leaves 10 + 1/64, too little for a third.
TEST(Levels, OneLongFrameAddsOneLevelAndTheNextFollowsAFrameLater) {
    GameScene game;
    // With maxFrame at 100 the 70 s frame counts in full.
    game.start(clockScene({{"cd", 30}}, 100.0f));
    const TimeLevelCtrl& clock = *game.object("/TimeLevel").GetComponent<TimeLevelCtrl>();
    game.frames(1, 70.0f);
    EXPECT_EQ(clock.timeLevel, 1);
    EXPECT_EQ(clock.Levels, 40.0f) << "the surplus is kept";
    game.frames(1, kFrame);
    EXPECT_EQ(clock.timeLevel, 2);
    EXPECT_EQ(clock.Levels, 10.0f + kFrame);
    game.frames(1, kFrame);
    EXPECT_EQ(clock.timeLevel, 2);
}

TEST(Levels, StandStillAtTimeScaleZero) {
    GameScene game;
    // 200 frames are 3.125 s, so with a cd of 1 a clock that ignored the time scale would reach
    // level 3.
    game.start(clockScene({{"cd", 1}}));
    game.scene->setTimeScale(0.0f);
    game.frames(200, kFrame);
    EXPECT_EQ(game.object("/TimeLevel").GetComponent<TimeLevelCtrl>()->timeLevel, 0);
}

struct RefusedCase {
    const char* name;
    json fields;
};

class RefusedCd : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedCd, AtLoadNamingTheFileObjectAndField) {
    GameScene game;
    // Only load is called, so the error has to come before the scene starts.
    const std::string what = sceneErrorOf([&] { game.load(clockScene(GetParam().fields)); });
    EXPECT_THAT(what, HasSubstr(std::string(GameScene::kFile) + ": /TimeLevel: "));
    EXPECT_THAT(what, HasSubstr("TimeLevelCtrl.cd: expected a number above 0"));
}

// LeftOut is an empty object because a null patch would replace the whole component, not just
// leave out cd.
INSTANTIATE_TEST_SUITE_P(Cases, RefusedCd,
                         ::testing::Values(RefusedCase{"Zero", {{"cd", 0}}},
                                           RefusedCase{"Negative", {{"cd", -1}}},
                                           RefusedCase{"LeftOut", json::object()}),
                         [](const auto& test) { return std::string(test.param.name); });

} // namespace
} // namespace hex::test
