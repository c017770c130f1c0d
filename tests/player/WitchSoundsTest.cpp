// The witch's small sounds, each played by the behaviour that owns its moment: the jump and the
// landing after a fall (PlayerCtrl), the throw, the low-ammunition warning and the dry click of
// an empty magazine (Gun), the coin of a kill's reward (paid into the stat sheet by the enemy).
// Every case drives one moment and checks that its sound played once and no other played at
// all. Runs in the witch's rig with the sounds on the object "/Sfx", one physics step a frame.
#include <functional>
#include <map>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/media/AudioSource.h"
#include "platform/serial/SceneError.h"
#include "tests/player/WitchRig.h"

namespace hex::test {
namespace {

// Each name serves three times: as the child object under "/Sfx", as its AudioSource clip and as
// the key in the count maps. A new sound added here is built, counted and expected silent in every
// case that doesn't name it.
const char* const kSounds[] = {"Jump", "Land", "Throw", "LowAmmo", "Empty", "Coin"};

// Builds one root object "Sfx" with a child per name, so that a behaviour's sound field can point
// at a path such as "/Sfx/Jump".
json soundObjects() {
    json sounds = json::array();
    for (const char* name : kSounds)
        sounds.push_back({{"name", name}, {"components", {{{"type", "AudioSource"}, {"clip", name}}}}});
    return {{"name", "Sfx"}, {"children", sounds}};
}

// The rig with every sound wired the way the player template wires them; the witch falls and
// jumps by her own speed model.
struct SoundRig {
    WitchRig rig;

    // Only fills in the rig's json; nothing exists until build() merges it. That leaves a case's
    // prepare step free to change the rig further.
    SoundRig() {
        rig.ctrlFields = {{"jumpSound", "/Sfx/Jump"},
                          {"landSound", "/Sfx/Land"},
                          {"speedYXishu", 0.7},
                          {"G", 1.2},
                          {"speedYMax", -28}};
        // With the rig's magazine of 10, a lowAmmo of 3 puts the warning at the seventh shot.
        rig.gunFields = {{"throwSound", "/Sfx/Throw"},
                         {"lowAmmoSound", "/Sfx/LowAmmo"},
                         {"emptySound", "/Sfx/Empty"},
                         {"lowAmmo", 3}};
        rig.sheetFields = {{"coinSound", "/Sfx/Coin"}};
        rig.extraObjects.push_back(soundObjects());
    }

    // Reads the play counts as they stand now, with an entry for every sound even at 0. It needs a
    // built scene, and may be called in the middle of a drive to check a single moment.
    std::map<std::string, int> plays() {
        std::map<std::string, int> out;
        for (const char* name : kSounds)
            out[name] = rig.object(std::string("/Sfx/") + name).GetComponent<AudioSource>()->plays();
        return out;
    }
};

struct SoundCase {
    // Also becomes the gtest name of the case, so it must be unique and hold only letters, digits
    // and underscores.
    const char* name;
    // May be null when the rig needs no change; drive is called unchecked and must be set.
    std::function<void(SoundRig&)> prepare; // before build()
    std::function<void(SoundRig&)> drive;
    std::map<std::string, int> heard; // sounds not named must stay silent
};
// gtest finds this by argument lookup, so it must stay in SoundCase's namespace; failures then
// show the case's name.
void PrintTo(const SoundCase& c, std::ostream* os) {
    *os << c.name;
}

class WitchSounds : public ::testing::TestWithParam<SoundCase> {};

TEST_P(WitchSounds, EachMomentPlaysItsOwnSoundOnce) {
    const SoundCase& c = GetParam();
    SoundRig s;
    if (c.prepare) c.prepare(s);
    s.rig.build();
    c.drive(s);
    // Sounds the case leaves out are filled in as 0, so comparing whole maps also catches a stray
    // sound: {"Land", 1} expects Land once and the other five at 0.
    std::map<std::string, int> expected;
    for (const char* name : kSounds)
        expected[name] = c.heard.count(name) ? c.heard.at(name) : 0;
    EXPECT_EQ(s.plays(), expected);
}

// Leaves the stick pushed on return, so two calls in a row are one long pull. A new pull needs the
// stick back at zero for some frames in between.
void holdFire(SoundRig& s, int frames) {
    s.rig.input().setStick(Stick::Right, {1.0f, 0.0f});
    s.rig.frames(frames);
}

INSTANTIATE_TEST_SUITE_P(
    Moments, WitchSounds,
    ::testing::Values(
        SoundCase{"StandingStillAtTheStartIsSilent", nullptr, [](SoundRig& s) { s.rig.frames(60); }, {}},
        SoundCase{"AFallEndsOnOneLanding",
                  [](SoundRig& s) {
                      // Her centre rests at 0.7, so this starts her feet 2.3 above the floor.
                      s.rig.start = {0.0f, 3.0f};
                  },
                  [](SoundRig& s) { s.rig.frames(120); },
                  {{"Land", 1}}},
        SoundCase{"AJumpSoundsOnTakeOffAndLandsOnce",
                  nullptr,
                  [](SoundRig& s) {
                      s.rig.frames(5);
                      s.rig.input().pressKey(Key::Space);
                      // The key is down for one frame only; the 200 frames after it give her 4
                      // seconds to come down.
                      s.rig.frames(1);
                      s.rig.input().releaseKey(Key::Space);
                      s.rig.frames(200);
                  },
                  {{"Jump", 1}, {"Land", 1}}},
        SoundCase{"TheJumpButtonSoundsLikeTheKey",
                  nullptr,
                  [](SoundRig& s) {
                      s.rig.frames(5);
                      s.rig.ctrl().Jump2();
                      // The count is taken one frame after take-off, so no landing is expected.
                      s.rig.frames(1);
                  },
                  {{"Jump", 1}}},
        SoundCase{"AStompBounceIsNoJump",
                  nullptr,
                  [](SoundRig& s) {
                      s.rig.frames(5);
                      s.rig.ctrl().Jump(25.0f);
                      s.rig.frames(1);
                  },
                  {}},
        SoundCase{"EveryThrowSounds",
                  nullptr,
                  [](SoundRig& s) {
                      // Both throws come with no frame between them, and each must sound although
                      // the rig's boomCD is 4.
                      s.rig.gun().TouzhiBoom();
                      s.rig.gun().TouzhiBoom();
                      s.rig.frames(1);
                  },
                  {{"Throw", 2}}},
        // No floor: the empty magazine never reloads. Ten shots, one a frame.
        SoundCase{"TheWarningSoundsOnceAtTheShotThatLeavesThree",
                  [](SoundRig& s) { s.rig.floor = nullptr; },
                  [](SoundRig& s) {
                      holdFire(s, 7);
                      EXPECT_EQ(s.rig.gun().bulletTimer, 3);
                      EXPECT_EQ(s.plays()["LowAmmo"], 1) << "at the seventh shot";
                      // The last three shots take the magazine through 2, 1 and 0, and the warning
                      // must not repeat below the threshold.
                      holdFire(s, 3);
                  },
                  {{"LowAmmo", 1}}},
        SoundCase{"HoldingTheTriggerOnAnEmptyMagazineClicksOnce",
                  [](SoundRig& s) { s.rig.floor = nullptr; },
                  [](SoundRig& s) {
                      holdFire(s, 10);
                      EXPECT_EQ(s.plays()["Empty"], 0) << "the last shot is no dry pull";
                      // Still the same pull, so 30 more frames on an empty magazine add one click,
                      // not 30.
                      holdFire(s, 30);
                  },
                  {{"LowAmmo", 1}, {"Empty", 1}}},
        SoundCase{"EveryNewPullOnAnEmptyMagazineClicksAgain",
                  [](SoundRig& s) { s.rig.floor = nullptr; },
                  [](SoundRig& s) {
                      // Ten frames empty the magazine and the next two are dry, which gives the
                      // first click.
                      holdFire(s, 12);
                      s.rig.input().setStick(Stick::Right, {0.0f, 0.0f});
                      s.rig.frames(3);
                      holdFire(s, 3);
                  },
                  {{"LowAmmo", 1}, {"Empty", 2}}},
        SoundCase{"AKillPaysItsRewardWithACoin",
                  [](SoundRig& s) {
                      s.rig.extraObjects.push_back(crateAt("Enemy", {5.0f, 0.3f}, 10.0f));
                  },
                  [](SoundRig& s) {
                      s.rig.frames(1);
                      enemyOf(s.rig).heal = 0.0f;
                      s.rig.frames(1);
                      EXPECT_EQ(s.rig.sheet().money, 3);
                  },
                  {{"Coin", 1}}},
        SoundCase{"AKillWorthNoMoneyIsNoCoin",
                  [](SoundRig& s) {
                      json crate = crateAt("Enemy", {5.0f, 0.3f}, 10.0f);
                      // Index 2 is the Enemy in crateAt's component list, after the body and the
                      // collider.
                      crate["components"][2]["money"] = 0;
                      s.rig.extraObjects.push_back(crate);
                  },
                  [](SoundRig& s) {
                      s.rig.frames(1);
                      enemyOf(s.rig).heal = 0.0f;
                      s.rig.frames(1);
                  },
                  {}}),
    [](const auto& test) { return std::string(test.param.name); });

// Uses the bare rig, with no sound field wired. Twenty frames fire all ten shots and go on pulling
// dry, then a bomb is thrown, so the gun passes its sound moments with nothing to play.
TEST(WitchSounds, ASceneWithoutTheSoundsIsSilentAndStillPlays) {
    WitchRig rig;
    rig.floor = nullptr;
    rig.build();
    rig.input().setStick(Stick::Right, {1.0f, 0.0f});
    rig.frames(20);
    rig.gun().TouzhiBoom();
    EXPECT_EQ(rig.gun().bulletTimer, 0);
}

// The value is refused inside build(), before any frame runs. Only a SceneError is caught, so
// another kind of exception fails the test too.
TEST(WitchSounds, ANegativeLowAmmoIsRefusedAtLoad) {
    WitchRig rig;
    rig.gunFields = {{"lowAmmo", -1}};
    try {
        rig.build();
        ADD_FAILURE() << "loaded";
    } catch (const SceneError& e) {
        EXPECT_THAT(e.what(), ::testing::HasSubstr("Gun.lowAmmo: expected a number of shots of 0 or more"));
    }
}

} // namespace
} // namespace hex::test
