// The challenge zone: its panel and button while the witch stands inside and is able to start
// it; the start by kind (survival, boss, neither) and only from inside; the countdown of whole
// seconds and the pairs of spawns every `cd` seconds while its own challenge runs; the floor
// taken away at the end of a survival challenge; the boss woken at the press and the win that
// freezes game time; the new run from the win text's button at time scale 0, which plays again;
// two zones on one countdown display; a zone without pools refused at load.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "foundation/ObjPoolNew.h"
#include "platform/serial/SceneError.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "runflow/Challenge.h"
#include "tests/player/WitchRig.h"
#include "tests/support/SceneErrorOf.h"

namespace hex::test {
namespace {

// Builds a small scene from JSON around one challenge zone, teleports the witch into or out of its
// trigger, calls Jiaohu in place of the zone's button, then steps frames and reads back what was
// switched on, spawned or written. The rig only collects objects until build(), so a test has to
// settle the zone's fields and extra objects before that call. Tests advance time with frames64,
// 64 frames to a second, and moving the witch costs two of those frames. Results are read by
// object path, from the zone's own state and from the number of copies out of each pool.
constexpr float kFrame = 1.0f / 64.0f;
// The zone is 6 wide around x 10, so it covers x 7 to 13: -20 is well clear of it and 10 is its
// middle.
const glm::vec2 kOutside{-20.0f, WitchRig::kStandY};
const glm::vec2 kInside{10.0f, WitchRig::kStandY};

// A zone at x 10 (6 wide) with its panel, button, spawn points and the objects its end acts on;
// the countdown display and the win text on a canvas of their own, as on the HUD.
json zone(const std::string& name, const json& fields, float x = 10.0f) {
    // Bare names such as "Panel" and "Left" are the zone's own children, while those with a slash
    // are shared objects of the scene. Two zones built here therefore each have a prompt of their
    // own but one countdown display and one floor.
    json challenge = {{"type", "Challenge"},
                      {"kind", 0},
                      {"alive", true},
                      {"floor", "/Ledge"},
                      {"canvas", "Panel"},
                      {"button", "Go"},
                      {"timeString", "/HUD/Countdown"},
                      {"text1", "/HUD/Countdown/Seconds"},
                      {"winString", "/HUD/Win"},
                      {"boss", "/Boss"},
                      {"shuaguai01", "Left"},
                      {"shuaguai02", "Right"},
                      {"pool", {"/PoolA"}},
                      {"timeTimer", 30},
                      {"cd", 5}};
    // A merge patch removes a key whose new value is null and replaces an array as a whole. So
    // {"floor", null} leaves the field out altogether, while a null inside "pool" survives as an
    // unset entry; the scene error cases use both.
    challenge.merge_patch(fields);
    return {{"name", name},
            {"layer", "Zone"},
            {"position", {x, 1}},
            {"components", {{{"type", "BoxCollider2D"}, {"size", {6, 4}}, {"isTrigger", true}}, challenge}},
            {"children",
             {{{"name", "Panel"}, {"active", false}},
              {{"name", "Go"}, {"active", false}},
              {{"name", "Left"}, {"position", {-2, 1}}},
              {{"name", "Right"}, {"position", {2, 1}}, {"rotation", 30}}}}};
}

// Anything put in extraObjects or the other inherited fields counts only if it is there before
// build(). The lookups by path below need the scene and so work only after it.
struct ZoneRig : WitchRig {
    explicit ZoneRig(const json& fields = json::object()) {
        // The witch starts outside, so no contact exists at load and each entry into the zone is
        // one the test makes itself.
        start = kOutside;
        moreLayers = json::array({"Zone"});
        dir.write("foe.json", R"({"name": "Foe"})");
        const auto poolOf = [](const char* name) {
            return json{
                {"name", name},
                {"components", {{{"type", "ObjPoolNew"}, {"objectToPool", "foe.json"}, {"startAmount", 0}}}}};
        };
        // The boss, the countdown and the win text start inactive, so finding one active proves
        // that the challenge switched it on. PoolB is used by no zone unless a test names it. The
        // NewRun button calls RestartGame on the player, which is how the win text leads to a
        // reload.
        extraObjects = {poolOf("PoolA"),
                        poolOf("PoolB"),
                        {{"name", "Ledge"}},
                        {{"name", "Boss"}, {"active", false}},
                        json::parse(R"({"name": "HUD", "components": [{"type": "Canvas"}], "children": [
                            {"name": "Countdown", "active": false, "children": [
                              {"name": "Seconds", "components": [{"type": "Text"}]}]},
                            {"name": "Win", "active": false, "children": [
                              {"name": "NewRun", "components": [
                                {"type": "Button", "onClick": {"object": "/Player", "call": "RestartGame"}}]}]}]})"),
                        zone("Zone", fields)};
    }
    // The zone is looked up again at each call, so after a reload this gives the new run's
    // component. A reference kept from before the reload would belong to the old run.
    Challenge& challenge(const std::string& path = "/Zone") {
        return *object(path).GetComponent<Challenge>();
    }
    void moveWitch(glm::vec2 to) {
        player().transform().setPosition(glm::vec3(to, 0.0f));
        frames64(2); // the contact begins or ends at the next physics step
    }
    bool shown(const std::string& path) { return object(path).activeSelf(); }
    std::string countdown() { return object("/HUD/Countdown/Seconds").GetComponent<Text>()->text; }
    int out(const std::string& pool) { return activeCopies(pool); }
    // Into the zone, press its button, out again.
    void startFromInside(const std::string& path = "/Zone") {
        // Moving comes first because a press counts only while the zone has seen the witch enter.
        // Its two frames pass before the press, so frames counted by a test after this call are
        // frames of the challenge. The witch is left standing at kInside, and path has to name a
        // zone that covers that spot.
        moveWitch(kInside);
        challenge(path).Jiaohu();
    }
};

// --- the panel and the button ---------------------------------------------------------------

TEST(ChallengePrompt, ShownInsideHiddenOutsideAndShownAgainOnTheWayBack) {
    ZoneRig rig;
    rig.build();
    rig.frames64(2);
    EXPECT_FALSE(rig.shown("/Zone/Panel"));
    rig.moveWitch(kInside);
    EXPECT_TRUE(rig.challenge().playerinTrigger);
    EXPECT_TRUE(rig.shown("/Zone/Panel"));
    EXPECT_TRUE(rig.shown("/Zone/Go"));
    rig.moveWitch(kOutside);
    EXPECT_FALSE(rig.challenge().playerinTrigger);
    EXPECT_FALSE(rig.shown("/Zone/Panel"));
    EXPECT_FALSE(rig.shown("/Zone/Go"));
    // The second visit shows that walking out without pressing does not use the zone up.
    rig.moveWitch(kInside);
    EXPECT_TRUE(rig.shown("/Zone/Panel"));
    EXPECT_TRUE(rig.shown("/Zone/Go"));
}

TEST(ChallengePrompt, PressingHidesBothAtOnceAndAStartedZoneShowsNothingAgain) {
    ZoneRig rig;
    rig.build();
    rig.startFromInside();
    EXPECT_FALSE(rig.shown("/Zone/Panel"));
    EXPECT_FALSE(rig.shown("/Zone/Go"));
    // Leaving and entering again makes a new contact while the challenge is still running. The
    // prompt has to stay hidden because the start cleared alive, not merely because the press hid
    // it once.
    rig.moveWitch(kOutside);
    rig.moveWitch(kInside);
    EXPECT_FALSE(rig.shown("/Zone/Panel"));
    EXPECT_FALSE(rig.shown("/Zone/Go"));
}

// --- starting ---------------------------------------------------------------------------------

struct StartCase {
    // Becomes the test's name through the lambda at the instantiation, so it has to be unique and
    // made of letters, digits or underscores.
    const char* name;
    // 0 is a survival challenge, 1 a boss challenge; 2 stands for a kind that is neither.
    int kind;
    bool inside; // when the button is pressed
    bool starts;
    bool bossAwake;
};

class ChallengeStart : public ::testing::TestWithParam<StartCase> {};

TEST_P(ChallengeStart, OnlyASurvivalOrBossZonePressedFromInsideStarts) {
    const StartCase& c = GetParam();
    ZoneRig rig(json{{"kind", c.kind}});
    rig.build();
    rig.moveWitch(c.inside ? kInside : kOutside);
    rig.challenge().Jiaohu();
    // No frame is stepped after the press, so everything checked from here on has to happen inside
    // Jiaohu itself. A start uses the zone up, which is why alive is the opposite of starts.
    EXPECT_EQ(rig.challenge().running(), c.starts);
    EXPECT_EQ(rig.challenge().alive, !c.starts);
    EXPECT_EQ(rig.shown("/HUD/Countdown"), c.starts);
    EXPECT_EQ(rig.shown("/Boss"), c.bossAwake) << "woken at the press";
    // Holds in every case: a press from inside clears the flag and hides the button even when the
    // kind refuses to start, and from outside the flag was never set.
    EXPECT_FALSE(rig.challenge().playerinTrigger);
    EXPECT_FALSE(rig.shown("/Zone/Go"));
}

INSTANTIATE_TEST_SUITE_P(Cases, ChallengeStart,
                         ::testing::Values(StartCase{"SurvivalFromInside", 0, true, true, false},
                                           StartCase{"BossFromInside", 1, true, true, true},
                                           StartCase{"KindTwoNeverStarts", 2, true, false, false},
                                           StartCase{"SurvivalFromOutside", 0, false, false, false},
                                           StartCase{"BossFromOutside", 1, false, false, false}),
                         [](const auto& test) { return std::string(test.param.name); });

// --- the countdown ----------------------------------------------------------------------------

TEST(ChallengeCountdown, ShowsWholeSecondsLeftFrom29To0AndGoesAtThirty) {
    ZoneRig rig;
    rig.build();
    rig.startFromInside();
    rig.frames64(1);
    EXPECT_EQ(rig.countdown(), "29") << "30 less the first frame, truncated";
    // With the frame above this makes 64 * 29 = 1856 frames, exactly 29 s, leaving 1.0, which
    // truncates to 1. One more frame leaves 63/64 and the label drops to 0.
    rig.frames64(64 * 29 - 1); // 29 s in
    EXPECT_EQ(rig.countdown(), "1");
    rig.frames64(1);
    EXPECT_EQ(rig.countdown(), "0") << "during the last second";
    // 1857 + 62 = 1919 frames is one short of 30 s, so the display still shows; frame 1920 reaches
    // timeTimer and ends the challenge.
    rig.frames64(62);
    EXPECT_TRUE(rig.shown("/HUD/Countdown"));
    rig.frames64(1); // 30 s in
    EXPECT_FALSE(rig.shown("/HUD/Countdown"));
    EXPECT_FALSE(rig.challenge().running());
}

TEST(ChallengeCountdown, APairArrivesOnTheFirstFrameAndThenOnceMoreThanCdHasPassed) {
    ZoneRig rig;
    rig.build();
    rig.frames64(64 * 6); // more than cd since the start of game time: no spawn within it
    rig.startFromInside();
    rig.frames64(1);
    EXPECT_EQ(rig.out("/PoolA"), 2) << "one at each spawn point";
    const glm::vec3 left = rig.object("/Zone/Left").transform().position();
    const glm::vec3 right = rig.object("/Zone/Right").transform().position();
    // The flags gather over all copies because the order of the pool's children is not assumed.
    // Positions are compared exactly, but the angle needs a tolerance since it is converted back
    // from a rotation. The 30 degrees tell a copied rotation from a default one.
    bool atLeft = false, atRight = false;
    for (Transform* copy : rig.object("/PoolA").transform().children()) {
        atLeft = atLeft || copy->position() == left;
        atRight = atRight ||
                  (copy->position() == right && std::abs(toEulerDegrees(copy->rotation()).z - 30.0f) < 1e-3f);
    }
    EXPECT_TRUE(atLeft);
    EXPECT_TRUE(atRight) << "at the spawn point's position and rotation";
    // 320 frames after the first pair is exactly 5 s, with no rounding because 1/64 is exact in
    // binary. The comparison is strict, so the pair comes one frame later.
    rig.frames64(64 * 5);
    EXPECT_EQ(rig.out("/PoolA"), 2) << "exactly cd later is not more than cd";
    rig.frames64(1);
    EXPECT_EQ(rig.out("/PoolA"), 4);
}

TEST(ChallengeCountdown, EachSpawnPicksItsPoolAtRandom) {
    ZoneRig rig(json{{"pool", {"/PoolA", "/PoolB"}}, {"cd", 0.5}});
    rig.build();
    rig.startFromInside();
    // Here no wait precedes the press, so the first pair comes only once game time itself has
    // passed 0.5 s, about 30 frames in. Since 32 frames are exactly cd, pairs then follow 33
    // frames apart: 18 more take 594 frames and fit into the 640, a 19th does not, which gives 19
    // pairs.
    rig.frames64(64 * 10);
    EXPECT_GT(rig.out("/PoolA"), 0);
    EXPECT_GT(rig.out("/PoolB"), 0);
    EXPECT_EQ(rig.out("/PoolA") + rig.out("/PoolB"), 2 * 19)
        << "a pair on the first frame, then every 0.5 s and a frame";
}

// The countdown display is shared; a zone counts and spawns only while its own challenge runs.
TEST(ChallengeCountdown, AZoneThatWasNotStartedNeitherCountsNorSpawnsWhileAnotherRuns) {
    ZoneRig rig;
    // The second zone differs in whatever could leak: its spawns would show in PoolB, and its 99 s
    // would put a much larger number on the shared label. It stands at x 40, so the witch at x 10
    // never touches it.
    rig.extraObjects.push_back(zone("Other", {{"pool", {"/PoolB"}}, {"timeTimer", 99}}, 40.0f));
    rig.build();
    rig.frames64(64 * 6);
    rig.startFromInside();
    // 384 frames hold two pairs, on frames 1 and 322, hence 4 copies. Exactly 30 - 6 = 24 s are
    // left for the label.
    rig.frames64(64 * 6);
    EXPECT_EQ(rig.out("/PoolA"), 4);
    EXPECT_EQ(rig.out("/PoolB"), 0);
    EXPECT_EQ(rig.challenge("/Other").timeSpend, 0.0f);
    EXPECT_TRUE(rig.challenge("/Other").alive);
    EXPECT_EQ(rig.countdown(), "24") << "written by the running zone only";
}

// --- the ends ---------------------------------------------------------------------------------

TEST(ChallengeEnd, SurvivalTakesTheFloorAwayAtTheEndAndNotBefore) {
    ZoneRig rig(json{{"timeTimer", 2}});
    rig.build();
    rig.startFromInside();
    // 127 frames are one short of the 2 s set above, so the floor must still be there; the next
    // frame ends the challenge.
    rig.frames64(127);
    EXPECT_TRUE(rig.shown("/Ledge"));
    rig.frames64(1);
    EXPECT_FALSE(rig.shown("/Ledge"));
    EXPECT_FALSE(rig.shown("/HUD/Countdown"));
    EXPECT_FALSE(rig.shown("/HUD/Win")) << "no win text for surviving";
    EXPECT_EQ(rig.scene->timeScale(), 1.0f);
}

TEST(ChallengeEnd, TheBossWinShowsTheTextAndFreezesGameTimeWithTheBossStillAlive) {
    ZoneRig rig(json{{"kind", 1}, {"timeTimer", 2}});
    rig.build();
    rig.startFromInside();
    rig.frames64(128);
    EXPECT_TRUE(rig.shown("/HUD/Win"));
    EXPECT_TRUE(rig.shown("/Boss"));
    EXPECT_FALSE(rig.shown("/HUD/Countdown"));
    EXPECT_TRUE(rig.shown("/Ledge")) << "a boss zone leaves the floor";
    EXPECT_EQ(rig.scene->timeScale(), 0.0f);
    const float frozenAt = rig.scene->time();
    const int spawned = rig.out("/PoolA");
    rig.frames64(64 * 10);
    EXPECT_EQ(rig.scene->time(), frozenAt);
    EXPECT_EQ(rig.out("/PoolA"), spawned) << "nothing arrives in a frozen game";
}

TEST(ChallengeEnd, TheWinTextsButtonStartsANewRunThatPlays) {
    ZoneRig rig(json{{"kind", 1}, {"timeTimer", 2}});
    rig.build();
    rig.startFromInside();
    rig.frames64(128);
    ASSERT_EQ(rig.scene->timeScale(), 0.0f);
    // The press has to work although game time stands still. The reload waits for the end of the
    // following frame, and the new zone resets the time scale in the frame after that, hence the
    // two single steps.
    rig.object("/HUD/Win/NewRun").GetComponent<Button>()->Press();
    rig.frames64(1); // the new run is loaded at the end of this frame
    EXPECT_EQ(rig.scene->reloadCount(), 1u);
    rig.frames64(1); // before its first frame the zone sets the time scale back
    EXPECT_EQ(rig.scene->timeScale(), 1.0f);
    EXPECT_FALSE(rig.shown("/HUD/Win"));
    EXPECT_TRUE(rig.challenge().alive) << "a new run's zone can start again";
    const float before = rig.scene->time();
    rig.frames64(64);
    EXPECT_FLOAT_EQ(rig.scene->time() - before, 1.0f);
}

TEST(ChallengeEnd, EveryZoneSetsTheTimeScaleToOneBeforeItsFirstFrame) {
    // Kind 2 can never start a challenge, so the reset is shown to depend on neither kind nor
    // press.
    ZoneRig rig(json{{"kind", 2}});
    rig.build();
    rig.scene->setTimeScale(0.0f);
    rig.frames64(1);
    EXPECT_EQ(rig.scene->timeScale(), 1.0f);
}

// --- scene errors -----------------------------------------------------------------------------

struct ErrorCase {
    const char* name;
    json fields;
    // Matched directly after "Challenge.", so it has to begin with the field's name; the floor
    // case looks for "witch.json: /Zone: Challenge.floor".
    const char* names; // in the message
};

class ChallengeSceneError : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(ChallengeSceneError, IsRefusedAtLoadNamingFileObjectAndField) {
    ZoneRig rig(GetParam().fields);
    const std::string what = sceneErrorOf([&] { rig.build(); });
    EXPECT_NE(what.find(std::string("witch.json: /Zone: Challenge.") + GetParam().names), std::string::npos)
        << what;
}

// Which fields are required depends on the kind: the floor is tested with survival, the boss and
// the win text with kind 1. The pools, the spawn point and the label are tested with the default
// kind 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChallengeSceneError,
    ::testing::Values(ErrorCase{"NoPool", {{"pool", json::array()}}, "pool"},
                      ErrorCase{"AnUnsetPool", {{"pool", {"/PoolA", nullptr}}}, "pool[1]"},
                      ErrorCase{"NoSpawnPoint", {{"shuaguai02", nullptr}}, "shuaguai02"},
                      ErrorCase{"NoCountdownLabel", {{"text1", nullptr}}, "text1"},
                      ErrorCase{"SurvivalWithoutAFloor", {{"floor", nullptr}}, "floor"},
                      ErrorCase{"BossZoneWithoutABoss", {{"kind", 1}, {"boss", nullptr}}, "boss"},
                      ErrorCase{
                          "BossZoneWithoutAWinText", {{"kind", 1}, {"winString", nullptr}}, "winString"}),
    [](const auto& test) { return std::string(test.param.name); });

} // namespace
} // namespace hex::test
