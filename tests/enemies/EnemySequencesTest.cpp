// The enemy's timed sequences: the hover over its spawn point on real time (moving on at time
// scale 0 while the game-time sequences stand still), the blink beside the player, the lunge of
// exactly 7, the self-destruct 0.4 s after it starts, and the step straight at the player.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "platform/media/Animator.h"
#include "platform/physics/Rigidbody2D.h"
#include "tests/player/WitchRig.h"

namespace hex::test {
namespace {

// Starts each sequence by position, by a direct call or just by building the scene, then steps on
// and checks when a flag, a position or the health changes. Two clocks matter: real time drives
// the hover and goes on at time scale 0, game time drives the other sequences and stops there.
// frames64 steps 1/64 s; frames steps 0.02 s, so 10 of them make 0.2 s. The Lunger struct gives
// the blink and lunge tests a settled witch before the enemy is placed near or far.
Animator& flags(WitchRig& rig) {
    return *rig.object("/Enemy/Pic").GetComponent<Animator>();
}
float now(WitchRig& rig) {
    return rig.scene->time();
}

// --- the hover -----------------------------------------------------------------------------------

// 0 at 0, 1 at 0.5, 0 again at 1: a hump halfway through each pass.
const json kHump = json::parse(R"({"keys": [[0, 0, 0, 0], [0.5, 1, 0, 0], [1, 0, 0, 0]]})");

TEST(Hover, RisesTenAboveItsAnchorHalfwayThroughEachPassOnRealTimeWhileGameTimeStandsStill) {
    WitchRig rig;
    rig.extraObjects = {enemyAt(0, {8.0f, 3.0f}, {{"curve", kHump}})};
    rig.build();
    rig.scene->setTimeScale(0.0f);
    Enemy& hoverer = enemyOf(rig);
    hoverer.heal -= 10.0f; // a discharge waits on game time: it never comes

    float highest = 0.0f;
    float lowest = 100.0f;
    float highestAt = 0.0f;
    // 12 s of real time are 768 frames, enough to take in the peak at 415/64 = 6.48 s and part of
    // the way down.
    for (int frame = 1; frame <= 64 * 12; ++frame) {
        rig.frames64(1);
        const glm::vec3 p = where(rig);
        ASSERT_EQ(p.x, 8.0f) << "never moves sideways";
        if (p.y > highest) {
            highest = p.y;
            highestAt = rig.scene->realTime();
        }
        lowest = std::min(lowest, p.y);
        ASSERT_FALSE(rig.object("/Enemy/Lightning").activeSelf());
    }
    EXPECT_EQ(now(rig), 0.0f);
    EXPECT_EQ(lowest, 3.0f);
    EXPECT_EQ(highest, 13.0f);
    // Sample 50 of the first pass: the anchor's wait of 0.23 s, then 50 waits of 0.115 s, each
    // ending at the first frame of 1/64 s that reaches it (15 and 8 frames).
    EXPECT_EQ(highestAt, (15 + 50 * 8) / 64.0f);
}

TEST(Hover, TheAnchorIsWhereThePoolPutTheEnemy) {
    WitchRig rig;
    rig.extraObjects = {enemyAt(0, {8.0f, 3.0f})};
    rig.build();
    // Half a second, past the 0.23 s wait after which the first life takes its anchor at (8, 3).
    rig.frames64(32);
    enemyOf(rig).heal = 0.0f;
    rig.frames64(1);
    rig.object("/Enemy01Pool").GetComponent<ObjPoolNew>()->SpawnObject({-5, 6, 0}, glm::quat(1, 0, 0, 0));
    // Long enough to anchor anew; an anchor kept from the first life would pull it back to (8, 3).
    rig.frames64(32);
    EXPECT_EQ(where(rig), glm::vec3(-5, 6, 0)) << "not where it died";
}

// --- kind 10's blink and lunge ---------------------------------------------------------------

struct Lunger {
    WitchRig rig;
    explicit Lunger(std::uint32_t seed = 7) {
        rig.seed = seed;
        rig.extraObjects = {enemyAt(10, {0.0f, -20.0f})}; // far below her: patrol, nothing starts
        rig.build();
        rig.frames64(4); // she settles on the floor
    }
    void placeEnemy(glm::vec3 offset) {
        rig.object("/Enemy").transform().setPosition(where(rig, "/Player") + offset);
    }
};

TEST(Blink, LandsFiveBesideThePlayerAtHerHeightOnEitherSideAboutHalfTheTime) {
    int right = 0;
    constexpr int kTrials = 40;
    for (int seed = 1; seed <= kTrials; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Lunger l(static_cast<std::uint32_t>(seed));
        // 40 away, past the 30 that triggers a blink, and 2 above her, so that landing at her
        // height is a visible change.
        l.placeEnemy({-40.0f, 2.0f, 0.0f});
        l.rig.frames64(1);
        ASSERT_TRUE(enemyOf(l.rig).shanshuoing);
        const float started = now(l.rig);
        const glm::vec3 before = where(l.rig);
        float landed = -1.0f;
        glm::vec3 offset{0.0f};
        for (int frame = 0; frame < 64 * 3 && enemyOf(l.rig).shanshuoing; ++frame) {
            l.rig.frames64(1);
            if (landed < 0.0f && where(l.rig) != before) {
                landed = now(l.rig);
                offset = where(l.rig) - where(l.rig, "/Player");
            }
        }
        ASSERT_FALSE(enemyOf(l.rig).shanshuoing) << "the blink ends";
        EXPECT_TRUE(flags(l.rig).GetBool("Run"));
        EXPECT_GE(landed - started, 0.1f);
        // The wait before the landing lies between 0.1 and 1 s, and a frame may be needed to
        // notice its end.
        EXPECT_LE(landed - started, 1.0f + 1.0f / 64);
        ASSERT_EQ(std::fabs(offset.x), 5.0f);
        ASSERT_EQ(offset.y, 0.0f) << "it keeps no height of its own";
        right += offset.x > 0.0f ? 1 : 0;
    }
    // With 40 seeds the right side must come up 11 to 29 times: wide enough for chance, tight
    // enough to catch a side that is hardly ever chosen.
    EXPECT_GT(right, kTrials / 4);
    EXPECT_LT(right, kTrials * 3 / 4);
}

TEST(Lunge, DashesExactlySevenTowardMinusXWithLeftSelfAfterTheSwing) {
    Lunger l;
    l.placeEnemy({3.0f, 0.0f, 0.0f}); // the player to its left: the chase sets leftSelf
    l.rig.frames64(1);
    Enemy& lunger = enemyOf(l.rig);
    ASSERT_TRUE(lunger.atking);
    ASSERT_TRUE(lunger.leftSelf);
    const float started = now(l.rig);
    const glm::vec3 before = where(l.rig);

    // -1 marks an event not yet seen, so swing and dash are each noted once, at their first frame.
    float swung = -1.0f, dashed = -1.0f, done = -1.0f;
    for (int frame = 0; frame < 64 * 3 && lunger.atking; ++frame) {
        l.rig.frames64(1);
        if (swung < 0.0f && flags(l.rig).GetBool("Attack")) {
            swung = now(l.rig);
            EXPECT_FALSE(flags(l.rig).GetBool("Run"));
        }
        if (dashed < 0.0f && where(l.rig) != before) {
            dashed = now(l.rig);
            // It starts 3 to the right, so a dash of 7 carries it through the player to 4 on her
            // left.
            EXPECT_EQ(where(l.rig), before - glm::vec3(7.0f, 0.0f, 0.0f));
        }
        if (!lunger.atking) done = now(l.rig);
    }
    ASSERT_GT(swung, 0.0f);
    EXPECT_GE(swung - started, 0.3f);
    EXPECT_LE(swung - started, 1.3f + 1.0f / 64);
    EXPECT_NEAR(dashed - swung, 0.333f, 1.0f / 64);
    EXPECT_FALSE(flags(l.rig).GetBool("Attack"));
    // Two waits follow each other and each can end up to a frame late, hence twice the tolerance.
    EXPECT_NEAR(done - dashed, 0.333f + 0.02f, 2.0f / 64) << "the attack pose ends a physics step after";
}

// --- the self-destruct ---------------------------------------------------------------------------

const std::vector<std::string> kRoom = {
    "####################", "#..................#", "#..................#",
    "#..................#", "#..................#", "####################",
};

TEST(SelfDestruct, SetsHealthToZeroFourTenthsOfASecondAfterItStartsAndPaysInFull) {
    WitchRig rig;
    rig.tileLevel(kRoom);
    rig.start = {17.5f, 1.7f}; // far from the bomber: only the call below sets it off
    json bomber = enemyAt(9, {3.5f, 2.0f});
    bomber["components"][3]["speed"] = 0;
    rig.extraObjects.push_back(bomber);
    rig.build();
    rig.frames(5);
    Enemy& enemy = enemyOf(rig);
    auto& body = *rig.object("/Enemy").GetComponent<Rigidbody2D>();
    enemy.BoomSelf();
    EXPECT_TRUE(flags(rig).GetBool("Boom"));
    // 9 frames are 0.18 s, and the 10th reaches 0.2 s.
    rig.frames(9);
    EXPECT_FALSE(body.freezePositionX);
    rig.frames(1);
    EXPECT_TRUE(body.freezePositionX && body.freezePositionY) << "its place is fixed after 0.2 s";
    EXPECT_FALSE(body.freezeRotation);
    rig.frames(9);
    EXPECT_GT(enemy.heal, 0.0f);
    // The 20th frame since BoomSelf. Health falls to zero after this frame's death check has gone
    // by, so the enemy stays active for one frame more.
    rig.frames(1);
    EXPECT_EQ(enemy.heal, 0.0f) << "0.4 s after BoomSelf";
    EXPECT_TRUE(enemy.gameObject().activeSelf());
    rig.frames(1);
    EXPECT_FALSE(enemy.gameObject().activeSelf()) << "the next death check takes it";
    EXPECT_EQ(rig.sheet().money, 3);
    EXPECT_EQ(rig.sheet().exp, 30);

    // The pool hands back the same enemy, so body and enemy still refer to it. No frame is run, so
    // the spawn itself has to undo the frozen place and restore alive.
    rig.object("/Enemy10Pool").GetComponent<ObjPoolNew>()->SpawnObject({3.5f, 2, 0}, glm::quat(1, 0, 0, 0));
    EXPECT_FALSE(body.freezePositionX || body.freezePositionY) << "a new life moves again";
    EXPECT_TRUE(body.freezeRotation);
    EXPECT_TRUE(enemy.alive);
}

TEST(SelfDestruct, StandsStillAtTimeScaleZero) {
    WitchRig rig;
    rig.tileLevel(kRoom);
    rig.start = {17.5f, 1.7f};
    json bomber = enemyAt(9, {3.5f, 2.0f});
    bomber["components"][3]["speed"] = 0;
    rig.extraObjects.push_back(bomber);
    rig.build();
    rig.frames(1);
    rig.scene->setTimeScale(0.0f);
    enemyOf(rig).BoomSelf();
    rig.frames(100);
    EXPECT_GT(enemyOf(rig).heal, 0.0f);
    rig.scene->setTimeScale(1.0f);
    // 20 frames for the whole 0.4 s, still due in full, and one more for the death check.
    rig.frames(21);
    EXPECT_FALSE(rig.object("/Enemy").activeSelf());
}

// --- the step at the player ----------------------------------------------------------------------

TEST(MovetoPlayerByFly, StepsSpeedUnitsStraightAtThePlayerOvershootingANearOne) {
    WitchRig rig;
    rig.start = {1.0f, 5.0f};
    rig.extraObjects = {enemyAt(2, {0.0f, 5.0f}, {{"speed", 2}})};
    rig.build();
    rig.frames64(1);
    ASSERT_EQ(where(rig, "/Player"), glm::vec3(1, 5, 0));
    Enemy& enemy = enemyOf(rig);
    // One call moves by the full speed, 2 units, not scaled by frame time: from x = 0 past the
    // player at 1 to 2.
    enemy.MovetoPlayerByFly();
    EXPECT_EQ(where(rig), glm::vec3(2, 5, 0)) << "past the player by 1";
    rig.object("/Enemy").transform().setPosition({1, 5, 0});
    // With no distance left the direction has zero length; normalising that would give NaN, and
    // the comparison below would fail.
    enemy.MovetoPlayerByFly();
    EXPECT_EQ(where(rig), glm::vec3(1, 5, 0)) << "on the player: no direction, no step";
}

// Callers name these operations in strings, so renaming one still compiles but is no longer found;
// findOperation then returns null.
TEST(Operations, ArePublishedByNameForRepeatingCallsAndScenes) {
    for (const char* name : {"Shoot", "BoomSelf", "WoniuFanxiang", "MovetoPlayerByFly"})
        EXPECT_NE(Enemy::type().findOperation(name), nullptr) << name;
}

} // namespace
} // namespace hex::test
