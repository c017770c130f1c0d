// The shooting enemies' bullet: it flies its fixed world direction whatever its turn, hurts the
// witch once per contact that begins (her hit cooldown decides), is not used up by it, and goes
// back to the pool that made it 5 s after each spawn, so pools of different shooters each keep
// their own bullets. Runs in the witch's rig, one physics step per frame.
#include <stdexcept>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "player/PlayerHealth.h"
#include "projectiles/Enemy08Bullet.h"
#include "tests/projectiles/ProjectileRig.h"

namespace hex::test {
namespace {

using ::testing::HasSubstr;

constexpr glm::vec2 kFarAway{0.0f, 40.0f}; // nowhere near the witch at (0, 0.7)

json orbTemplate(glm::vec3 fangxiang, float speed) {
    return {{"name", "Orb"},
            {"layer", "EnemyAttack"},
            {"components",
             {{{"type", "Rigidbody2D"}, {"bodyType", "dynamic"}, {"gravityScale", 0}},
              {{"type", "CircleCollider2D"}, {"radius", 0.2}, {"isTrigger", true}},
              {{"type", "Enemy08Bullet"},
               {"hitAtk", 10},
               {"fangxiang", {fangxiang.x, fangxiang.y, fangxiang.z}},
               {"speed", speed}}}}};
}

// A rig whose three shooter pools hold bullets of the given flight; the witch has 100 points and
// a hit cooldown of 1 s, which counts from the start of the run: the rig lets it pass.
struct BulletRig {
    explicit BulletRig(glm::vec3 fangxiang = {-1.0f, 0.0f, 0.0f}, float speed = 0.0f) {
        addProjectileLayers(rig);
        rig.floor = nullptr;
        rig.dir.write("orb.json", orbTemplate(fangxiang, speed).dump());
        rig.extraObjects = {poolObject("Enemy03BulletPool", "orb.json", 1),
                            poolObject("Enemy04BulletPool", "orb.json", 1),
                            poolObject("Enemy08bulletPool", "orb.json", 1)};
        rig.build();
        rig.frames(60);
    }
    PlayerHealth& health() { return *rig.player().GetComponent<PlayerHealth>(); }
    WitchRig rig;
};

struct FlightCase {
    const char* name;
    glm::vec3 fangxiang;
    float speed;
    glm::vec3 turn; // the shooter's rotation, Euler degrees
    glm::vec2 perSecond;
};

class Flight : public ::testing::TestWithParam<FlightCase> {};

TEST_P(Flight, GoesItsWorldDirectionTimesItsSpeedWhateverItsTurn) {
    const FlightCase& c = GetParam();
    BulletRig r(c.fangxiang, c.speed);
    GameObject& orb = *r.rig.object("/Enemy08bulletPool")
                           .GetComponent<ObjPoolNew>()
                           ->SpawnObject(glm::vec3(kFarAway, 0.0f), eulerDegrees(c.turn));
    r.rig.frames(50);
    const glm::vec3 p = orb.transform().position();
    EXPECT_NEAR(p.x, kFarAway.x + c.perSecond.x, 1e-3f);
    EXPECT_NEAR(p.y, kFarAway.y + c.perSecond.y, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Flight,
    ::testing::Values(FlightCase{"LeftAtSix", {-1, 0, 0}, 6, {0, 0, 0}, {-6, 0}},
                      FlightCase{
                          "LeftAtSixFromAShooterTurnedToTheRight", {-1, 0, 0}, 6, {0, 180, 0}, {-6, 0}},
                      FlightCase{"LeftAtSixFromAShooterTurnedUp", {-1, 0, 0}, 6, {0, 0, 90}, {-6, 0}},
                      FlightCase{"ADirectionOfLengthTwoDoublesTheSpeed", {-2, 0, 0}, 6, {0, 0, 0}, {-12, 0}},
                      FlightCase{"ADropFallsStraightDown", {0, -1, 0}, 7, {0, 0, 45}, {0, -7}}),
    [](const auto& test) { return std::string(test.param.name); });

struct HurtCase {
    const char* name;
    int awayFrames; // how long the bullet leaves the witch after the first hurt; 0: it stays
    int hurts;      // hits the witch accepts over 1.2 s from the spawn
};

class Hurt : public ::testing::TestWithParam<HurtCase> {};

// Her health regenerates meanwhile, so the hits she accepts are counted by the time of the last
// accepted one, which every accepted hit sets.
TEST_P(Hurt, EachContactThatBeginsHurtsSubjectToTheWitchsCooldown) {
    const HurtCase& c = GetParam();
    BulletRig r;
    const int before = r.health().health;
    GameObject& orb = spawnFrom(r.rig, "/Enemy08bulletPool", {0.0f, 0.7f});
    int hurts = 0;
    float lastHit = r.health().t;
    for (int frame = 0; frame < 60; ++frame) {
        if (frame == 1 && c.awayFrames > 0) orb.transform().setPosition(glm::vec3(kFarAway, 0.0f));
        if (frame == 1 + c.awayFrames) orb.transform().setPosition({0.0f, 0.7f, 0.0f});
        r.rig.frames(1);
        if (frame == 0) {
            EXPECT_EQ(r.health().health, before - 10) << "the first contact hurts by hitAtk";
        }
        if (r.health().t != lastHit) ++hurts;
        lastHit = r.health().t;
    }
    EXPECT_EQ(hurts, c.hurts);
    EXPECT_TRUE(orb.activeSelf()) << "hurting does not use the bullet up";
}

INSTANTIATE_TEST_SUITE_P(Cases, Hurt,
                         ::testing::Values(HurtCase{"StayingInContactHurtsOnce", 0, 1},
                                           HurtCase{"BackWithinTheCooldownHurtsNot", 20, 1},
                                           HurtCase{"BackAfterTheCooldownHurtsAgain", 52, 2}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(Lifetime, BackInItsPoolFiveSecondsAfterEachSpawn) {
    BulletRig r;
    for (int life = 0; life < 2; ++life) {
        GameObject& orb = spawnFrom(r.rig, "/Enemy08bulletPool", kFarAway);
        r.rig.frames(249);
        EXPECT_TRUE(orb.activeSelf()) << "life " << life;
        r.rig.frames(1);
        EXPECT_FALSE(orb.activeSelf()) << "life " << life;
        EXPECT_TRUE(queuedIn(r.rig, "/Enemy08bulletPool", orb));
    }
}

class OwnPool : public ::testing::TestWithParam<const char*> {};

// Every shooter's bullets once went back to "Enemy08bulletPool": the other shooters' pools then
// made a new bullet for every shot while that one filled up with bullets nobody took.
TEST_P(OwnPool, ABulletGoesBackToThePoolThatMadeIt) {
    const std::string pool = std::string("/") + GetParam();
    BulletRig r;
    GameObject* first = nullptr;
    for (int shot = 0; shot < 3; ++shot) {
        GameObject& orb = spawnFrom(r.rig, pool, kFarAway);
        if (!first) first = &orb;
        EXPECT_EQ(&orb, first) << "the one copy comes back for every shot";
        r.rig.frames(250);
        EXPECT_TRUE(queuedIn(r.rig, pool, orb));
        EXPECT_EQ(orb.GetComponent<Enemy08Bullet>()->pool.get(), &r.rig.object(pool));
    }
    for (const char* other : {"/Enemy03BulletPool", "/Enemy04BulletPool", "/Enemy08bulletPool"}) {
        EXPECT_EQ(r.rig.copies(other), 1) << other;
        EXPECT_EQ(r.rig.object(other).GetComponent<ObjPoolNew>()->thePool.size(), 1u) << other;
    }
}

INSTANTIATE_TEST_SUITE_P(Pools, OwnPool,
                         ::testing::Values("Enemy03BulletPool", "Enemy04BulletPool", "Enemy08bulletPool"));

TEST(OwnPool, ABulletNoPoolMadeIsASceneError) {
    WitchRig rig;
    addProjectileLayers(rig);
    json loose = orbTemplate({-1.0f, 0.0f, 0.0f}, 6.0f);
    loose["name"] = "LooseOrb";
    loose["position"] = {kFarAway.x, kFarAway.y};
    rig.extraObjects = {loose};
    rig.build();
    try {
        rig.frames(1);
        ADD_FAILURE() << "ran";
    } catch (const std::logic_error& e) {
        EXPECT_THAT(e.what(), HasSubstr("/LooseOrb: Enemy08Bullet.pool"));
    }
}

} // namespace
} // namespace hex::test
