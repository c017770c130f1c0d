// The gun: when the right stick fires, the magazine and its eleven-step reload, the random
// volley of a reload, side shots, and the bomb throws with their cooldown indicator. Runs the
// gun on the witch in a small scene (WitchRig), one physics step per frame unless a case says.
#include <algorithm>
#include <cmath>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/media/AudioSource.h"
#include "platform/physics/Rigidbody2D.h"
#include "projectiles/PlayerBullet.h"
#include "tests/player/WitchRig.h"

namespace hex::test {
namespace {

using ::testing::ElementsAreArray;

// Both colours are compared exactly with the indicator's, so a changed tint in the gun needs the
// same digits here.
constexpr Color kReady{0.0f, 0.8461537f, 1.0f, 1.0f};
constexpr Color kCooling{0.3106886f, 0.395994f, 0.4123989f, 1.0f};

// Counts what is out of the pool at this moment, in child order, not what the last frame fired; a
// test that wants new bullets subtracts an earlier count. The pointers belong to the rig's scene
// and must not outlive it.
std::vector<PlayerBullet*> bulletsOut(WitchRig& rig) {
    std::vector<PlayerBullet*> out;
    for (Transform* child : rig.object("/PoolShot").transform().children())
        if (child->gameObject().activeSelf()) out.push_back(child->gameObject().GetComponent<PlayerBullet>());
    return out;
}

// Degrees of a bullet's right axis, counter-clockwise from +x.
float heading(const PlayerBullet& b) {
    // atan2 answers between -180 and 180, so a bullet turned clockwise from +x reads negative: two
    // levels to the right give -60, not 300.
    const glm::vec3 r = b.transform().right();
    return glm::degrees(std::atan2(r.y, r.x));
}

struct TriggerCase {
    glm::vec2 stick;
    int shots;
};

class FireThreshold : public ::testing::TestWithParam<TriggerCase> {};

TEST_P(FireThreshold, TheStickFiresBeyondASquaredLengthOfPointTwo) {
    WitchRig rig;
    rig.floor = nullptr;
    rig.build();
    rig.input().setStick(Stick::Right, GetParam().stick);
    rig.frames(1);
    // The shot is checked from both ends: what the magazine of 10 lost and what the pool handed
    // out.
    EXPECT_EQ(rig.gun().bulletTimer, 10 - GetParam().shots);
    EXPECT_EQ(static_cast<int>(bulletsOut(rig).size()), GetParam().shots);
}

// The squared lengths lie on both sides of 0.2: 0.3² + 0.3² = 0.18 and 0.44² = 0.1936 stay silent,
// 0.45² = 0.2025 and 0.5² = 0.25 fire.
INSTANTIATE_TEST_SUITE_P(Sticks, FireThreshold,
                         ::testing::Values(TriggerCase{{0.3f, 0.3f}, 0}, TriggerCase{{0.5f, 0.0f}, 1},
                                           TriggerCase{{0.0f, -0.45f}, 1}, TriggerCase{{0.44f, 0.0f}, 0},
                                           TriggerCase{{0.0f, 0.0f}, 0}));

TEST(Fire, TheCooldownCarriesItsRemainderSoTheRateHoldsAtAnyFrameLength) {
    WitchRig rig;
    rig.floor = nullptr;
    // A magazine of 1000 outlasts the 100 frames, so neither a refused shot nor a reload can lower
    // the count.
    rig.gunFields = {{"cd", 0.1}, {"bulletTimerMax", 1000}};
    rig.build();
    rig.input().setStick(Stick::Right, {1.0f, 0.0f});
    rig.scene->frame(0.03f);
    EXPECT_EQ(rig.gun().bulletTimer, 999) << "the first frame fires";
    for (int i = 1; i < 100; ++i)
        rig.scene->frame(0.03f);
    // 3 s at one shot per 0.1 s; dropping the remainder would fire every fourth frame, 25 shots.
    const int shots = 1000 - rig.gun().bulletTimer;
    // The first shot comes without a wait, so 3 s hold 30 shots, or 31 if one more falls due at
    // the very end.
    EXPECT_GE(shots, 30);
    EXPECT_LE(shots, 31);
}

TEST(Fire, AimedShotsComeMarkedFromThePoolOfTheOneGun) {
    WitchRig rig;
    rig.floor = nullptr;
    rig.bulletCopies = 3;
    rig.build();
    rig.input().setStick(Stick::Right, {1.0f, 0.0f});
    rig.frames(2);
    // `needsound` marks an aimed shot; the bullets of a reload's volley leave it false, which
    // ReloadCall uses to tell them apart.
    for (PlayerBullet* b : bulletsOut(rig))
        EXPECT_TRUE(b->needsound);
    EXPECT_EQ(Gun::instance, &rig.gun());
    // Two shots fit in the three copies made at the start, so the pool has no reason to grow.
    EXPECT_EQ(rig.copies("/PoolShot"), 3);
}

TEST(Magazine, TheEleventhShotIsRefusedAndTheGunReloadsOnlyOnceSheStands) {
    WitchRig rig;
    // The high start and weak gravity keep her in the air through ten shots and the refused
    // eleventh.
    rig.start = {0.0f, 3.0f};
    rig.ctrlFields = {{"speedYXishu", 1}, {"G", 0.5}};
    rig.build();
    rig.input().setStick(Stick::Right, {1.0f, 0.0f});
    rig.frames(10);
    EXPECT_EQ(rig.gun().bulletTimer, 0);
    rig.frames(1);
    EXPECT_EQ(bulletsOut(rig).size(), 10u) << "the eleventh shot is refused";
    rig.input().setStick(Stick::Right, {0.0f, 0.0f});

    // The controller looks at the magazine before its rays, so the reload starts in the frame
    // after the one whose rays found the floor.
    int landed = -1;
    // The limit of 60 frames turns a landing that never comes into a failed assertion instead of
    // an endless loop. The landing frame itself is also checked for no reload.
    for (int i = 0; i < 60 && landed < 0; ++i) {
        rig.frames(1);
        EXPECT_FALSE(rig.gun().reBulleting) << "an empty gun does not reload in the air";
        if (rig.ctrl().onfloor) landed = i;
    }
    ASSERT_GE(landed, 0);
    rig.frames(1);
    EXPECT_TRUE(rig.gun().reBulleting);
}

TEST(Magazine, AReloadTakesElevenPhysicsStepsWithTheBarShownThroughout) {
    WitchRig rig;
    rig.build();
    rig.input().setStick(Stick::Right, {1.0f, 0.0f});
    rig.frames(10);
    rig.input().setStick(Stick::Right, {0.0f, 0.0f});
    ASSERT_EQ(rig.gun().bulletTimer, 0);
    EXPECT_FALSE(rig.gun().reBulleting) << "the witch looked at the magazine before the last shot";

    std::vector<float> bar;
    std::vector<bool> shown;
    std::vector<int> left;
    // Thirteen frames cover the one that starts the reload, its eleven physics steps and one more
    // to show that the end state stays.
    for (int i = 0; i < 13; ++i) {
        rig.frames(1);
        bar.push_back(rig.reloadBar().value());
        shown.push_back(rig.reloadBar().gameObject().activeSelf());
        left.push_back(rig.gun().bulletTimer);
    }
    // Physics runs before the controller in a frame, so frame 0 just starts the reload and frames
    // 1 to 11 are its steps: the first still reads 0, the tenth 0.9, the eleventh 1. The values
    // are compared exactly, so a bar that summed up 0.1f per step would drift and fail.
    EXPECT_THAT(bar, ElementsAreArray(
                         {0.0f, 0.0f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 1.0f, 1.0f}));
    EXPECT_THAT(shown, ElementsAreArray(
                           {true, true, true, true, true, true, true, true, true, true, true, false, false}));
    // The ten bullets arrive together on the eleventh step, the one that also hides the bar; there
    // is no partly filled magazine to fire from during a reload.
    EXPECT_THAT(left, ElementsAreArray({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 10, 10}));
    EXPECT_EQ(rig.object("/Player/GunPivot/GunPoint").GetComponent<AudioSource>()->plays(), 1)
        << "one reload sound";
    EXPECT_FALSE(rig.gun().reBulleting);
}

// `shotsLeft` is what the magazine holds when ReBullet is called, `randomBullets` that number
// times the level, and `reloads` whether the call starts a reload.
struct ReloadCase {
    const char* name;
    int shotsLeft;
    int qiangdoushuLv;
    int randomBullets;
    bool reloads;
};

class ReloadCall : public ::testing::TestWithParam<ReloadCase> {};

TEST_P(ReloadCall, FiresWhatIsLeftOncePerVolleyLevelThenReloads) {
    const ReloadCase& c = GetParam();
    WitchRig rig;
    // Without a floor she never stands, so the controller starts no reload of its own and the
    // direct call below is what gets tested.
    rig.floor = nullptr;
    rig.bulletCopies = 20;
    rig.sheetFields = {{"qiangdoushu_lv", c.qiangdoushuLv}};
    rig.build();
    rig.input().setStick(Stick::Right, {1.0f, 0.0f});
    // One shot leaves per frame: for three left, seven frames of firing.
    rig.frames(10 - c.shotsLeft);
    rig.input().setStick(Stick::Right, {0.0f, 0.0f});
    rig.frames(1);
    // Taken before the volley, so the difference afterwards is the volley alone.
    const std::size_t aimed = bulletsOut(rig).size();

    rig.gun().ReBullet();
    const auto out = bulletsOut(rig);
    EXPECT_EQ(static_cast<int>(out.size() - aimed), c.randomBullets);
    int random = 0;
    for (const PlayerBullet* b : out)
        random += b->needsound ? 0 : 1;
    EXPECT_EQ(random, c.randomBullets) << "the volley's bullets are the unmarked ones";
    EXPECT_EQ(rig.gun().reBulleting, c.reloads);
    EXPECT_EQ(rig.gun().bulletTimer, c.shotsLeft) << "the volley spends nothing";

    // The second call must add no bullets: in the reloading cases it meets a reload under way, and
    // at level 0 with shots left there is no volley to fire.
    rig.gun().ReBullet();
    EXPECT_EQ(bulletsOut(rig).size(), out.size()) << "ignored while a reload runs (or when nothing is due)";
    // Eleven physics steps are just enough to finish a reload, so a slower one would still show
    // the old count here.
    rig.frames(11);
    EXPECT_EQ(rig.gun().bulletTimer, c.reloads ? 10 : c.shotsLeft);
}

// Three left at level 2 give 3 x 2 = 6 bullets. An empty gun gives 0 x 2 = 0 but still reloads,
// while level 0 with shots left does neither.
INSTANTIATE_TEST_SUITE_P(Cases, ReloadCall,
                         ::testing::Values(ReloadCase{"EmptyReloads", 0, 2, 0, true},
                                           ReloadCase{"ThreeLeftTwoLevels", 3, 2, 6, true},
                                           ReloadCase{"ThreeLeftOneLevel", 3, 1, 3, true},
                                           ReloadCase{"ShotsLeftNoLevel", 3, 0, 0, false}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(ReloadCall, RandomBulletsLeaveInWholeDegreesRoundTheCircle) {
    WitchRig rig;
    rig.floor = nullptr;
    rig.bulletCopies = 40;
    rig.sheetFields = {{"qiangdoushu_lv", 3}};
    rig.start = {0.0f, 0.0f};
    rig.build();
    rig.input().setStick(Stick::Right, {1.0f, 0.0f});
    rig.frames(1);
    rig.input().setStick(Stick::Right, {0.0f, 0.0f});
    rig.gun().ReBullet();
    const auto out = bulletsOut(rig);
    // One aimed shot leaves 9 in the magazine, and 9 x 3 levels = 27 random bullets join it.
    ASSERT_EQ(out.size(), 1u + 27u);
    std::vector<float> headings;
    for (const PlayerBullet* b : out) {
        if (b->needsound) continue;
        const float h = heading(*b);
        EXPECT_NEAR(h, std::round(h), 1e-3f) << "whole degrees from the muzzle, which points along +x";
        headings.push_back(h);
    }
    std::sort(headings.begin(), headings.end());
    // The draw is random, so the bound is loose: 27 headings taken from the whole circle will
    // practically never fit within 90 degrees.
    EXPECT_GT(headings.back() - headings.front(), 90.0f) << "spread round the circle, not all one way";
}

// `degrees` is (left - right) x 30, counter-clockwise from the aim along +x.
struct SideCase {
    int left, right;
    float degrees;
};

class SideShots : public ::testing::TestWithParam<SideCase> {};

TEST_P(SideShots, EachLevelTurnsTheAimedBulletThirtyDegrees) {
    WitchRig rig;
    rig.floor = nullptr;
    rig.start = {0.0f, 0.0f};
    rig.sheetFields = {{"bullet_left_lv", GetParam().left}, {"bullet_right_lv", GetParam().right}};
    rig.build();
    rig.input().setStick(Stick::Right, {1.0f, 0.0f});
    rig.frames(1);
    const auto out = bulletsOut(rig);
    // The levels turn the one aimed bullet and add none beside it.
    ASSERT_EQ(out.size(), 1u);
    EXPECT_NEAR(heading(*out[0]), GetParam().degrees, 1e-3f);
    const glm::vec3 muzzle = rig.object("/Player/GunPivot/GunPoint").transform().position();
    // The frame's physics step ran before the shot, so the bullet has not moved yet.
    EXPECT_NEAR(glm::distance(out[0]->transform().position(), muzzle), 0.0f, 1e-5f)
        << "spawned at the muzzle";
}

// Opposite levels cancel: 2 left and 1 right leave one turn of 30, 3 and 3 leave none.
INSTANTIATE_TEST_SUITE_P(Levels, SideShots,
                         ::testing::Values(SideCase{0, 0, 0}, SideCase{2, 1, 30}, SideCase{0, 2, -60},
                                           SideCase{3, 3, 0}));

// --- Bombs -----------------------------------------------------------------------------------

// Waits whole frames until the game clock reads `t`.
void runUntil(WitchRig& rig, float t) {
    // Stops on the first frame at or past `t`, and runs none if the clock is already there.
    while (rig.scene->time() < t)
        rig.frames(1);
}

TEST(Bombs, TheSkillThrowIsReadyAtTheStartThenWaitsOutItsCooldown) {
    WitchRig rig;
    rig.floor = nullptr;
    rig.gunFields = {{"boomCD", 4}};
    rig.build();
    rig.frames(1);
    EXPECT_EQ(rig.indicator().color, kReady);
    rig.gun().MobileSkill();
    // With boomCD 4 the count starts at -5, so at 0.02 s already 5.02 s have passed, more than the
    // 4 needed.
    ASSERT_EQ(rig.activeCopies("/PoolBoom"), 1) << "the cooldown counts from -1 - boomCD";
    rig.gun().MobileSkill();
    EXPECT_EQ(rig.activeCopies("/PoolBoom"), 1) << "no second throw at once";
    rig.frames(1);
    // The fill is elapsed / boomCD, here one frame of 0.02 s after the throw: 0.005.
    EXPECT_NEAR(rig.indicator().fillAmount(), 0.02f / 4.0f, 1e-5f);
    EXPECT_EQ(rig.indicator().color, kCooling);

    runUntil(rig, 4.02f); // thrown at 0.02 s
    // The two limits differ at exactly 4 s: the indicator is full once elapsed / boomCD reaches 1,
    // but the throw wants strictly more than 4 s and comes one frame later.
    EXPECT_EQ(rig.indicator().fillAmount(), 1.0f);
    EXPECT_EQ(rig.indicator().color, kReady);
    rig.gun().MobileSkill();
    EXPECT_EQ(rig.activeCopies("/PoolBoom"), 1) << "exactly the cooldown is not yet more than it";
    rig.frames(1);
    rig.gun().MobileSkill();
    EXPECT_EQ(rig.activeCopies("/PoolBoom"), 2);
}

TEST(Bombs, TheCooldownLevelFillsTheIndicatorFasterThanItLetsTheSkillThrow) {
    WitchRig rig;
    rig.floor = nullptr;
    rig.gunFields = {{"boomCD", 4}};
    // Level 50 acts as a factor of 1.5, which multiplies both the cooldown of the throw and the
    // fill of the indicator, so the two part ways.
    rig.sheetFields = {{"boom_cd_add_lv", 50}};
    rig.build();
    rig.frames(1);
    EXPECT_EQ(rig.indicator().color, kReady);
    rig.gun().MobileSkill();
    EXPECT_EQ(rig.activeCopies("/PoolBoom"), 0)
        << "the level stretches the cooldown to 6 s, past the head start of 5 s";
    // At 1.02 s the count from -5 has reached 6.02 s, just past 4 x 1.5 = 6.
    runUntil(rig, 1.02f);
    rig.gun().MobileSkill();
    ASSERT_EQ(rig.activeCopies("/PoolBoom"), 1);
    rig.frames(1);
    EXPECT_EQ(rig.indicator().color, kCooling);

    // 4 / 1.5 is about 2.67 s, not a whole number of frames; the added 0.02 s makes sure the fill
    // has passed 1.
    runUntil(rig, 1.02f + 4.0f / 1.5f + 0.02f);
    EXPECT_EQ(rig.indicator().fillAmount(), 1.0f) << "elapsed / boomCD x 1.5 reaches 1 after 4 / 1.5 s";
    EXPECT_EQ(rig.indicator().color, kReady);
    rig.gun().MobileSkill();
    EXPECT_EQ(rig.activeCopies("/PoolBoom"), 1) << "the throw waits 4 x 1.5 s";
    runUntil(rig, 1.02f + 6.0f + 0.02f);
    rig.gun().MobileSkill();
    EXPECT_EQ(rig.activeCopies("/PoolBoom"), 2);
}

TEST(Bombs, AThrowPushesTheBombAlongTheMuzzle) {
    WitchRig rig;
    rig.floor = nullptr;
    rig.start = {0.0f, 0.0f};
    rig.gunFields = {{"power", 6}};
    rig.build();
    rig.input().setStick(Stick::Right, {0.0f, 1.0f});
    rig.frames(1);
    rig.gun().TouzhiBoom();
    rig.frames(1);
    GameObject* bomb = nullptr;
    for (Transform* child : rig.object("/PoolBoom").transform().children())
        if (child->gameObject().activeSelf()) bomb = &child->gameObject();
    ASSERT_NE(bomb, nullptr);
    const glm::vec2 v = bomb->GetComponent<Rigidbody2D>()->getVelocity();
    EXPECT_NEAR(v.x, 0.0f, 1e-4f);
    // The physics step in between must leave the speed at 3: the tolerance has no room for a pull
    // of gravity on the bomb.
    EXPECT_NEAR(v.y, 6.0f / 2.0f, 1e-3f) << "impulse 6 on a bomb of mass 2, straight up the aim";
}

TEST(Bombs, AutomaticThrowsComeEveryFiveSecondsPerLevelAndLeaveTheSkillCooldownAlone) {
    WitchRig rig;
    rig.floor = nullptr;
    rig.sheetFields = {{"auto_boom", 2}};
    rig.build();
    std::vector<float> throws;
    int seen = 0;
    while (rig.scene->time() < 8.0f) {
        rig.frames(1);
        const int copies = rig.activeCopies("/PoolBoom");
        // A throw shows as a rise in the number of active bombs, so its time is read to the frame.
        if (copies > seen) throws.push_back(rig.scene->time());
        seen = copies;
    }
    ASSERT_EQ(throws.size(), 3u);
    // Level 2 gives 5 / 2 = 2.5 s. Frame 125 stands at exactly 2.5, which is not yet past it, so
    // frame 126 throws. The next wait counts from that throw with no remainder carried, so the
    // gaps stay 2.52 s.
    EXPECT_NEAR(throws[0], 2.52f, 1e-4f) << "the first frame past 2.5 s";
    EXPECT_NEAR(throws[1], 5.04f, 1e-4f);
    EXPECT_NEAR(throws[2], 7.56f, 1e-4f);
    // The skill's timer still holds its starting value, -1 - boomCD with the default of 4, so the
    // automatic throws keep a clock of their own.
    EXPECT_EQ(rig.gun().boomTimer, -1.0f - 4.0f);
    rig.gun().MobileSkill();
    EXPECT_EQ(rig.activeCopies("/PoolBoom"), 4) << "the skill throw is still ready";
}

} // namespace
} // namespace hex::test
