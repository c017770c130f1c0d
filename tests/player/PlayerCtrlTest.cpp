// The witch's controller: the floor latch and its timers, jumps, the speed model, the aim and
// the recoil of an aimed shot. Every case runs the controller in a small scene (WitchRig),
// driven frame by frame through Input, one physics step per frame.
#include <cmath>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/player/WitchRig.h"

namespace hex::test {
namespace {

using ::testing::ElementsAreArray;

// The state at the end of one frame: `onfloor` is the latch that outlives the contact for a few
// physics steps, `onfloorNow` whether she stands at this moment.
struct Flags {
    bool onfloor, onfloorNow;
    float speedY;
};

// Entry i is the state after i + 1 further frames. A frame runs its physics step first and the
// controller's rays and keys after it, so a change made by the controller shows in speedY one
// entry later.
std::vector<Flags> record(WitchRig& rig, int frames) {
    std::vector<Flags> out;
    for (int i = 0; i < frames; ++i) {
        rig.frames(1);
        out.push_back({rig.ctrl().onfloor, rig.ctrl().onfloorNow, rig.ctrl().speedY});
    }
    return out;
}

// Returns -1 when no frame matches. Callers assert a result above 0, which also makes the entry
// before it safe to read.
int firstFrame(const std::vector<Flags>& frames, bool (*test)(const Flags&)) {
    for (std::size_t i = 0; i < frames.size(); ++i)
        if (test(frames[i])) return static_cast<int>(i);
    return -1;
}

TEST(FloorLatch, LatchesOnTheFirstRayHitAndStandsThreePhysicsStepsLater) {
    WitchRig rig;
    rig.start = {0.0f, 2.0f};
    rig.ctrlFields = {{"speedYXishu", 1}, {"G", 1}, {"speedYMax", -40}};
    rig.build();
    // Falling 2 units takes about 14 frames (0.02 x 14 x 15 / 2 = 2.1), so 40 leave room to read
    // landed + 4. Her speed is then near -14, far from the limit of -40, so the clamp cannot hide
    // the gravity checked below.
    const auto frames = record(rig, 40);

    const int landed = firstFrame(frames, [](const Flags& f) { return f.onfloor; });
    ASSERT_GT(landed, 0) << "she starts in the air and falls";
    // The rays find the floor after this frame's physics step, so the three steps that still pull
    // her down are those of the next three frames.
    EXPECT_FALSE(frames[landed].onfloorNow);
    EXPECT_FALSE(frames[landed + 2].onfloorNow) << "gravity still acts for three physics steps";
    EXPECT_LT(frames[landed + 2].speedY, frames[landed].speedY);
    EXPECT_TRUE(frames[landed + 3].onfloorNow);
    // She counts as standing from the end of frame landed + 3, too late for that frame's physics
    // step; the next one sets the speed to 0.
    EXPECT_EQ(frames[landed + 4].speedY, 0.0f) << "standing cancels the fall at the next physics step";
    EXPECT_NEAR(rig.player().transform().position().y, WitchRig::kStandY, 0.02f) << "the floor holds her";
}

TEST(FloorLatch, AJumpLeavesTheFloorAtOnceAndTheLatchEightPhysicsStepsLater) {
    WitchRig rig;
    rig.ctrlFields = {{"speedYXishu", 1}, {"G", 1}};
    rig.build();
    // Ten frames let the latch and the three steps to standing pass before the jump.
    rig.frames(10);
    ASSERT_TRUE(rig.ctrl().onfloorNow);

    rig.input().pressKey(Key::Space);
    rig.frames(1);
    EXPECT_FALSE(rig.ctrl().onfloorNow) << "cleared in the frame of the jump";
    // The key is read after the frame's physics step, so the jump speed is seen whole, before
    // gravity takes its first 1.
    EXPECT_EQ(rig.ctrl().speedY, 25.0f);
    // One of the two jumps is spent at first; the latch, still set, gives it back in a later
    // frame.
    EXPECT_EQ(rig.ctrl().JumpTimer, 1);
    rig.input().releaseKey(Key::Space);

    const auto frames = record(rig, 9);
    EXPECT_EQ(frames[0].speedY, 24.0f) << "gravity from the next physics step on";
    // frames[i] has seen physics step i + 1 after the jump, so entries 0 to 6 are steps one to
    // seven and entry 7 is the eighth.
    for (int i = 0; i < 7; ++i)
        EXPECT_TRUE(frames[i].onfloor) << "physics step " << i + 1;
    EXPECT_FALSE(frames[7].onfloor) << "cleared by the eighth physics step";
    EXPECT_EQ(rig.ctrl().JumpTimer, 2) << "a jump from the floor is refunded while the latch holds";
}

TEST(FloorLatch, WalkingOffALedgeGivesTheSameEightStepWindow) {
    WitchRig rig;
    // The floor ends at x = 1, so walking right takes her over the edge without a jump.
    rig.floor = {{"left", -50.0f}, {"right", 1.0f}};
    rig.ctrlFields = {{"speedXishu", 0.5}, {"speedYXishu", 1}, {"G", 1}};
    rig.build();
    rig.frames(5);
    rig.input().setStick(Stick::Left, {1.0f, 0.0f});

    const auto frames = record(rig, 60);
    // Latched but not standing marks the frame whose rays first miss the floor.
    const int lost = firstFrame(frames, [](const Flags& f) { return f.onfloor && !f.onfloorNow; });
    ASSERT_GT(lost, 0);
    EXPECT_TRUE(frames[lost - 1].onfloorNow) << "she was standing until the rays lost the floor";
    EXPECT_LT(frames[lost + 1].speedY, 0.0f) << "gravity starts at once";
    // The frame that loses the floor plays the part of the jump frame above: the latch holds there
    // and through seven more physics steps, and the eighth clears it.
    for (int i = lost; i < lost + 8; ++i)
        EXPECT_TRUE(frames[i].onfloor) << "frame " << i;
    EXPECT_FALSE(frames[lost + 8].onfloor);
}

struct AirJumpCase {
    int jumpAirLv;
    int airJumps;
};

class AirJumps : public ::testing::TestWithParam<AirJumpCase> {};

TEST_P(AirJumps, AllowanceIsTheLevelPlusTwoOnceTheLatchHasCleared) {
    WitchRig rig;
    // The small factor keeps the rises short while speedY still starts at 25 and loses 1 per
    // physics step.
    rig.ctrlFields = {{"speedYXishu", 0.1}, {"G", 1}};
    rig.sheetFields = {{"jump_air_lv", GetParam().jumpAirLv}};
    rig.build();
    rig.frames(10);
    // The release and the two frames after it make the next call a fresh press, not a held key. A
    // press that does nothing cannot look like a jump: the speed was 25 at most and gravity has
    // lowered it since.
    const auto press = [&rig] {
        rig.input().pressKey(Key::Space);
        rig.frames(1);
        const bool jumped = rig.ctrl().speedY == 25.0f;
        rig.input().releaseKey(Key::Space);
        rig.frames(2);
        return jumped;
    };
    ASSERT_TRUE(press()) << "from the floor";
    // With the two frames inside press() this makes ten physics steps since the jump, past the
    // eight of the latch. She is still rising at 25 - 10 = 15, so she cannot land and get jumps
    // back.
    rig.frames(8);
    ASSERT_FALSE(rig.ctrl().onfloor);
    EXPECT_EQ(rig.ctrl().JumpTimerMax, GetParam().jumpAirLv + 2);

    for (int i = 0; i < GetParam().airJumps; ++i)
        EXPECT_TRUE(press()) << "air jump " << i + 1;
    EXPECT_EQ(rig.ctrl().JumpTimer, 0);
    EXPECT_FALSE(press()) << "one more does nothing";

    // Jump2 is refused at zero jumps and the speed stays as it was; Jump sets the speed it is
    // given without looking at the allowance or lowering it.
    rig.ctrl().Jump2();
    EXPECT_NE(rig.ctrl().speedY, 25.0f) << "the jump button spends the same allowance";
    rig.ctrl().Jump(25.0f);
    EXPECT_EQ(rig.ctrl().speedY, 25.0f) << "a stomp's bounce needs no jump left";
    EXPECT_EQ(rig.ctrl().JumpTimer, 0);
}

INSTANTIATE_TEST_SUITE_P(Levels, AirJumps,
                         ::testing::Values(AirJumpCase{0, 2}, AirJumpCase{1, 3}, AirJumpCase{3, 5}));

struct SpeedCase {
    const char* name;
    float speedMax;
    float stickX;
    float startSpeedX;
    std::vector<float>
        speedX; // after each frame; the first physics step runs before any frame reads the stick
};

class SpeedSteps : public ::testing::TestWithParam<SpeedCase> {};

TEST_P(SpeedSteps, HorizontalSpeedMovesOneWholeStepPerPhysicsStep) {
    const SpeedCase& c = GetParam();
    WitchRig rig;
    rig.floor = nullptr;
    // speedX is set in the scene, so a case can begin in full run and show the braking from the
    // first physics step.
    rig.ctrlFields = {{"speedMax", c.speedMax}, {"speedX", c.startSpeedX}};
    rig.build();
    rig.input().setStick(Stick::Left, {c.stickX, 0.0f});
    std::vector<float> seen;
    for (std::size_t i = 0; i < c.speedX.size(); ++i) {
        rig.frames(1);
        seen.push_back(rig.ctrl().speedX);
    }
    // Whole steps are exact in a float, so the sequences can be compared without a tolerance.
    EXPECT_THAT(seen, ElementsAreArray(c.speedX));
}

// The bound is tested before the step is added: with 10.5, a speed of 10 is still below it and
// goes to 11, then stays there. A stick at exactly 0.2 either way does not count as pushed.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpeedSteps,
    ::testing::Values(
        SpeedCase{"ClimbsToExactlyTheBound", 10, 1, 0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 10, 10}},
        SpeedCase{"TestsTheBoundBeforeTheStep", 10.5f, 1, 0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 11}},
        SpeedCase{"LeftIsTheMirror", 3, -1, 0, {0, -1, -2, -3, -3}},
        SpeedCase{"CentredStickBrakesToRest", 10, 0, 5, {4, 3, 2, 1, 0, 0}},
        SpeedCase{"CentredStickBrakesFromTheLeft", 10, 0.1f, -2, {-1, 0, 0}},
        SpeedCase{"StickOnTheThresholdLeavesTheDirection", 10, 0.2f, 0, {0, 0, 0}},
        SpeedCase{"StickOnTheLeftThresholdLeavesTheDirection", 10, -0.2f, 0, {0, 0, 0}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(SpeedModel, ExternalVelocityAddsToTheMotionAndDecaysEveryPhysicsStep) {
    WitchRig rig;
    rig.floor = nullptr;
    rig.ctrlFields = {{"EXspeed", {3, 0, 0}}};
    rig.build();
    float x = rig.player().transform().position().x;
    float ex = 3.0f;
    for (int i = 0; i < 25; ++i) {
        rig.frames(1);
        // Repeats the controller's decay: divide by 1.2 first, then move, so the first step covers
        // 3 / 1.2 x 0.02 = 0.05. At 0.1 or less the rest is dropped; that happens on step 20,
        // since 3 / 1.2^19 is about 0.094.
        ex = ex > 0.1f ? ex / 1.2f : 0.0f;
        const float now = rig.player().transform().position().x;
        EXPECT_NEAR(now - x, ex * WitchRig::kStep, 1e-5f) << "step " << i + 1;
        x = now;
    }
    EXPECT_EQ(rig.ctrl().EXspeed, glm::vec3(0.0f)) << "a small remainder is dropped";
}

TEST(SpeedModel, SpeedStepsTurnIntoDistanceScaledByTheSpeedLevel) {
    WitchRig rig;
    rig.floor = nullptr;
    rig.ctrlFields = {{"speedXishu", 0.5}};
    rig.sheetFields = {{"witch_speed_add_lv", 20}};
    rig.build();
    rig.input().setStick(Stick::Left, {1.0f, 0.0f});
    // The first physics step runs before the stick is read, so eleven frames give ten steps of
    // speed.
    rig.frames(11);
    ASSERT_EQ(rig.ctrl().speedX, 10.0f);
    for (int i = 0; i < 5; ++i) {
        const float x = rig.player().transform().position().x;
        rig.frames(1);
        // Level 20 is a factor of 1.2, so one physics step covers 10 x 0.5 x 1.2 x 0.02 = 0.12.
        EXPECT_NEAR(rig.player().transform().position().x - x, 10 * 0.5f * 1.2f * WitchRig::kStep, 1e-5f);
    }
}

struct FallCase {
    const char* name;
    float startSpeedY;
    std::vector<float> speedY;
};

class Fall : public ::testing::TestWithParam<FallCase> {};

TEST_P(Fall, GravityStopsAtTheFallLimitAndNeverRaisesASpeedBelowIt) {
    const FallCase& c = GetParam();
    WitchRig rig;
    rig.floor = nullptr;
    rig.ctrlFields = {{"G", 4}, {"speedYMax", -10}, {"speedY", c.startSpeedY}};
    rig.build();
    std::vector<float> seen;
    for (std::size_t i = 0; i < c.speedY.size(); ++i) {
        rig.frames(1);
        seen.push_back(rig.ctrl().speedY);
    }
    EXPECT_THAT(seen, ElementsAreArray(c.speedY));
}

// From -8 a full step would reach -12 and is cut to -10. A start at -15, already past the limit,
// is neither sped up nor pulled back to -10.
INSTANTIATE_TEST_SUITE_P(Cases, Fall,
                         ::testing::Values(FallCase{"ClampsAtTheLimit", 0, {-4, -8, -10, -10}},
                                           FallCase{"RisesThenFalls", 6, {2, -2, -6, -10}},
                                           FallCase{"BelowTheLimitStays", -15, {-15, -15}}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(Keys, AHeldKeySteersWhileTheStickIsUntouched) {
    WitchRig rig;
    rig.floor = nullptr;
    rig.build();
    rig.input().pressKey(Key::D);
    rig.frames(5);
    EXPECT_EQ(rig.ctrl().playerSpeedX, 1);
    // The first of the five physics steps came before the key was read, which leaves four.
    EXPECT_EQ(rig.ctrl().speedX, 4.0f) << "kept running frame after frame";

    rig.input().pressKey(Key::A);
    rig.frames(1);
    EXPECT_EQ(rig.ctrl().playerSpeedX, -1) << "the key that went down last";
    rig.input().releaseKey(Key::A);
    rig.frames(1);
    EXPECT_EQ(rig.ctrl().playerSpeedX, 1) << "back to the key still held";

    // 0.1 is below the 0.2 that steers but is not zero, so D, still held down, must be ignored.
    rig.input().setStick(Stick::Left, {0.1f, 0.0f});
    rig.frames(1);
    EXPECT_EQ(rig.ctrl().playerSpeedX, 0) << "a touched stick decides, even in its dead zone";

    rig.input().setStick(Stick::Left, {0.0f, 0.0f});
    rig.input().releaseKey(Key::D);
    rig.frames(1);
    EXPECT_EQ(rig.ctrl().playerSpeedX, 0);
}

// --- Aim -------------------------------------------------------------------------------------

struct AimCase {
    // `gunAngle` is counter-clockwise from straight up, so an aim to the right is negative.
    const char* name;
    glm::vec2 right, skill;
    float gunAngle;
    bool facesRight; // sprite turned half round about y
};

class Aim : public ::testing::TestWithParam<AimCase> {};

TEST_P(Aim, AngleFromUpTurnsTheGunAndFacesTheSprite) {
    const AimCase& c = GetParam();
    WitchRig rig;
    rig.floor = nullptr;
    rig.start = {0.0f, 0.0f};
    rig.build();
    rig.input().setStick(Stick::Right, c.right);
    rig.input().setStick(Stick::Skill, c.skill);
    rig.frames(1);

    EXPECT_NEAR(rig.ctrl().aimAngle(), c.gunAngle, 1e-4f);
    // The same choice the controller makes: a skill stick that is not centred beats the right
    // stick.
    const glm::vec2 aim = c.skill != glm::vec2(0.0f) ? c.skill : c.right;
    const glm::vec3 up = rig.object("/Player/GunPivot").transform().up();
    EXPECT_NEAR(up.x, glm::normalize(aim).x, 1e-5f) << "the pivot's up axis points at the aim";
    EXPECT_NEAR(up.y, glm::normalize(aim).y, 1e-5f);
    const glm::vec3 spriteRight = rig.object("/Player/Sprite").transform().right();
    // The unturned sprite faces left; a half turn about y sends its right axis to -x.
    EXPECT_NEAR(spriteRight.x, c.facesRight ? -1.0f : 1.0f, 1e-6f)
        << "a half turn about y mirrors the sprite";
}

// She faces right when the angle is below 0, so straight up (0) and straight down (180) both count
// as left. The slanted aims come from a 3-4-5 triangle: 36.87 degrees off up, and 180 - 36.87 =
// 143.13.
INSTANTIATE_TEST_SUITE_P(Table, Aim,
                         ::testing::Values(AimCase{"Right", {1, 0}, {0, 0}, -90, true},
                                           AimCase{"Left", {-1, 0}, {0, 0}, 90, false},
                                           AimCase{"StraightDownCountsAsLeft", {0, -1}, {0, 0}, 180, false},
                                           AimCase{"StraightUp", {0, 1}, {0, 0}, 0, false},
                                           AimCase{"UpAndRight", {0.6f, 0.8f}, {0, 0}, -36.869896f, true},
                                           AimCase{
                                               "SkillStickWins", {1, 0}, {-0.6f, -0.8f}, 143.13010f, false}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(Aim, TheAimPointStaysInTheWorldWhenTheStickIsLetGo) {
    WitchRig rig;
    rig.floor = nullptr;
    rig.start = {0.0f, 0.0f};
    rig.build();
    rig.input().setStick(Stick::Right, {1.0f, 0.0f});
    rig.frames(1);
    rig.input().setStick(Stick::Right, {0.0f, 0.0f});
    // The stick at the origin fixed the aim point at (1, 0). Moved to x = 2 she has that point on
    // her left, so the angle goes from -90 to 90 with no stick touched.
    rig.player().transform().setPosition({2.0f, 0.0f, 0.0f});
    rig.frames(1);
    EXPECT_NEAR(rig.ctrl().aimAngle(), 90.0f, 1e-4f)
        << "the point one unit right of the start now lies to her left";
    EXPECT_NEAR(rig.object("/Player/Sprite").transform().right().x, 1.0f, 1e-6f);
}

TEST(Aim, BeforeAnyAimTheGunKeepsItsSceneTurnWhileTheFacingLooksAtTheOrigin) {
    WitchRig rig;
    rig.floor = nullptr;
    rig.start = {2.0f, 0.0f};
    rig.build();
    rig.frames(1);
    EXPECT_NEAR(rig.ctrl().aimAngle(), 90.0f, 1e-4f);
    // The angle is worked out even without an aim, here towards the origin on her left, but the
    // pivot is not turned to it until a stick has aimed.
    EXPECT_EQ(rig.object("/Player/GunPivot").transform().up(), glm::vec3(0, 1, 0));
}

// --- Recoil ----------------------------------------------------------------------------------

struct RecoilCase {
    // Measured clockwise from up, the opposite sense to aimAngle(), so the test compares absolute
    // values.
    const char* name;
    double degreesFromUp; // negative: aimed to the left of straight down
    float speedY;
    float speedYAfterShot;
};

class Recoil : public ::testing::TestWithParam<RecoilCase> {};

TEST_P(Recoil, AShotWithinSixtyDegreesOfStraightDownStopsAFall) {
    const RecoilCase& c = GetParam();
    WitchRig rig;
    rig.floor = nullptr;
    rig.start = {0.0f, 0.0f}; // at the origin the stick value is the exact aim direction
    rig.ctrlFields = {{"speedY", c.speedY}};
    rig.build();
    // The angle stays in double until the stick value is made, so that the float aim lands as near
    // the limit as it can.
    const double r = c.degreesFromUp * 3.14159265358979323846 / 180.0;
    rig.input().setStick(Stick::Right, {static_cast<float>(std::sin(r)), static_cast<float>(std::cos(r))});
    rig.frames(1);
    ASSERT_EQ(rig.gun().bulletTimer, 9) << "one aimed shot";
    const float angle = std::abs(rig.ctrl().aimAngle());
    EXPECT_NEAR(angle, std::abs(c.degreesFromUp), 1e-4);
    // The limit is strict, so an angle rounded to just above 120 would stop the fall and the case
    // would test the wrong side; equality is demanded for that reason.
    if (std::abs(c.degreesFromUp) == 120.0) {
        EXPECT_EQ(angle, 120.0f) << "the boundary itself, not a neighbour of it";
    }
    // With the rig's own fall settings the physics step before the shot leaves speedY at its scene
    // value, so a change here comes from the recoil.
    EXPECT_EQ(rig.ctrl().speedY, c.speedYAfterShot);
}

// Sixty degrees either side of straight down means an angle above 120: 121 sets the fall to 0 on
// both sides, 120 leaves it at -5. A rising speed of 5 is kept even when she shoots straight down.
INSTANTIATE_TEST_SUITE_P(
    Bounds, Recoil,
    ::testing::Values(RecoilCase{"Right120", 120, -5, -5}, RecoilCase{"Right121", 121, -5, 0},
                      RecoilCase{"Left120", -120, -5, -5}, RecoilCase{"Left121", -121, -5, 0},
                      RecoilCase{"StraightDown", 180, -5, 0}, RecoilCase{"Level", 90, -5, -5},
                      RecoilCase{"RisingIsLeftAlone", 180, 5, 5}),
    [](const auto& test) { return std::string(test.param.name); });

} // namespace
} // namespace hex::test
