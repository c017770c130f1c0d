// The playing bot's decisions from what it sees: walls and gaps are jumped, round-topped enemies
// stomped and sharp ones kept away from, only visible enemies fired at, groups bombed (the skill
// stick pushed, then let go), things used when it stands on them and can pay, the boss saved for
// last, brick in the way dug through (not jumped at) for a while, and a bot that does not move
// tries another way and gives up on a goal it cannot reach.
#include <functional>
#include <random>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "app/BotPlan.h"

namespace hex::test {
namespace {

constexpr float kFrame = 1.0f / 64.0f;

Senses standing() {
    Senses s;
    s.havePlayer = true;
    s.onFloor = true;
    s.me = {10.0f, 3.7f};
    return s;
}

SeenEnemy enemyAt(glm::vec2 at, bool stompable, bool visible = true) {
    return {at, visible, stompable};
}

struct PlanCase {
    const char* name;
    std::function<void(Senses&)> scene;
    std::function<void(const BotIntent&)> expect;
};

class BotPlanDecides : public ::testing::TestWithParam<PlanCase> {};

TEST_P(BotPlanDecides, OneFrame) {
    Senses senses = standing();
    GetParam().scene(senses);
    BotPlan plan(kFrame);
    std::mt19937 rng(7);
    GetParam().expect(plan.decide(senses, rng));
}

INSTANTIATE_TEST_SUITE_P(
    BotPlan, BotPlanDecides,
    ::testing::Values(
        PlanCase{"OpenFloorRunsOn", [](Senses&) {},
                 [](const BotIntent& i) {
                     EXPECT_EQ(i.run, 1.0f);
                     EXPECT_FALSE(i.jump);
                     EXPECT_EQ(i.aim, glm::vec2(0.0f));
                 }},
        PlanCase{"WallAheadIsJumpedAndShot", [](Senses& s) { s.wallAhead[1] = true; },
                 [](const BotIntent& i) {
                     EXPECT_TRUE(i.jump);
                     EXPECT_EQ(i.aim, glm::vec2(1.0f, 0.0f)); // bricks break
                 }},
        PlanCase{"WallBehindIsNoMatter", [](Senses& s) { s.wallAhead[0] = true; },
                 [](const BotIntent& i) { EXPECT_FALSE(i.jump); }},
        PlanCase{"GapAheadIsJumped", [](Senses& s) { s.gapAhead[1] = true; },
                 [](const BotIntent& i) { EXPECT_TRUE(i.jump); }},
        PlanCase{"AGapAboveAGoalIsDroppedInto",
                 [](Senses& s) {
                     s.gapAhead[1] = true;
                     s.uses.push_back({UseKind::Pickup, s.me + glm::vec2(2.0f, -4.0f)});
                 },
                 [](const BotIntent& i) {
                     EXPECT_EQ(i.run, 1.0f);
                     EXPECT_FALSE(i.jump);
                 }},
        PlanCase{"AGapBeforeAFarGoalIsJumped",
                 [](Senses& s) {
                     s.gapAhead[1] = true;
                     s.uses.push_back({UseKind::Pickup, s.me + glm::vec2(9.0f, -4.0f)});
                 },
                 [](const BotIntent& i) { EXPECT_TRUE(i.jump); }},
        PlanCase{"RoundTopCloseByIsStomped",
                 [](Senses& s) { s.enemies.push_back(enemyAt(s.me + glm::vec2(-1.5f, 0.0f), true)); },
                 [](const BotIntent& i) {
                     EXPECT_EQ(i.run, -1.0f);
                     EXPECT_TRUE(i.jump);
                     EXPECT_EQ(i.aim, glm::vec2(-1.0f, 0.0f));
                 }},
        PlanCase{"SharpCloseByIsKeptAway",
                 [](Senses& s) { s.enemies.push_back(enemyAt(s.me + glm::vec2(1.5f, 0.0f), false)); },
                 [](const BotIntent& i) {
                     EXPECT_EQ(i.run, -1.0f);
                     EXPECT_FALSE(i.jump);
                     EXPECT_EQ(i.aim, glm::vec2(1.0f, 0.0f));
                 }},
        PlanCase{"NearestVisibleIsAimedAt",
                 [](Senses& s) {
                     s.enemies.push_back(enemyAt(s.me + glm::vec2(3.0f, 0.0f), false, false));
                     s.enemies.push_back(enemyAt(s.me + glm::vec2(0.0f, 8.0f), false));
                     s.enemies.push_back(enemyAt(s.me + glm::vec2(6.0f, 8.0f), false));
                 },
                 [](const BotIntent& i) { EXPECT_EQ(i.aim, glm::vec2(0.0f, 1.0f)); }},
        PlanCase{"OutOfRangeIsLeftAlone",
                 [](Senses& s) { s.enemies.push_back(enemyAt(s.me + glm::vec2(30.0f, 0.0f), false)); },
                 [](const BotIntent& i) { EXPECT_EQ(i.aim, glm::vec2(0.0f)); }},
        PlanCase{"APickupUnderFootIsTakenWithW",
                 [](Senses& s) {
                     s.uses.push_back({UseKind::Pickup, s.me + glm::vec2(0.2f, -0.7f)});
                 },
                 [](const BotIntent& i) {
                     EXPECT_TRUE(i.use);
                     EXPECT_EQ(i.run, 0.0f);
                 }},
        PlanCase{"AFarPickupIsRunTo",
                 [](Senses& s) {
                     s.uses.push_back({UseKind::Pickup, s.me + glm::vec2(-8.0f, -0.7f)});
                 },
                 [](const BotIntent& i) {
                     EXPECT_FALSE(i.use);
                     EXPECT_EQ(i.run, -1.0f);
                 }},
        PlanCase{"ABoxItCanPayForIsBoughtWithItsButton",
                 [](Senses& s) {
                     s.money = 80;
                     s.uses.push_back({UseKind::Box, s.me + glm::vec2(0.2f, -0.7f), 80});
                     s.buttons.push_back({nullptr, UseKind::Pickup, 0});
                     s.buttons.push_back({nullptr, UseKind::Box, 80});
                 },
                 [](const BotIntent& i) { EXPECT_EQ(i.press, 1); }},
        PlanCase{"ABoxTooDearIsPassedBy",
                 [](Senses& s) {
                     s.money = 79;
                     s.uses.push_back({UseKind::Box, s.me + glm::vec2(0.2f, -0.7f), 80});
                     s.buttons.push_back({nullptr, UseKind::Box, 80});
                 },
                 [](const BotIntent& i) {
                     EXPECT_EQ(i.press, -1);
                     EXPECT_EQ(i.run, 1.0f);
                 }},
        PlanCase{"TheSurvivalChallengeIsStartedWithItsButton",
                 [](Senses& s) {
                     s.uses.push_back({UseKind::Survival, s.me + glm::vec2(0.0f, 0.8f)});
                     s.buttons.push_back({nullptr, UseKind::Survival, 0});
                 },
                 [](const BotIntent& i) { EXPECT_EQ(i.press, 0); }},
        PlanCase{"TheBossWaitsTillTheLevelIsExplored",
                 [](Senses& s) {
                     s.uses.push_back({UseKind::BossChallenge, s.me + glm::vec2(-5.0f, 0.8f)});
                 },
                 [](const BotIntent& i) { EXPECT_EQ(i.run, 1.0f); }},
        PlanCase{"ADormantTurretIsWokenWithW",
                 [](Senses& s) {
                     s.uses.push_back({UseKind::Turret, s.me + glm::vec2(0.3f, -0.7f)});
                 },
                 [](const BotIntent& i) { EXPECT_TRUE(i.use); }},
        PlanCase{"NoWitchNoInput",
                 [](Senses& s) {
                     s.havePlayer = false;
                     s.wallAhead[1] = true;
                 },
                 [](const BotIntent& i) {
                     EXPECT_EQ(i.run, 0.0f);
                     EXPECT_FALSE(i.jump);
                 }}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(BotPlan, AGroupGetsABombThrownByLettingGoOfTheSkillStick) {
    Senses senses = standing();
    for (float dx : {5.0f, 5.5f, 6.0f})
        senses.enemies.push_back(enemyAt(senses.me + glm::vec2(dx, 0.0f), false));
    BotPlan plan(kFrame);
    std::mt19937 rng(7);
    const BotIntent first = plan.decide(senses, rng);
    ASSERT_NE(first.skill, glm::vec2(0.0f));
    EXPECT_GT(first.skill.x, 0.0f);
    EXPECT_GT(first.skill.y, 0.0f); // thrown up a little: bombs fall
    int held = 1;
    while (plan.decide(senses, rng).skill != glm::vec2(0.0f))
        ASSERT_LT(++held, 64) << "never let go";
    // One throw, then a wait before the next.
    for (int i = 0; i < 64; ++i)
        EXPECT_EQ(plan.decide(senses, rng).skill, glm::vec2(0.0f));
}

TEST(BotPlan, ALonelyEnemyIsShotNotBombed) {
    Senses senses = standing();
    senses.enemies.push_back(enemyAt(senses.me + glm::vec2(5.0f, 0.0f), false));
    BotPlan plan(kFrame);
    std::mt19937 rng(7);
    EXPECT_EQ(plan.decide(senses, rng).skill, glm::vec2(0.0f));
}

TEST(BotPlan, ABotThatDoesNotMoveTurnsRoundThenJumpsThenDigs) {
    Senses senses = standing();
    senses.wallAhead[1] = true;
    BotPlan plan(kFrame);
    std::mt19937 rng(7);
    auto play = [&](float seconds) {
        BotIntent last;
        for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i)
            last = plan.decide(senses, rng);
        return last;
    };
    EXPECT_EQ(play(9.5f).run, 1.0f);
    EXPECT_EQ(play(1.0f).run, -1.0f); // ten seconds in one place: the other way
    senses.wallAhead[0] = true;       // walled in both ways
    bool jumped = false, dug = false;
    for (int i = 0; i < static_cast<int>(25.0f / kFrame); ++i) {
        const BotIntent intent = plan.decide(senses, rng);
        jumped = jumped || intent.jump;
        dug = dug || intent.skill == glm::vec2(0.0f, -1.0f);
    }
    EXPECT_TRUE(jumped);
    EXPECT_TRUE(dug);
}

// Brick ahead and over her head: she stands back from it and shoots each cell in turn instead
// of jumping at it (a brick ceiling keeps her from jumping the step beyond), bombs it when that
// takes long, and gives up for another way once digging has lasted too long.
TEST(BotPlan, BrickInTheWayIsDugCellByCellThenGivenUp) {
    Senses senses = standing();
    senses.wallAhead[1] = true;
    const glm::vec2 ahead = senses.me + glm::vec2(2.1f, -0.2f), overhead = senses.me + glm::vec2(0.0f, 1.3f);
    senses.bricks[1] = {ahead, overhead};
    BotPlan plan(kFrame);
    std::mt19937 rng(7);
    bool atAhead = false, atOverhead = false, bombed = false;
    int jumps = 0;
    for (int i = 0; i < static_cast<int>(10.0f / kFrame); ++i) {
        const BotIntent intent = plan.decide(senses, rng);
        ASSERT_EQ(intent.run, 0.0f) << "frame " << i << ": at firing distance it stands";
        jumps += intent.jump ? 1 : 0;
        const glm::vec2 gun = senses.me + glm::vec2(0.0f, 0.1f);
        const auto towards = [&](glm::vec2 p) {
            const glm::vec2 d = glm::normalize(p - gun);
            return glm::length(intent.aim - d) < 1e-4f;
        };
        atAhead = atAhead || towards(ahead);
        atOverhead = atOverhead || towards(overhead);
        bombed = bombed || (intent.skill.x > 0.0f && intent.skill.y > 0.0f);
    }
    // Jumping at a wall is a jump every 0.35 s, some thirty in 10 s; a few on a whim are no matter.
    EXPECT_LT(jumps, 8) << "brick is dug, not jumped at";
    EXPECT_TRUE(atAhead);
    EXPECT_TRUE(atOverhead);
    EXPECT_TRUE(bombed);
    bool turned = false;
    for (int i = 0; i < static_cast<int>(20.0f / kFrame) && !turned; ++i)
        turned = plan.decide(senses, rng).run < 0.0f;
    EXPECT_TRUE(turned) << "dug for 30 s without getting through and never tried another way";
}

// Her shots start a gun's length out: from right against the brick they would start inside it
// and break nothing, so she steps back to fire, and in again from too far.
struct DigStanceCase {
    const char* name;
    float face; // from her middle to the brick's near face
    float run;
};

class BotPlanDigStance : public ::testing::TestWithParam<DigStanceCase> {};

TEST_P(BotPlanDigStance, KeepsAGunsLengthFromTheBrick) {
    Senses senses = standing();
    senses.wallAhead[1] = true;
    senses.bricks[1] = {senses.me + glm::vec2(GetParam().face + 0.5f, 0.0f)};
    BotPlan plan(kFrame);
    std::mt19937 rng(7);
    EXPECT_EQ(plan.decide(senses, rng).run, GetParam().run);
}

INSTANTIATE_TEST_SUITE_P(BotPlan, BotPlanDigStance,
                         ::testing::Values(DigStanceCase{"AgainstItStepsBack", 0.4f, -1.0f},
                                           DigStanceCase{"AtFiringDistanceStands", 1.6f, 0.0f},
                                           DigStanceCase{"TooFarStepsIn", 2.4f, 1.0f}),
                         [](const auto& test) { return std::string(test.param.name); });

// A box it heads for behind a wall: once stuck there it turns round and leaves that box alone
// for a while, even from afar, instead of running back into the same wall.
TEST(BotPlan, AGoalItGotStuckOnIsLeftAlone) {
    Senses senses = standing();
    senses.money = 100;
    senses.wallAhead[1] = true;
    senses.uses.push_back({UseKind::Box, senses.me + glm::vec2(12.0f, 0.0f), 30});
    BotPlan plan(kFrame);
    std::mt19937 rng(7);
    for (int i = 0; i < static_cast<int>(9.5f / kFrame); ++i)
        ASSERT_EQ(plan.decide(senses, rng).run, 1.0f) << "frame " << i;
    for (int i = 0; i < static_cast<int>(1.0f / kFrame); ++i)
        plan.decide(senses, rng);
    senses.wallAhead[1] = false;
    for (int i = 0; i < static_cast<int>(20.0f / kFrame); ++i)
        ASSERT_EQ(plan.decide(senses, rng).run, -1.0f)
            << "frame " << i << ": back to the box it could not reach";
}

TEST(BotPlan, InARunningChallengeItPacesToAndFro) {
    Senses senses = standing();
    senses.challengeRunning = true;
    senses.uses.push_back({UseKind::Pickup, senses.me + glm::vec2(-8.0f, 0.0f)}); // not now
    BotPlan plan(kFrame);
    std::mt19937 rng(7);
    bool left = false, right = false;
    for (int i = 0; i < static_cast<int>(4.0f / kFrame); ++i) {
        const BotIntent intent = plan.decide(senses, rng);
        left = left || intent.run < 0.0f;
        right = right || intent.run > 0.0f;
        EXPECT_FALSE(intent.use);
    }
    EXPECT_TRUE(left);
    EXPECT_TRUE(right);
}

} // namespace
} // namespace hex::test
