// The witch's foot and head sensors: what a stomp does to the enemy, the witch and the gun, and
// when the head stops a rise. Crates tagged "Enemy" stand in for enemies.
#include <gtest/gtest.h>

#include "platform/media/AudioSource.h"
#include "projectiles/PlayerBullet.h"
#include "tests/player/WitchRig.h"

namespace hex::test {
namespace {

// Takes the name without the slash, for objects at the root of the scene. The object has to carry
// an Enemy, since the result is dereferenced unchecked.
Enemy& crate(WitchRig& rig, const std::string& name) {
    return *rig.object("/" + name).GetComponent<Enemy>();
}

// The foot sensor spans y 4.2 .. 4.5 with the witch at y 5; a crate at 4.2 overlaps it from the start.
constexpr glm::vec2 kAirborne{0.0f, 5.0f};
constexpr glm::vec2 kUnderFoot{0.0f, 4.2f};

// The loss is damage * (1 + hitAttackLv / 100): 100 at level 50 takes 150, and 40 at level 25
// takes 50.
struct StompDamageCase {
    float damage;
    int hitAttackLv;
    float loss;
};

class StompDamage : public ::testing::TestWithParam<StompDamageCase> {};

TEST_P(StompDamage, RemovesTheScaledDamageBouncesWithoutSpendingAJumpAndLeavesAPuff) {
    const StompDamageCase& c = GetParam();
    WitchRig rig;
    rig.floor = nullptr;
    rig.start = kAirborne;
    rig.footFields = {{"damage", c.damage}};
    rig.sheetFields = {{"hit_attack_lv", c.hitAttackLv}};
    // With JumpTimerMax at 0 she still bounces at speed 25, so the bounce does not depend on a
    // jump being left. Fields like these are set before build(), which makes the scene from them.
    rig.ctrlFields = {{"JumpTimerMax", 0}};
    rig.extraObjects = {crateAt("Crate", kUnderFoot)};
    rig.build();
    rig.frames(1);

    EXPECT_FLOAT_EQ(crate(rig, "Crate").heal, 1000.0f - c.loss);
    EXPECT_EQ(rig.ctrl().speedY, 25.0f);
    EXPECT_FALSE(rig.ctrl().onfloorNow);
    EXPECT_EQ(rig.ctrl().JumpTimer, 0) << "the bounce spends nothing";
    ASSERT_EQ(rig.activeCopies("/PoolPuff"), 1);
    // In a new pool the copy idle longest is the first child, so that is where the puff has to be.
    const GameObject& puff = rig.object("/PoolPuff").transform().children().front()->gameObject();
    EXPECT_TRUE(puff.activeSelf()) << "the copy idle longest is handed out first";
    EXPECT_EQ(puff.transform().position(), rig.object("/Player/StompPoint").transform().position());
    EXPECT_EQ(rig.gun().bulletTimer, 10) << "a full magazine without volley levels is left alone";
    EXPECT_FALSE(rig.gun().reBulleting);
}

INSTANTIATE_TEST_SUITE_P(Levels, StompDamage,
                         ::testing::Values(StompDamageCase{100, 0, 100}, StompDamageCase{100, 50, 150},
                                           StompDamageCase{40, 25, 50}));

// One shot leaves per frame of held stick, so 7 frames leave 3 of 10 bullets. The stomp fires what
// is left once per level: 3 * 2 = 6 random bullets. It reloads when the magazine is empty or a
// volley was fired; three bullets left at level 0 do neither.
struct StompReloadCase {
    const char* name;
    int shotsFired;
    int qiangdoushuLv;
    int randomBullets;
    bool reloads;
};

class StompReload : public ::testing::TestWithParam<StompReloadCase> {};

TEST_P(StompReload, AStompInTheAirReloadsAtOnceFiringWhatIsLeftPerVolleyLevel) {
    const StompReloadCase& c = GetParam();
    WitchRig rig;
    rig.floor = nullptr;
    rig.start = kAirborne;
    // The largest case has 7 aimed and 6 random shots, 13 in all, which 20 copies cover.
    rig.bulletCopies = 20;
    // These values take 1 off speedY per step, a fall slow enough to empty the magazine before she
    // reaches the crate.
    rig.ctrlFields = {{"speedYXishu", 1}, {"G", 1}};
    rig.sheetFields = {{"qiangdoushu_lv", c.qiangdoushuLv}};
    rig.extraObjects = {crateAt("Crate", {0.0f, 2.0f})};
    rig.build();
    rig.input().setStick(Stick::Right, {1.0f, 0.0f});
    rig.frames(c.shotsFired);
    rig.input().setStick(Stick::Right, {0.0f, 0.0f});
    // Random bullets are counted as the growth over this number, so the aimed shots have to be
    // still active when she lands.
    const int aimed = rig.activeCopies("/PoolShot");
    ASSERT_EQ(crate(rig, "Crate").heal, 1000.0f) << "still falling toward the crate";

    // The loop stops in the very frame of the stomp, so the checks below see the magazine before
    // the refill. After 40 frames it gives up, and the next assertion reports that she never
    // landed.
    for (int i = 0; i < 40 && crate(rig, "Crate").heal == 1000.0f; ++i)
        rig.frames(1);
    ASSERT_LT(crate(rig, "Crate").heal, 1000.0f) << "she lands on the crate";
    EXPECT_FALSE(rig.ctrl().onfloor) << "a crate is no floor";
    EXPECT_EQ(rig.activeCopies("/PoolShot") - aimed, c.randomBullets);
    EXPECT_EQ(rig.gun().reBulleting, c.reloads);
    EXPECT_EQ(rig.gun().bulletTimer, 10 - c.shotsFired)
        << "the volley spends nothing; the refill comes at the end";
}

INSTANTIATE_TEST_SUITE_P(Cases, StompReload,
                         ::testing::Values(StompReloadCase{"EmptyMagazine", 10, 0, 0, true},
                                           StompReloadCase{"ThreeLeftTwoVolleys", 7, 2, 6, true},
                                           StompReloadCase{"ThreeLeftNoVolley", 7, 0, 0, false}),
                         [](const auto& test) { return std::string(test.param.name); });

// A magazine of size 0 is empty from the start, so either stomp alone would call for a reload.
// Both crates lie under the foot sensor in the first step; each loses its 100 points and gets its
// puff, but the gun's sound plays once.
TEST(Stomp, TwoEnemiesInOneStepAreTwoStompsButOneReload) {
    WitchRig rig;
    rig.floor = nullptr;
    rig.start = kAirborne;
    rig.gunFields = {{"bulletTimerMax", 0}};
    rig.extraObjects = {crateAt("A", {-0.2f, 4.2f}), crateAt("B", {0.2f, 4.2f})};
    rig.build();
    rig.frames(1);
    EXPECT_FLOAT_EQ(crate(rig, "A").heal, 900.0f);
    EXPECT_FLOAT_EQ(crate(rig, "B").heal, 900.0f);
    EXPECT_EQ(rig.activeCopies("/PoolPuff"), 2);
    EXPECT_TRUE(rig.gun().reBulleting);
    EXPECT_EQ(rig.object("/Player/GunPivot/GunPoint").GetComponent<AudioSource>()->plays(), 1);
}

struct NotStompedCase {
    const char* name;
    const char* tag;
    bool hasEnemy;
};

class NotStomped : public ::testing::TestWithParam<NotStompedCase> {};

// A stomp needs both the tag and the Enemy behaviour. Each case takes one of them away, and
// neither the bounce nor the puff may follow.
TEST_P(NotStomped, OnlyAnEnemyTaggedEnemyIsStomped) {
    const NotStompedCase& c = GetParam();
    WitchRig rig;
    rig.floor = nullptr;
    rig.start = kAirborne;
    json other = crateAt("Thing", kUnderFoot, 1000.0f, c.tag);
    // Index 2 has to be the Enemy in the component list that crateAt builds; reordering that list
    // would remove something else.
    if (!c.hasEnemy) other["components"].erase(2);
    rig.extraObjects = {other};
    rig.build();
    rig.frames(1);
    EXPECT_EQ(rig.ctrl().speedY, 0.0f);
    EXPECT_EQ(rig.activeCopies("/PoolPuff"), 0);
    // crate() dereferences the Enemy component, which the other case does not have.
    if (c.hasEnemy) {
        EXPECT_EQ(crate(rig, "Thing").heal, 1000.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, NotStomped,
                         ::testing::Values(NotStompedCase{"EnemyBehaviourWithAnotherTag", "Floor", true},
                                           NotStompedCase{"EnemyTagWithoutTheBehaviour", "Enemy", false}),
                         [](const auto& test) { return std::string(test.param.name); });

// Gravity takes 1 per step, so an undisturbed rise goes 10, 9, 8 and a fall -3, -4, -5. A stopped
// rise reads 0 after the first step, then -1, because at 0 she is no longer rising and the sensor
// leaves her alone.
struct HeadCase {
    const char* name;
    const char* ceilingTag;
    float speedY;
    float afterFirstStep, afterSecondStep;
};

class HeadSensor : public ::testing::TestWithParam<HeadCase> {};

TEST_P(HeadSensor, AFloorOverheadStopsARiseAndGravityTakesOver) {
    const HeadCase& c = GetParam();
    WitchRig rig;
    rig.floor = nullptr;
    rig.start = {0.0f, 2.25f}; // head sensor 2.87 .. 3.07, into the ceiling; the body just below it
    rig.ctrlFields = {{"speedY", c.speedY}, {"speedYXishu", 1}, {"G", 1}};
    // Centred at 3.5 and 1 high, the ceiling has its underside at 3.0, so the sensor reaches 0.07
    // into it from the start. The layer is the same in all cases and the tag alone varies, which
    // shows that the sensor goes by the tag.
    rig.extraObjects = {{{"name", "Ceiling"},
                         {"tag", c.ceilingTag},
                         {"layer", "Floor"},
                         {"position", {0, 3.5}},
                         {"components", {{{"type", "BoxCollider2D"}, {"size", {10, 1}}}}}}};
    rig.build();
    rig.frames(1);
    EXPECT_EQ(rig.ctrl().speedY, c.afterFirstStep);
    rig.frames(1);
    EXPECT_EQ(rig.ctrl().speedY, c.afterSecondStep);
}

INSTANTIATE_TEST_SUITE_P(Cases, HeadSensor,
                         ::testing::Values(HeadCase{"RisingIntoAFloorStops", "Floor", 10, 0, -1},
                                           HeadCase{"OtherTagsDoNotStop", "Enemy", 10, 9, 8},
                                           HeadCase{"FallingIsLeftAlone", "Floor", -3, -4, -5}),
                         [](const auto& test) { return std::string(test.param.name); });

} // namespace
} // namespace hex::test
