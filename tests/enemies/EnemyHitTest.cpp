// Contact damage: an EnemyHit trigger hurts the witch through PlayerHealth.Hit when a collider
// tagged "Player" starts touching it; staying inside does not hurt again, coming back does
// unless the witch's hit cooldown (1 s in the rig) is still running; other tags do nothing.
// The trigger waits far off and is put on the witch by teleport.
#include <vector>

#include <gtest/gtest.h>

#include "player/PlayerHealth.h"
#include "tests/player/WitchRig.h"
#include "tests/support/GameScene.h"
#include "tests/support/SceneErrorOf.h"

namespace hex::test {
namespace {

constexpr int kHitAtk = 30;
constexpr glm::vec3 kAway{20.0f, WitchRig::kStandY, 0.0f};
constexpr glm::vec3 kOnTheWitch{0.3f, WitchRig::kStandY, 0.0f};
constexpr int kPerSecond = 50; // rig frames of one 0.02 s physics step

json spikesAt(glm::vec3 at) {
    return {{"name", "Spikes"},
            {"position", {at.x, at.y}},
            {"components",
             {{{"type", "Rigidbody2D"}, {"bodyType", "kinematic"}},
              {{"type", "BoxCollider2D"}, {"size", {1, 1}}, {"isTrigger", true}},
              {{"type", "EnemyHit"}, {"hitAtk", kHitAtk}}}}};
}

// The witch's health drops over `count` frames (regeneration only ever adds).
std::vector<int> drops(WitchRig& rig, int count) {
    std::vector<int> out;
    PlayerHealth& health = *rig.player().GetComponent<PlayerHealth>();
    for (int i = 0; i < count; ++i) {
        const int before = health.health;
        rig.frames(1);
        if (health.health < before) out.push_back(before - health.health);
    }
    return out;
}

struct VisitCase {
    const char* name;
    int firstStay;  // frames on the witch
    int away;       // frames off her before coming back; 0: never comes back
    int secondStay; // frames on her the second time
    int hits;
};

class Visits : public ::testing::TestWithParam<VisitCase> {};

TEST_P(Visits, EachContactBeginHurtsOnceWithinTheWitchsCooldown) {
    const VisitCase& c = GetParam();
    WitchRig rig;
    rig.extraObjects = {spikesAt(kAway)};
    rig.build();
    rig.frames(2 * kPerSecond); // past the cooldown of the witch's start
    Transform& spikes = rig.object("/Spikes").transform();

    spikes.setPosition(kOnTheWitch);
    std::vector<int> hurt = drops(rig, c.firstStay);
    if (c.away > 0) {
        spikes.setPosition(kAway);
        drops(rig, c.away);
        spikes.setPosition(kOnTheWitch);
        const std::vector<int> again = drops(rig, c.secondStay);
        hurt.insert(hurt.end(), again.begin(), again.end());
    }
    ASSERT_EQ(static_cast<int>(hurt.size()), c.hits);
    for (int drop : hurt)
        EXPECT_TRUE(drop == kHitAtk || drop == kHitAtk - 1) << drop << " (a regenerated point may land too)";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Visits,
    ::testing::Values(VisitCase{"StayingInsideHurtsOnce", 3 * kPerSecond, 0, 0, 1},
                      VisitCase{"BackAfterTheCooldownHurtsAgain", 10, kPerSecond + 10, kPerSecond, 2},
                      VisitCase{"BackWithinTheCooldownIsIgnored", 5, 10, 2 * kPerSecond, 1}),
    [](const auto& test) { return std::string(test.param.name); });

struct TouchCase {
    const char* name;
    json toucher; // put onto the trigger far from the witch
    int hits;
};

class Touchers : public ::testing::TestWithParam<TouchCase> {};

json boxTagged(const char* tag) {
    return {{"name", "Toucher"},
            {"tag", tag},
            {"position", {kAway.x + 40.0f, kAway.y}},
            {"components", {{{"type", "Rigidbody2D"}}, {{"type", "BoxCollider2D"}, {"size", {0.6, 0.6}}}}}};
}

TEST_P(Touchers, OnlyAColliderTaggedPlayerHurtsTheWitch) {
    const TouchCase& c = GetParam();
    WitchRig rig;
    json toucher = c.toucher;
    // Two kinematic bodies never meet: the toucher's body is a dynamic one, held by no gravity.
    toucher["components"][0].merge_patch({{"bodyType", "dynamic"}, {"gravityScale", 0}});
    rig.extraObjects = {spikesAt(kAway), toucher};
    rig.build();
    rig.frames(2 * kPerSecond);
    rig.object("/Toucher").transform().setPosition(kAway);
    EXPECT_EQ(static_cast<int>(drops(rig, kPerSecond).size()), c.hits);
}

INSTANTIATE_TEST_SUITE_P(Cases, Touchers,
                         ::testing::Values(TouchCase{"AnotherPlayerTaggedCollider", boxTagged("Player"), 1},
                                           TouchCase{"AnEnemy",
                                                     crateAt("Toucher", {kAway.x + 40.0f, kAway.y}), 0},
                                           TouchCase{"AnUntaggedCollider", boxTagged("Untagged"), 0}),
                         [](const auto& test) { return std::string(test.param.name); });

struct MissingCase {
    const char* name;
    json player; // the object named "Player", or null for none
    const char* says;
};

class MissingHealth : public ::testing::TestWithParam<MissingCase> {};

TEST_P(MissingHealth, IsASceneErrorNamingTheFieldBeforeTheFirstFrame) {
    const MissingCase& c = GetParam();
    json objects = {{{"name", "Spikes"}, {"components", {{{"type", "EnemyHit"}, {"hitAtk", 1}}}}}};
    if (!c.player.is_null()) objects.push_back(c.player);
    GameScene game;
    const std::string what = sceneErrorOf([&] {
        game.start({{"objects", objects}});
        game.frames(1, 1.0f / 64.0f);
    });
    EXPECT_NE(what.find(GameScene::kFile), std::string::npos) << what;
    EXPECT_NE(what.find("/Spikes: EnemyHit.playerHeal"), std::string::npos) << what;
    EXPECT_NE(what.find(c.says), std::string::npos) << what;
}

INSTANTIATE_TEST_SUITE_P(Cases, MissingHealth,
                         ::testing::Values(MissingCase{"NoPlayerObject", nullptr, "no such object"},
                                           MissingCase{
                                               "PlayerWithoutHealth", {{"name", "Player"}}, "(it has none)"}),
                         [](const auto& test) { return std::string(test.param.name); });

} // namespace
} // namespace hex::test
