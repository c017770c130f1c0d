// Magic balls: the three kinds' damage and whether a hit uses them up, the 5 s lifetime back to
// the kind's own pool, boss parts (hurt through the boss's BossHealth when they carry no Enemy),
// and the scene errors of a ball kind outside 0 to 2 or a ball in another kind's pool. Runs in
// the witch's rig, one physics step per frame.
#include <stdexcept>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "bosses/BossHealth.h"
#include "enemies/Enemy.h"
#include "platform/serial/SceneError.h"
#include "projectiles/MagicBall.h"
#include "tests/projectiles/ProjectileRig.h"

namespace hex::test {
namespace {

using ::testing::HasSubstr;

constexpr const char* kPools[] = {"MagicPool01", "MagicPool02", "MagicPool03"};
constexpr glm::vec2 kLaunch{10.0f, 5.0f}; // balls start here flying up, clear of the witch

json ballTemplate(int kind) {
    return {{"name", "Ball" + std::to_string(kind)},
            {"layer", "PlayerBullet"},
            {"components",
             {{{"type", "Rigidbody2D"}, {"bodyType", "dynamic"}, {"gravityScale", 0}},
              {{"type", "CircleCollider2D"}, {"radius", 0.3}, {"isTrigger", true}},
              {{"type", "MagicBall"}, {"kind", kind}, {"moveSpeed", 10}}}}};
}

// Each pool holds its own kind unless `templates` says otherwise (file names by pool).
struct BallRig {
    json extra = json::array();
    std::array<std::string, 3> templates{"ball0.json", "ball1.json", "ball2.json"};
    WitchRig rig;

    WitchRig& build() {
        addProjectileLayers(rig);
        for (int kind = 0; kind < kMagicKinds; ++kind)
            rig.dir.write("ball" + std::to_string(kind) + ".json", ballTemplate(kind).dump());
        rig.extraObjects = json::array();
        for (int kind = 0; kind < kMagicKinds; ++kind)
            rig.extraObjects.push_back(
                poolObject(kPools[kind], templates[static_cast<std::size_t>(kind)], 1));
        for (const json& e : extra)
            rig.extraObjects.push_back(e);
        rig.build();
        rig.frames(1);
        return rig;
    }
    GameObject& launch(int kind) { return spawnFrom(rig, std::string("/") + kPools[kind], kLaunch); }
    float heal(const std::string& path) { return rig.object(path).GetComponent<Enemy>()->heal; }
};

struct KindCase {
    const char* name;
    int kind;
    float damage;
    bool usedUp;
};

class Kinds : public ::testing::TestWithParam<KindCase> {};

TEST_P(Kinds, ABallCrossingThreeEnemiesHurtsEachOrIsUsedUpByTheFirst) {
    const KindCase& c = GetParam();
    BallRig b;
    b.extra = {crateAt("E0", kLaunch + glm::vec2(0, 2)), crateAt("E1", kLaunch + glm::vec2(0, 4)),
               crateAt("E2", kLaunch + glm::vec2(0, 6))};
    b.build();
    GameObject& ball = b.launch(c.kind);
    int hurtFrame = -1, backFrame = -1;
    for (int frame = 0; frame < 50 && (hurtFrame < 0 || backFrame < 0); ++frame) {
        b.rig.frames(1);
        if (hurtFrame < 0 && b.heal("/E0") < 1000.0f) hurtFrame = frame;
        if (backFrame < 0 && !ball.activeSelf()) backFrame = frame;
    }
    EXPECT_FLOAT_EQ(b.heal("/E0"), 1000.0f - c.damage);
    EXPECT_FLOAT_EQ(b.heal("/E1"), c.usedUp ? 1000.0f : 1000.0f - c.damage);
    EXPECT_FLOAT_EQ(b.heal("/E2"), c.usedUp ? 1000.0f : 1000.0f - c.damage);
    if (c.usedUp) {
        EXPECT_EQ(backFrame, hurtFrame) << "back in its pool in the frame of its hit";
        EXPECT_TRUE(queuedIn(b.rig, std::string("/") + kPools[c.kind], ball));
    } else {
        EXPECT_TRUE(ball.activeSelf()) << "still flying past the third";
        EXPECT_GT(ball.transform().position().y, kLaunch.y + 6.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Kinds,
                         ::testing::Values(KindCase{"FireFliesOnAtThreeHundred", 0, 300.0f, false},
                                           KindCase{"IceShattersOnTheFirstAtFiveHundred", 1, 500.0f, true},
                                           KindCase{"SparkFliesOnAtOneHundred", 2, 100.0f, false}),
                         [](const auto& test) { return std::string(test.param.name); });

class Lifetime : public ::testing::TestWithParam<int> {};

TEST_P(Lifetime, ABallThatTouchesNothingIsBackInItsOwnPoolFiveSecondsAfterItsSpawn) {
    const int kind = GetParam();
    BallRig b;
    b.build();
    for (int life = 0; life < 2; ++life) {
        GameObject& ball = b.launch(kind);
        b.rig.frames(249);
        EXPECT_TRUE(ball.activeSelf()) << "life " << life;
        b.rig.frames(1);
        EXPECT_FALSE(ball.activeSelf()) << "life " << life;
        EXPECT_TRUE(queuedIn(b.rig, std::string("/") + kPools[kind], ball));
        EXPECT_EQ(b.rig.copies(std::string("/") + kPools[kind]), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, Lifetime, ::testing::Values(0, 1, 2));

struct PartCase {
    const char* name;
    const char* tag;   // of the part the ball meets
    const char* owner; // what the part's parent carries: "Enemy", "BossHealth" or nothing
    float lost;        // of that owner's health
};

class Parts : public ::testing::TestWithParam<PartCase> {};

// An ice ball, so a hit shows as the ball being used up too.
TEST_P(Parts, APartIsHurtThroughItsOwnersHealthOrPassedBy) {
    const PartCase& c = GetParam();
    BallRig b;
    json owner = {{"name", "Owner"}, {"position", {kLaunch.x, kLaunch.y + 2}}, {"components", json::array()}};
    if (std::string(c.owner) == "Enemy")
        owner["components"].push_back(
            {{"type", "Enemy"}, {"baseHealth", 1000}, {"kind", 3}}); // a still shooter
    if (std::string(c.owner) == "BossHealth")
        owner["components"].push_back({{"type", "BossHealth"}, {"heal", 1000}});
    owner["children"] = {{{"name", "Part"},
                          {"tag", c.tag},
                          {"layer", "Enemy"},
                          {"components",
                           {{{"type", "Rigidbody2D"}, {"bodyType", "kinematic"}},
                            {{"type", "BoxCollider2D"}, {"size", {0.8, 0.8}}}}}}};
    b.extra = {owner};
    b.build();
    GameObject& ball = b.launch(1);
    b.rig.frames(25);
    GameObject& o = b.rig.object("/Owner");
    float health = 1000.0f;
    if (const Enemy* e = o.GetComponent<Enemy>()) health = e->heal;
    if (const BossHealth* h = o.GetComponent<BossHealth>()) health = h->heal;
    EXPECT_FLOAT_EQ(1000.0f - health, c.lost);
    EXPECT_EQ(ball.activeSelf(), c.lost == 0.0f) << "used up only by a hit";
}

INSTANTIATE_TEST_SUITE_P(Cases, Parts,
                         ::testing::Values(PartCase{"ABossPartOfAnEnemy", "Boss", "Enemy", 500.0f},
                                           PartCase{"ABossPartOfABossHealth", "Boss", "BossHealth", 500.0f},
                                           PartCase{"ABossPartOfNothing", "Boss", "", 0.0f},
                                           PartCase{"AnEnemyPartOfABossHealthIsNoBoss", "Enemy", "BossHealth",
                                                    0.0f},
                                           PartCase{"AnUntaggedPartOfAnEnemy", "Untagged", "Enemy", 0.0f}),
                         [](const auto& test) { return std::string(test.param.name); });

class BadKind : public ::testing::TestWithParam<int> {};

TEST_P(BadKind, ABallKindOutsideZeroToTwoStopsTheLoad) {
    BallRig b;
    b.rig.dir.write("odd.json", ballTemplate(GetParam()).dump());
    b.templates[0] = "odd.json";
    try {
        b.build();
        ADD_FAILURE() << "loaded";
    } catch (const SceneError& e) {
        EXPECT_THAT(e.what(), HasSubstr("odd.json"));
        EXPECT_THAT(e.what(), HasSubstr("MagicBall.kind: expected a ball kind of 0, 1 or 2"));
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, BadKind, ::testing::Values(-1, 3));

// A ball handed back to its kind's pool while another pool made it would leave the maker short
// and copying without end.
TEST(Misplaced, ABallInAnotherKindsPoolIsASceneError) {
    BallRig b;
    b.templates[1] = "ball0.json";
    b.build();
    b.launch(1);
    try {
        b.rig.frames(1);
        ADD_FAILURE() << "ran";
    } catch (const std::logic_error& e) {
        EXPECT_THAT(e.what(), HasSubstr("MagicBall.kind: a ball of kind 0 belongs in \"MagicPool01\", not in "
                                        "\"MagicPool02\""));
    }
}

} // namespace
} // namespace hex::test
