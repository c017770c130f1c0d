// The kind step of each enemy kind: the walker's four probes and its chase, the height bounds of
// the two walkers, the shooters' cooldowns and the column shooter's reach, the jumper, the
// crawler, the facing and the bomber's range, kind 10's blink and lunge thresholds, and the
// agent kinds finding the witch round a wall.
#include <cmath>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "platform/media/Animator.h"
#include "platform/media/SpriteRenderer.h"
#include "platform/physics/Rigidbody2D.h"
#include "tests/player/WitchRig.h"

namespace hex::test {
namespace {

// Puts one enemy and the witch into a small scene, runs a counted number of 1/64 s frames and
// reads back position, flags, velocity or bullets. A WitchRig carries each test: start, floor or
// tile level and extra objects are filled in before build(), and later changes go through the live
// objects. Tables of cases feed the parameterised tests, with rows on both sides of a threshold. A
// 64th is exact in binary, so limits can be tested for equality. facingRight reads the picture's
// rotation; a sprite's flipX does not show in it.
bool facingRight(WitchRig& rig) {
    const glm::vec3 right = rig.object("/Enemy/Pic").transform().right();
    return right.x < -0.5f; // the picture, drawn facing left, turned half about y
}

json wall(const std::string& name, glm::vec2 centre, glm::vec2 size) {
    return {{"name", name},
            {"layer", "Floor"},
            {"position", {centre.x, centre.y}},
            {"components", {{{"type", "BoxCollider2D"}, {"size", {size.x, size.y}}}}}};
}

// --- the walker's patrol probes ----------------------------------------------------------------

constexpr float kWalkerY = 0.3f; // the walker's centre, 0.3 above the floor's top

// endsLeft alone cannot tell a walker that kept going left from one that turned twice, so turned
// says separately whether the picture has to match the final direction.
struct ProbeCase {
    const char* name;
    float floorLeft, floorRight; // the floor under the walker at x = 0
    std::vector<json> walls;
    bool startsLeft;
    bool endsLeft;
    bool turned; // its picture was turned this frame
};

class Patrol : public ::testing::TestWithParam<ProbeCase> {};

TEST_P(Patrol, TurnsAtEdgesAndWallsOnItsLeadingSideAndEndsLeftWhenBoxedIn) {
    const ProbeCase& c = GetParam();
    WitchRig rig;
    rig.start = {0.0f, 10.0f}; // far above: patrol mode
    rig.floor = json{{"left", c.floorLeft}, {"right", c.floorRight}};
    rig.extraObjects = {enemyAt(1, {0.0f, kWalkerY}, {{"speed", 2}, {"leftSelf", c.startsLeft}})};
    for (const json& w : c.walls)
        rig.extraObjects.push_back(w);
    rig.build();
    // Read before the first frame, because the picture need not agree with leftSelf until a turn
    // sets it; without a turn it only has to stay as it was.
    const bool wasRight = facingRight(rig);
    // The whole step of 2/64 goes the final way, so the probes and the turning come before the
    // move.
    rig.frames64(1);
    EXPECT_EQ(enemyOf(rig).leftSelf, c.endsLeft);
    EXPECT_FLOAT_EQ(where(rig).x, c.endsLeft ? -2.0f / 64 : 2.0f / 64) << "moves the way it ends up facing";
    EXPECT_EQ(where(rig).y, kWalkerY);
    if (c.turned) {
        EXPECT_EQ(facingRight(rig), !c.endsLeft);
    } else {
        EXPECT_EQ(facingRight(rig), wasRight) << "no turn";
    }
}

// The wall at centre 1.5 has its near face 1 away and turns the walker; at centre 2.4 the face is
// 1.9 away and does not, so the side probe ends somewhere between. With both edges at 0.2, the
// left one turns it right, the right one turns it left again, and it walks on left. The lambda
// puts each name into the test's name, so names must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Probes, Patrol,
    ::testing::Values(
        ProbeCase{"FlatFloorGoingLeftNeverTurns", -50, 50, {}, true, true, false},
        ProbeCase{"FlatFloorGoingRightNeverTurns", -50, 50, {}, false, false, false},
        ProbeCase{"AnEdgeOnTheLeftTurnsItRight", -0.2f, 50, {}, true, false, true},
        ProbeCase{"AnEdgeOnTheRightTurnsItLeft", -50, 0.2f, {}, false, true, true},
        ProbeCase{
            "AWallOnTheLeftTurnsItRight", -50, 50, {wall("Wall", {-1.5f, 2.0f}, {1, 4})}, true, false, true},
        ProbeCase{
            "AWallOnTheRightTurnsItLeft", -50, 50, {wall("Wall", {1.5f, 2.0f}, {1, 4})}, false, true, true},
        ProbeCase{"AWallBeyondTheSideProbeIsNoWall",
                  -50,
                  50,
                  {wall("Wall", {-2.4f, 2.0f}, {1, 4})},
                  true,
                  true,
                  false},
        ProbeCase{"BoxedInItTurnsTwiceAndEndsLeft", -0.2f, 0.2f, {}, true, true, true}),
    [](const auto& test) { return std::string(test.param.name); });

// --- chase and the height bounds ---------------------------------------------------------------

struct ChaseCase {
    const char* name;
    int kind;
    glm::vec2 player; // the enemy stands at (0, 0.5) on a flat floor, going left
    bool chases;
};

class Chase : public ::testing::TestWithParam<ChaseCase> {};

// Inside the height bound the player's x alone sets the direction. Outside it the enemy keeps
// going left, so a player on the right tells the modes apart: chasing ends at +2/64, patrolling at
// -2/64.
TEST_P(Chase, FollowsThePlayersXUnlessThePlayerIsTooFarAbove) {
    const ChaseCase& c = GetParam();
    WitchRig rig;
    rig.start = c.player;
    rig.extraObjects = {enemyAt(c.kind, {0.0f, 0.5f}, {{"speed", 2}, {"leftSelf", true}})};
    rig.build();
    rig.frames64(1);
    ASSERT_EQ(where(rig, "/Player").y, c.player.y) << "the witch holds still";
    const bool right = c.chases && c.player.x > 0.0f;
    EXPECT_FLOAT_EQ(where(rig).x, right ? 2.0f / 64 : -2.0f / 64);
    EXPECT_EQ(enemyOf(rig).leftSelf, !right);
    // A chase writes leftSelf but leaves the picture alone, unlike a patrol's turn, so the two can
    // disagree afterwards.
    EXPECT_FALSE(facingRight(rig)) << "neither turns its picture";
}

INSTANTIATE_TEST_SUITE_P(
    Bounds, Chase,
    ::testing::Values(ChaseCase{"AWalkerChasesAPlayerExactlyTwoAbove", 1, {10, 2.5f}, true},
                      ChaseCase{"AWalkerPatrolsBelowAPlayerMoreThanTwoAbove", 1, {10, 2.5625f}, false},
                      ChaseCase{"ALungerChasesAPlayerExactlyFiveAbove", 10, {10, 5.5f}, true},
                      ChaseCase{"ALungerPatrolsBelowAPlayerMoreThanFiveAbove", 10, {10, 5.5625f}, false},
                      ChaseCase{"AtTheSameXTheChaseGoesLeft", 1, {0, 0.5f}, true},
                      ChaseCase{"AWalkerChasesAPlayerFarBelow", 1, {10, -20.0f}, true}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(Chase, CastsNoRaysAndWalksOffAnEdge) {
    WitchRig rig;
    rig.start = {10.0f, 0.5f};
    // The edge at 0.1 is nearer than the 0.2 that turns a patrolling walker, yet 64 steps of 2/64
    // carry this one to x = 2.
    rig.floor = json{{"left", -50}, {"right", 0.1f}};
    rig.extraObjects = {enemyAt(1, {0.0f, 0.5f}, {{"speed", 2}})};
    rig.build();
    rig.frames64(64);
    EXPECT_FLOAT_EQ(where(rig).x, 2.0f);
    EXPECT_FALSE(enemyOf(rig).leftSelf);
}

// --- shooters ------------------------------------------------------------------------------------

struct ShooterCase {
    const char* name;
    int kind;
    const char* pool;
    int framesToFirstShot; // of 1/64 s, with cd 1 and the last shot at 0
};

class Shooter : public ::testing::TestWithParam<ShooterCase> {};

// Each stretch is run one frame short and then one frame more, which pins the shot to a single
// frame.
TEST_P(Shooter, FiresOncePerCooldownFromItsBulletPool) {
    const ShooterCase& c = GetParam();
    WitchRig rig;
    rig.start = {1.0f, 3.0f};
    // Kind 2 holds fire without playerinAttack; kind 8 fires without it, as the Column cases show.
    json fields = {{"cd", 1}, {"playerinAttack", true}};
    if (c.kind == 3) fields["bulletPool"] = "/Enemy03BulletPool"; // kind 3's comes from its template
    rig.extraObjects = {enemyAt(c.kind, {0.0f, 5.0f}, fields)};
    rig.build();
    rig.frames64(c.framesToFirstShot - 1);
    EXPECT_EQ(rig.activeCopies(c.pool), 0);
    rig.frames64(1);
    ASSERT_EQ(rig.activeCopies(c.pool), 1);
    EXPECT_EQ(rig.object(c.pool).transform().children().front()->position(), where(rig))
        << "where the shooter stands";
    // The cooldown counts from the last shot: kind 8 fires at frames 65 and 130. The first bullet
    // must still be active then for the count to reach 2.
    rig.frames64(c.framesToFirstShot - 1);
    EXPECT_EQ(rig.activeCopies(c.pool), 1);
    rig.frames64(1);
    EXPECT_EQ(rig.activeCopies(c.pool), 2);
}

// 64 frames are exactly 1 s. Kinds 2 and 3 fire once the elapsed time reaches cd, kind 8 only once
// it exceeds cd, hence one frame more.
INSTANTIATE_TEST_SUITE_P(
    Cooldowns, Shooter,
    ::testing::Values(ShooterCase{"KindTwoFiresAtExactlyItsCooldown", 2, "/Enemy03BulletPool", 64},
                      ShooterCase{"KindThreeFiresAtExactlyItsCooldown", 3, "/Enemy03BulletPool", 64},
                      ShooterCase{"KindEightWaitsForMoreThanItsCooldown", 8, "/Enemy08bulletPool", 65}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(Shooter, KindsTwoAndThreeHoldFireWithoutPlayerinAttack) {
    WitchRig rig;
    rig.extraObjects = {enemyAt(2, {0.0f, 5.0f}, {{"cd", 0}})};
    rig.build();
    rig.frames64(100);
    EXPECT_EQ(rig.activeCopies("/Enemy03BulletPool"), 0);
}

struct ColumnCase {
    const char* name;
    glm::vec2 player; // the shooter stands at (0, 40)
    bool fires;
};

class Column : public ::testing::TestWithParam<ColumnCase> {};

TEST_P(Column, KindEightFiresAtAPlayerWithinThreeSidewaysAndLessThanTwentyFiveAbove) {
    WitchRig rig;
    rig.start = GetParam().player;
    rig.extraObjects = {enemyAt(8, {0.0f, 40.0f}, {{"cd", 0}})};
    rig.build();
    // Kind 8 needs more than its cooldown to pass, so even cd 0 asks for some time on the clock.
    rig.frames64(2);
    EXPECT_EQ(rig.activeCopies("/Enemy08bulletPool") > 0, GetParam().fires);
}

// With the shooter at y = 40, 64.9375 is 24.9375 above and in, 65 is 25 above and out; sideways, 3
// itself is out. Height is limited upward, while 30 below is still in reach.
INSTANTIATE_TEST_SUITE_P(Reach, Column,
                         ::testing::Values(ColumnCase{"ThirtyBelow", {2.5f, 10.0f}, true},
                                           ColumnCase{"ExactlyThreeSidewaysIsOut", {3.0f, 10.0f}, false},
                                           ColumnCase{"JustLessThanTwentyFiveAbove", {-2.5f, 64.9375f}, true},
                                           ColumnCase{"ExactlyTwentyFiveAboveIsOut", {0.0f, 65.0f}, false}),
                         [](const auto& test) { return std::string(test.param.name); });

// --- the jumper ----------------------------------------------------------------------------------

struct JumpCase {
    const char* name;
    float playerX; // the jumper stands at (0, 0.3)
    bool startsLeft;
};

class Jumper : public ::testing::TestWithParam<JumpCase> {};

TEST_P(Jumper, JumpsTowardThePlayerAndFacesTheWayItJumps) {
    const JumpCase& c = GetParam();
    WitchRig rig;
    rig.start = {c.playerX, WitchRig::kStandY};
    rig.extraObjects = {enemyAt(4, {0.0f, kWalkerY}, {{"cd", 1}, {"leftSelf", c.startsLeft}})};
    rig.build();
    auto& body = *rig.object("/Enemy").GetComponent<Rigidbody2D>();
    auto& flags = *rig.object("/Enemy/Pic").GetComponent<Animator>();
    rig.frames64(63);
    EXPECT_EQ(body.getVelocity(), glm::vec2(0.0f)) << "not before its cooldown";
    rig.frames64(1);
    const bool left = c.playerX <= 0.0f;
    // Read in the very frame of the jump, while the velocity is still the bare impulse divided by
    // the mass: 16 / 1 on each axis.
    EXPECT_EQ(body.getVelocity(), glm::vec2(left ? -16.0f : 16.0f, 16.0f))
        << "an impulse of 16, 16 on mass 1";
    EXPECT_EQ(enemyOf(rig).leftSelf, left);
    EXPECT_EQ(facingRight(rig), !left);
    EXPECT_EQ(flags.GetBool("Jump"), left) << "the jump animation plays on a leftward jump";
    // 19 frames are 0.297 s and the flag still stands; the 20th brings 0.3125 s, the first frame
    // past 0.3.
    rig.frames64(19);
    EXPECT_EQ(flags.GetBool("Jump"), left);
    rig.frames64(1);
    EXPECT_FALSE(flags.GetBool("Jump")) << "for 0.3 s";
}

// Starting direction and side of the player vary independently, so leftSelf and picture must come
// from the jump and not from how the enemy stood before.
INSTANTIATE_TEST_SUITE_P(Ways, Jumper,
                         ::testing::Values(JumpCase{"LeftWhileGoingLeft", -5.0f, true},
                                           JumpCase{"LeftWhileGoingRight", -5.0f, false},
                                           JumpCase{"RightWhileGoingLeft", 5.0f, true},
                                           JumpCase{"RightWhileGoingRight", 5.0f, false}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(Jumper, WaitsWhileThePlayerIsMoreThanTwoAboveWithItsCooldownRunning) {
    WitchRig rig;
    rig.start = {5.0f, 2.5f};
    rig.extraObjects = {enemyAt(4, {0.0f, 0.4375f}, {{"cd", 1}})};
    rig.build();
    auto& body = *rig.object("/Enemy").GetComponent<Rigidbody2D>();
    rig.frames64(128);
    EXPECT_EQ(body.getVelocity(), glm::vec2(0.0f));
    rig.player().transform().setPosition({5.0f, 2.4375f, 0.0f}); // exactly 2 above
    rig.frames64(1);
    EXPECT_EQ(body.getVelocity(), glm::vec2(16.0f, 16.0f)) << "at once: the cooldown ran meanwhile";
}

// --- the crawler ---------------------------------------------------------------------------------

TEST(Crawler, CrawlsAlongItsOwnUpAxisAndTurnsBackEverySixSeconds) {
    WitchRig rig;
    json crawler = enemyAt(6, {0.0f, 5.0f}, {{"speed", 1}, {"leftSelf", true}});
    crawler["rotation"] = 90; // up is -x: crawling up a right-hand wall
    rig.extraObjects = {crawler};
    rig.build();
    // 3 s at speed 1 along the crawler's own up, which at 90 degrees points to -x: x falls by 3
    // and y stays.
    rig.frames64(64 * 3);
    EXPECT_NEAR(where(rig).x, -3.0f, 1e-4f);
    EXPECT_NEAR(where(rig).y, 5.0f, 1e-4f);
    // Frame 384 is exactly 6 s. All 6 units are covered and leftSelf is already flipped, so the
    // turn shows in the movement only from the next frame on.
    rig.frames64(64 * 3);
    EXPECT_NEAR(where(rig).x, -6.0f, 1e-4f);
    EXPECT_FALSE(enemyOf(rig).leftSelf) << "turned at 6 s";
    rig.frames64(64 * 3);
    EXPECT_NEAR(where(rig).x, -3.0f, 1e-4f) << "back the other way";
    rig.frames64(64 * 3);
    EXPECT_TRUE(enemyOf(rig).leftSelf) << "and again at 12 s";
}

// --- kind 10's thresholds ------------------------------------------------------------------------

struct LungerCase {
    const char* name;
    float playerY;    // 0.7: standing on the floor; higher: in the air
    glm::vec3 offset; // of the enemy from the player
    bool blinks;
    bool lunges;
};

class Lunger : public ::testing::TestWithParam<LungerCase> {};

TEST_P(Lunger, BlinksToAGroundedPlayerFarAwayAndLungesAtOneNearby) {
    const LungerCase& c = GetParam();
    WitchRig rig;
    rig.start = {0.0f, c.playerY};
    // 20.7 or 23 from her, between the limits of 6 and 30, and more than 5 below.
    rig.extraObjects = {enemyAt(10, {0.0f, -20.0f})}; // far below her: patrol, no blink or lunge
    rig.build();
    rig.frames64(4); // she settles on the floor
    rig.object("/Enemy").transform().setPosition(where(rig, "/Player") + c.offset);
    rig.frames64(1);
    // Guards the case: had either moved within the frame, a distance of exactly 30 or 6 would no
    // longer be what was judged.
    ASSERT_EQ(where(rig) - where(rig, "/Player"), c.offset);
    EXPECT_EQ(enemyOf(rig).shanshuoing, c.blinks);
    EXPECT_EQ(enemyOf(rig).atking, c.lunges);
    // Starting a blink clears Run at once; starting a lunge leaves it set for now.
    EXPECT_EQ(rig.object("/Enemy/Pic").GetComponent<Animator>()->GetBool("Run"), !c.blinks);
}

// A blink needs more than 30, a lunge less than 6, and the limits themselves start neither. The
// last row is 5.5 away in x but sqrt(30.25 + 9) = 6.26 with depth, which keeps it out of lunge
// range.
INSTANTIATE_TEST_SUITE_P(
    Thresholds, Lunger,
    ::testing::Values(LungerCase{"ExactlyThirtyAwayNoBlink", WitchRig::kStandY, {-30, 0, 0}, false, false},
                      LungerCase{"BeyondThirtyBlinks", WitchRig::kStandY, {-30.5f, 0, 0}, true, false},
                      LungerCase{"APlayerInTheAirIsNeverBlinkedTo", 3.0f, {-40, 0, 0}, false, false},
                      LungerCase{"ExactlySixAwayNoLunge", WitchRig::kStandY, {6, 0, 0}, false, false},
                      LungerCase{"NearerThanSixLunges", WitchRig::kStandY, {5.5f, 0, 0}, false, true},
                      LungerCase{"DepthCountsInTheDistance", WitchRig::kStandY, {5.5f, 0, 3}, false, false}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(Lunger, KeepsPatrollingWhileALungeIsUnderWay) {
    WitchRig rig;
    rig.extraObjects = {enemyAt(10, {3.0f, WitchRig::kStandY}, {{"speed", 2}})};
    rig.build();
    rig.frames64(1);
    ASSERT_TRUE(enemyOf(rig).atking);
    const float x = where(rig).x;
    // She is now 5.3 above, which ends the chase, and about 6.1 away, outside lunge range; neither
    // calls off the lunge under way.
    rig.player().transform().setPosition({0.0f, 6.0f, 0.0f}); // now more than 5 above
    rig.frames64(1);
    EXPECT_NE(where(rig).x, x) << "patrol moves it";
    EXPECT_TRUE(enemyOf(rig).atking);
}

// --- facing and the bomber -----------------------------------------------------------------------

const std::vector<std::string> kOpenRoom = {
    "##############################", "#............................#", "#............................#",
    "#............................#", "#............................#", "#............................#",
    "#............................#", "#............................#", "#............................#",
    "#............................#", "#............................#", "#............................#",
    "#............................#", "##############################",
};

struct FacingCase {
    const char* name;
    int kind;
};

class Facing : public ::testing::TestWithParam<FacingCase> {};

// These kinds face the player by setting the sprite's flipX, where walkers and jumpers turn the
// picture itself, so facingRight would not serve here.
TEST_P(Facing, FlipsItsPictureToFaceThePlayer) {
    WitchRig rig;
    rig.tileLevel(kOpenRoom);
    rig.start = {20.5f, 1.7f};
    json enemy = enemyAt(GetParam().kind, {10.5f, 1.5f});
    // Index 3 is where enemyAt puts the agent for these kinds; if that order changes, this speed
    // lands on another component.
    enemy["components"][3]["speed"] = 0; // the agent stays put
    rig.extraObjects.push_back(enemy);
    rig.build();
    auto& sprite = *rig.object("/Enemy/Pic").GetComponent<SpriteRenderer>();
    rig.frames64(1);
    EXPECT_TRUE(sprite.flipX) << "the player is to the right";
    // 10 to the right before and 8 to the left now: both are outside the bomber's blast range, so
    // kind 9 lives to flip again.
    rig.player().transform().setPosition({2.5f, 1.7f, 0.0f});
    rig.frames64(1);
    EXPECT_FALSE(sprite.flipX);
}

INSTANTIATE_TEST_SUITE_P(Kinds, Facing,
                         ::testing::Values(FacingCase{"KindSeven", 7}, FacingCase{"KindNine", 9},
                                           FacingCase{"KindEleven", 11}),
                         [](const auto& test) { return std::string(test.param.name); });

struct BlastRangeCase {
    const char* name;
    glm::vec3 player; // the bomber stands at (10, 3, 0)
    bool blows;
};

class BlastRange : public ::testing::TestWithParam<BlastRangeCase> {};

// The range is x² + y² < 14, with depth left out: (2, 2, 5) gives 8 and blows although depth would
// make it 33, while 3.75 straight up gives 14.0625 and does not.
TEST_P(BlastRange, StartsItsSelfDestructNearerThanTheSquareRootOfFourteenInXAndY) {
    const BlastRangeCase& c = GetParam();
    WitchRig rig;
    rig.tileLevel(kOpenRoom);
    rig.start = {c.player.x, c.player.y};
    json enemy = enemyAt(9, {10.0f, 3.0f});
    enemy["components"][3]["speed"] = 0;
    rig.extraObjects.push_back(enemy);
    rig.build();
    // Set again after the build because rig.start has no z, which the depth case needs.
    rig.player().transform().setPosition(c.player);
    rig.frames64(1);
    ASSERT_EQ(where(rig, "/Player"), c.player) << "the witch holds still";
    ASSERT_EQ(where(rig), glm::vec3(10.0f, 3.0f, 0.0f));
    // alive goes false when the self-destruct starts, not when the enemy is gone.
    EXPECT_EQ(enemyOf(rig).alive, !c.blows);
    EXPECT_EQ(rig.object("/Enemy/Pic").GetComponent<Animator>()->GetBool("Boom"), c.blows);
}

// 0.109375² + (6.74005842 - 3)² is exactly 14 in single precision, as the game computes it.
INSTANTIATE_TEST_SUITE_P(Distances, BlastRange,
                         ::testing::Values(
                             BlastRangeCase{
                                 "SquaredDistanceExactlyFourteenIsOut", {10.109375f, 6.74005842f, 0}, false},
                             BlastRangeCase{"OneStepCloserBlows", {10.109375f, 6.74005795f, 0}, true},
                             BlastRangeCase{"HeightCounts", {10.0f, 6.75f, 0}, false},
                             BlastRangeCase{"DepthDoesNot", {12.0f, 5.0f, 5.0f}, true}),
                         [](const auto& test) { return std::string(test.param.name); });

// --- the agent kinds -----------------------------------------------------------------------------

// A wall down the middle; the way round it is over the top.
const std::vector<std::string> kWallWithGap = {
    "#################", "#...............#", "#...............#", "#.......#.......#", "#.......#.......#",
    "#.......#.......#", "#.......#.......#", "#.......#.......#", "#################",
};

struct AgentCase {
    const char* name;
    int kind;
    const char* pool;
};

class Agent : public ::testing::TestWithParam<AgentCase> {};

// The wall stands in column 8 up to y = 6 with two free rows above it, so the way from x = 3.5 to
// 13.5 leads up and over. At death the enemy, placed by the scene, must join its kind's pool
// although that pool never spawned it.
TEST_P(Agent, ReachesTheWitchRoundAWallAndGoesBackToItsOwnPool) {
    const AgentCase& c = GetParam();
    WitchRig rig;
    rig.tileLevel(kWallWithGap);
    rig.start = {13.5f, 1.7f};
    rig.extraObjects.push_back(enemyAt(c.kind, {3.5f, 1.5f}));
    rig.build();
    Enemy& enemy = enemyOf(rig);
    float closest = 1e9f;
    for (int frame = 0; frame < 64 * 10 && enemy.gameObject().activeSelf(); ++frame) {
        rig.frames64(1);
        closest = std::min(closest, glm::distance(glm::vec2(where(rig)), glm::vec2(where(rig, "/Player"))));
        ASSERT_GT(where(rig).y, 1.0f) << "flies: no gravity pulls it down";
    }
    // The bomber starts its self-destruct at sqrt(14) = 3.74, so it only has to come within 3.8;
    // the others must get within 1.
    EXPECT_LT(closest, c.kind == 9 ? 3.8f : 1.0f);
    if (c.kind == 9) {
        EXPECT_FALSE(enemy.gameObject().activeSelf()) << "it blew itself up on arrival";
    } else {
        // The others do not die on arrival, so zero health is set by hand and the next frame's
        // death check sends them home.
        enemy.heal = 0.0f;
        rig.frames64(1);
    }
    const auto& queue = rig.object(c.pool).GetComponent<ObjPoolNew>()->thePool;
    // Exactly one entry: a second return of the same enemy would let the pool hand it out twice.
    ASSERT_EQ(queue.size(), 1u);
    EXPECT_EQ(queue.front().get(), &enemy.gameObject());
}

// The pool's number is the kind plus one: 5 goes to Enemy06Pool, 11 to Enemy12Pool.
INSTANTIATE_TEST_SUITE_P(Kinds, Agent,
                         ::testing::Values(AgentCase{"KindFiveHasAPoolOfItsOwn", 5, "/Enemy06Pool"},
                                           AgentCase{"KindSeven", 7, "/Enemy08Pool"},
                                           AgentCase{"KindNine", 9, "/Enemy10Pool"},
                                           AgentCase{"KindEleven", 11, "/Enemy12Pool"}),
                         [](const auto& test) { return std::string(test.param.name); });

} // namespace
} // namespace hex::test
