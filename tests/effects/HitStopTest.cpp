// The hit-stop of kills and stomps holds only the drawing (FrameHold): the frame of the blow is
// drawn, the frames after it are not until the hold's real seconds have passed, the longer of
// two holds wins; and a run with hit-stops keeps the very same game clock, physics steps and
// poses as one without them. Kill and stomp effects are pooled objects carrying a HitStop.
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/media/FrameHold.h"
#include "platform/serial/SceneError.h"
#include "tests/player/WitchRig.h"

namespace hex::test {
namespace {

using ::testing::HasSubstr;

struct HoldCase {
    const char* name;
    std::vector<float> holds;  // asked for before the first frame
    std::vector<float> frames; // real seconds of the frames after it
    std::vector<bool> drawn;   // the blow's frame first
};
void PrintTo(const HoldCase& c, std::ostream* os) {
    *os << c.name;
}

class Holding : public ::testing::TestWithParam<HoldCase> {};

TEST_P(Holding, OnlyTheFramesAfterTheBlowAreHeld) {
    const HoldCase& c = GetParam();
    FrameHold hold;
    for (float seconds : c.holds)
        hold.hold(seconds);
    std::vector<bool> drawn{hold.showFrame(0.0f)};
    for (float seconds : c.frames)
        drawn.push_back(hold.showFrame(seconds));
    EXPECT_EQ(drawn, c.drawn);
}

constexpr float kFrame = 1.0f / 64.0f;

INSTANTIATE_TEST_SUITE_P(
    Cases, Holding,
    ::testing::Values(HoldCase{"NoHoldDrawsEveryFrame", {}, {kFrame, kFrame}, {true, true, true}},
                      HoldCase{"FourFramesOfHoldThenDrawing",
                               {4 * kFrame},
                               {kFrame, kFrame, kFrame, kFrame, kFrame},
                               {true, false, false, false, true, true}},
                      HoldCase{"TheLongerOfTwoHoldsWins",
                               {2 * kFrame, 4 * kFrame, 1 * kFrame},
                               {kFrame, kFrame, kFrame, kFrame},
                               {true, false, false, false, true}},
                      HoldCase{
                          "ALongFrameEndsTheHoldAtOnce", {4 * kFrame}, {0.5f, kFrame}, {true, true, true}}),
    [](const auto& test) { return std::string(test.param.name); });

// The witch's rig whose kill and stomp effects stop the picture (or not).
struct StopRig {
    WitchRig rig;
    explicit StopRig(bool stops) {
        const std::string stop = stops ? R"(, {"type": "HitStop", "seconds": 0.0625})" : "";
        rig.dir.write(
            "stopdead.json",
            R"({"name": "Dead", "active": false, "components": [{"type": "CloseSelf", "t": 0.25, "sss": "PoolEnemyDead"})" +
                stop + "]}");
        rig.dir.write(
            "stoppuff.json",
            R"({"name": "Puff", "active": false, "components": [{"type": "CloseSelf", "t": 0.25, "sss": "PoolPuff"})" +
                stop + "]}");
        rig.extraObjects = {
            {{"name", "PoolEnemyDead"},
             {"components",
              {{{"type", "ObjPoolNew"}, {"objectToPool", "stopdead.json"}, {"startAmount", 1}}}}},
            {{"name", "PoolPuff"},
             {"components",
              {{{"type", "ObjPoolNew"}, {"objectToPool", "stoppuff.json"}, {"startAmount", 1}}}}},
            crateAt("Shot", {6.0f, 0.3f}, 50.0f),
            crateAt("Stomped", {0.0f, 0.3f}, 1000.0f)};
        // She falls onto the second crate (a stomp and a bounce) while the first is shot dead.
        rig.start = {0.0f, 3.0f};
        rig.ctrlFields = {{"speedYXishu", 0.7}, {"G", 1.2}, {"speedYMax", -28}, {"speedXishu", 0.6}};
        rig.build();
    }
    FrameHold& hold() { return *rig.scene->system<FrameHold>(); }
};

TEST(HitStop, AKillAndAStompAskForAHoldAndTheRulesRunOnAsWithout) {
    StopRig with(true), without(false);
    float longestHold = 0.0f;
    for (int frame = 0; frame < 200; ++frame) {
        if (frame == 30) {
            enemyOf(with.rig, "/Shot").heal = 0.0f;
            enemyOf(without.rig, "/Shot").heal = 0.0f;
        }
        for (StopRig* r : {&with, &without}) {
            r->rig.input().setStick(Stick::Left,
                                    frame > 60 && frame < 90 ? glm::vec2(1.0f, 0.0f) : glm::vec2(0.0f));
            r->rig.scene->frame(WitchRig::kStep);
        }
        longestHold = std::max(longestHold, with.hold().left());
        with.hold().showFrame(WitchRig::kStep); // what the window does each frame
        EXPECT_EQ(without.hold().left(), 0.0f);
        ASSERT_EQ(with.rig.scene->time(), without.rig.scene->time()) << "frame " << frame;
        ASSERT_EQ(with.rig.scene->clock().physicsSteps, without.rig.scene->clock().physicsSteps);
        ASSERT_EQ(with.rig.player().transform().position(), without.rig.player().transform().position())
            << "frame " << frame;
        ASSERT_EQ(with.rig.ctrl().speedY, without.rig.ctrl().speedY);
    }
    EXPECT_EQ(longestHold, 0.0625f) << "the effects asked for their hold";
    EXPECT_LT(enemyOf(with.rig, "/Stomped").heal, 1000.0f) << "the stomp landed";
    EXPECT_FALSE(with.rig.object("/Shot").activeSelf()) << "the kill happened";
}

TEST(HitStop, NoSecondsIsASceneError) {
    WitchRig rig;
    rig.extraObjects = {
        json::parse(R"({"name": "Stopper", "components": [{"type": "HitStop", "seconds": 0}]})")};
    try {
        rig.build();
        ADD_FAILURE() << "loaded";
    } catch (const SceneError& e) {
        EXPECT_THAT(e.what(), HasSubstr("/Stopper: HitStop.seconds: must be above 0"));
    }
}

} // namespace
} // namespace hex::test
