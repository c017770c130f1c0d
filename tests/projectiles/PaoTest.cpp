// Turrets and their shells: waking a dormant turret with W inside its area, the search over two
// layers (the nearer wins, the first found keeps a tie), forgetting a target that left or was
// killed, the barrel's facing, the shot cooldown, and the shell's hit (critical roll, one hit,
// hit effect) and its 25-step lifetime. Runs in the witch's rig, one physics step per frame
// unless a case says; the witch stands at (0, 0.7) on a floor whose top is y = 0.
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "enemies/Enemy.h"
#include "platform/media/AudioSource.h"
#include "platform/serial/SceneError.h"
#include "projectiles/Pao.h"
#include "projectiles/PaoBullet.h"
#include "tests/projectiles/ProjectileRig.h"

namespace hex::test {
namespace {

using ::testing::HasSubstr;

constexpr glm::vec2 kTurretAt{0.0f, 10.0f}; // out of the witch's way
constexpr glm::vec2 kBarrelAt{0.0f, 10.5f};

struct TurretRig {
    json paoFields = json::object(); // merged over the turret's own
    json enemies = json::array();
    float shellSpeed = 0.0f;
    WitchRig rig;

    WitchRig& build() {
        addProjectileLayers(rig);
        rig.dir.write("shell.json",
                      json{{"name", "Shell"},
                           {"layer", "PlayerBullet"},
                           {"components",
                            {{{"type", "Rigidbody2D"}, {"bodyType", "dynamic"}, {"gravityScale", 0}},
                             {{"type", "CircleCollider2D"}, {"radius", 0.15}, {"isTrigger", true}},
                             {{"type", "PaoBullet"}, {"moveSpeed", shellSpeed}}}}}
                          .dump());
        rig.dir.write("spark.json", R"({"name": "Spark"})");
        json pao = {{"type", "Pao"},
                    {"pic", "Barrel"},
                    {"gunPoint", "Barrel/Muzzle"},
                    {"Radius", 20},
                    {"enemyLayer1", kEnemyLayer},
                    {"enemyLayer2", kFlyerLayer},
                    {"cd", 1},
                    {"kind", 0},
                    {"canvas", "Prompt"}};
        pao.merge_patch(paoFields);
        json turret = json::parse(R"({"name": "Turret", "layer": "Zone", "components": [
            {"type": "BoxCollider2D", "size": [4, 3], "isTrigger": true},
            {"type": "AudioSource", "clip": "turret_wake"}],
          "children": [
            {"name": "Barrel", "position": [0, 0.5], "rotation": 30, "children": [
              {"name": "Muzzle", "position": [0, 0.8], "rotation": 90,
               "components": [{"type": "AudioSource", "clip": "turret_shot"}]}]},
            {"name": "Prompt", "active": false}]})");
        turret["position"] = {kTurretAt.x, kTurretAt.y};
        turret["components"].insert(turret["components"].begin() + 1, pao);
        rig.extraObjects = {poolObject("PaoBulletPool", "shell.json", 2),
                            poolObject("PoolBulletVFX", "spark.json", 2), turret};
        for (const json& e : enemies)
            rig.extraObjects.push_back(e);
        rig.build();
        return rig;
    }

    Pao& pao() { return *rig.object("/Turret").GetComponent<Pao>(); }
    GameObject& barrel() { return rig.object("/Turret/Barrel"); }
    // Shots fired so far: each one plays the muzzle's sound.
    int shots() { return rig.object("/Turret/Barrel/Muzzle").GetComponent<AudioSource>()->plays(); }
    std::string target() {
        GameObject* t = pao().target();
        return t ? t->name() : "none";
    }
};

json enemyAt(const std::string& name, glm::vec2 at, int layer = kEnemyLayer) {
    json e = crateAt(name, at);
    e["layer"] = layer == kEnemyLayer ? "Enemy" : layer == kFlyerLayer ? "Flyer" : "Default";
    return e;
}

// --- waking ----------------------------------------------------------------------------------

struct WakeCase {
    const char* name;
    bool enters;      // the area is brought over the witch
    bool leavesFirst; // and taken away again before W
    bool pressesW;
    bool awake;
};

class Waking : public ::testing::TestWithParam<WakeCase> {};

TEST_P(Waking, WIsHeededOnlyWhileTheWitchStandsInTheArea) {
    const WakeCase& c = GetParam();
    TurretRig t;
    t.paoFields = {{"kind", 1}};
    t.build();
    t.rig.frames(2);
    EXPECT_FALSE(t.pao().alive);
    EXPECT_TRUE(t.rig.object("/Turret/Prompt").activeSelf()) << "a dormant turret shows its prompt";

    GameObject& turret = t.rig.object("/Turret");
    if (c.enters) {
        turret.transform().setPosition({0.0f, 0.7f, 0.0f});
        t.rig.frames(2);
        EXPECT_TRUE(t.pao().playerinTrigger);
    }
    if (c.leavesFirst) {
        turret.transform().setPosition(glm::vec3(kTurretAt, 0.0f));
        t.rig.frames(2);
        EXPECT_FALSE(t.pao().playerinTrigger);
    }
    if (c.pressesW) t.rig.input().pressKey(Key::W);
    t.rig.frames(1);
    t.rig.input().releaseKey(Key::W);
    t.rig.frames(2);

    EXPECT_EQ(t.pao().alive, c.awake);
    EXPECT_EQ(t.rig.object("/Turret/Prompt").activeSelf(), !c.awake);
    EXPECT_EQ(turret.GetComponent<AudioSource>()->plays(), c.awake ? 1 : 0) << "the wake sound";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Waking,
    ::testing::Values(WakeCase{"WInsideWakes", true, false, true, true},
                      WakeCase{"EnteringAndLeavingWithoutWLeavesItDormant", true, true, false, false},
                      WakeCase{"WAfterLeavingDoesNothing", true, true, true, false},
                      WakeCase{"WFarFromItDoesNothing", false, false, true, false},
                      WakeCase{"StandingInsideWithoutWLeavesItDormant", true, false, false, false}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(Waking, AWokenTurretSearchesInThatFrameAndFiresInTheNext) {
    TurretRig t;
    t.paoFields = {{"kind", 1}};
    // Close to the area's new place over the witch, so it stays in range.
    t.enemies = {enemyAt("Near", {5.0f, 3.0f})};
    t.build();
    t.rig.frames(100); // 2 s: long past the 1 s cooldown counted from the set-up
    EXPECT_EQ(t.target(), "none") << "a dormant turret does not search";
    t.rig.object("/Turret").transform().setPosition({0.0f, 0.7f, 0.0f});
    t.rig.frames(2);
    t.rig.input().pressKey(Key::W);
    t.rig.frames(1);
    EXPECT_TRUE(t.pao().alive);
    EXPECT_EQ(t.target(), "Near") << "searched in the frame it woke";
    EXPECT_EQ(t.shots(), 0) << "nothing to aim at before that search";
    t.rig.frames(1);
    EXPECT_EQ(t.shots(), 1);
}

// --- search ----------------------------------------------------------------------------------

struct SearchCase {
    const char* name;
    std::vector<std::pair<glm::vec2, int>> enemies; // offsets from the turret, layers; named E0, E1, ...
    std::string target;
};

class Search : public ::testing::TestWithParam<SearchCase> {};

TEST_P(Search, TheNearestOnEitherLayerWinsAndTheFirstFoundKeepsATie) {
    TurretRig t;
    for (std::size_t i = 0; i < GetParam().enemies.size(); ++i) {
        const auto& [offset, layer] = GetParam().enemies[i];
        t.enemies.push_back(enemyAt("E" + std::to_string(i), kTurretAt + offset, layer));
    }
    t.build();
    t.rig.frames(1);
    EXPECT_EQ(t.target(), GetParam().target);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Search,
    ::testing::Values(
        SearchCase{"NearerOnTheSecondLayerWins", {{{6, 0}, kEnemyLayer}, {{0, 4}, kFlyerLayer}}, "E1"},
        SearchCase{"NearerOnTheFirstLayerWins", {{{-3, 0}, kEnemyLayer}, {{0, 4}, kFlyerLayer}}, "E0"},
        SearchCase{
            "ATieAcrossTheLayersGoesToTheFirstLayer", {{{0, 5}, kFlyerLayer}, {{-5, 0}, kEnemyLayer}}, "E1"},
        SearchCase{
            "ATieOnOneLayerGoesToTheFirstFound", {{{4, 0}, kEnemyLayer}, {{-4, 0}, kEnemyLayer}}, "E0"},
        SearchCase{"BeyondTheRadiusIsNotSeen", {{{25, 0}, kEnemyLayer}}, "none"},
        SearchCase{"OtherLayersAreNotSearched", {{{3, 0}, 0}}, "none"}),
    [](const auto& test) { return std::string(test.param.name); });

struct ForgetCase {
    const char* name;
    bool killed; // deactivated (back in its pool); otherwise carried out of the radius
};

class Forget : public ::testing::TestWithParam<ForgetCase> {};

// A turret that kept a lost target would turn toward a pooled enemy anywhere in the level and
// keep firing at it until another enemy came along. (The aim uses the target of the last search
// where it is now, so a target carried off is turned to once more in the frame it left.)
TEST_P(Forget, ATargetThatLeftOrDiedIsForgottenAtOnceAndNeitherAimedAtNorFiredAt) {
    TurretRig t;
    t.paoFields = {{"cd", 0}}; // a shot every frame it has a target
    t.enemies = {enemyAt("Target", kTurretAt + glm::vec2(5.0f, 5.0f))};
    t.build();
    t.rig.frames(10);
    ASSERT_EQ(t.target(), "Target");
    ASSERT_EQ(t.shots(), 9);
    GameObject& target = t.rig.object("/Target");
    if (GetParam().killed)
        target.SetActive(false);
    else
        target.transform().setPosition({-60.0f, 10.0f, 0.0f});
    t.rig.frames(1);
    EXPECT_EQ(t.target(), "none");
    if (GetParam().killed) {
        EXPECT_EQ(t.shots(), 9) << "not even in the frame after its death";
    }
    const glm::quat aim = t.barrel().transform().rotation();
    const int shots = t.shots();
    t.rig.frames(20);
    EXPECT_EQ(t.shots(), shots);
    EXPECT_EQ(t.barrel().transform().rotation(), aim) << "the barrel rests";
}

INSTANTIATE_TEST_SUITE_P(Cases, Forget,
                         ::testing::Values(ForgetCase{"Killed", true}, ForgetCase{"LeftTheRadius", false}),
                         [](const auto& test) { return std::string(test.param.name); });

// --- facing ----------------------------------------------------------------------------------

struct FacingCase {
    const char* name;
    glm::vec2 target; // world position
    float degrees;    // the barrel's turn about z afterwards (it starts at 30)
};

class TurretFacing : public ::testing::TestWithParam<FacingCase> {};

TEST_P(TurretFacing, TheBarrelsUpAxisTurnsToTheTarget) {
    const FacingCase& c = GetParam();
    TurretRig t;
    t.enemies = {enemyAt("Target", c.target)};
    t.build();
    t.rig.frames(2);
    const glm::vec3 up = t.barrel().transform().up();
    ASSERT_TRUE(std::isfinite(up.x) && std::isfinite(up.y));
    const float r = glm::radians(c.degrees);
    EXPECT_NEAR(up.x, -std::sin(r), 1e-5f);
    EXPECT_NEAR(up.y, std::cos(r), 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TurretFacing,
    ::testing::Values(FacingCase{"StraightAboveIsZero", kBarrelAt + glm::vec2(0, 4), 0.0f},
                      FacingCase{"StraightBelowIsAHalfTurn", kBarrelAt + glm::vec2(0, -4), 180.0f},
                      FacingCase{"ToTheRightIsNegative", kBarrelAt + glm::vec2(4, 0), -90.0f},
                      FacingCase{"ToTheLeftIsPositive", kBarrelAt + glm::vec2(-4, 0), 90.0f},
                      FacingCase{"UpAndRightIsMinusFortyFive", kBarrelAt + glm::vec2(3, 3), -45.0f},
                      FacingCase{"OnTheBarrelItselfIsZero", kBarrelAt, 0.0f},
                      FacingCase{"AtTheWorldOriginLeavesTheBarrelAsItWas", {0.0f, 0.0f}, 30.0f}),
    [](const auto& test) { return std::string(test.param.name); });

// --- firing ----------------------------------------------------------------------------------

TEST(Cooldown, TheFirstShellComesOneCooldownAfterTheSetUpAndEachNextOneAfterThePrevious) {
    TurretRig t;
    t.enemies = {enemyAt("Target", kTurretAt + glm::vec2(4.0f, 0.0f))};
    t.build();
    constexpr float kFrame = 1.0f / 64.0f; // exact game times, so "at least cd" falls on a frame
    t.rig.scene->frame(kFrame);
    const float setUp = t.pao().t;
    std::vector<float> shotTimes;
    for (int frame = 0; frame < 64 * 3 + 8; ++frame) {
        const int before = t.shots();
        t.rig.scene->frame(kFrame);
        if (t.shots() != before) shotTimes.push_back(t.rig.scene->time() - setUp);
    }
    EXPECT_THAT(shotTimes, ::testing::ElementsAre(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(Pao::instance, &t.pao());
}

struct CriticalCase {
    const char* name;
    int criticalLv;
    int damageAddLv;
    float dealt; // of a normal hit of 0.2 × attack 100 = 20
};

class ShellHit : public ::testing::TestWithParam<CriticalCase> {};

// The shell is put inside the enemy, so it hits in the physics step right after its spawn:
// before its first frame, which is when it would otherwise take its damage from the sheet.
TEST_P(ShellHit, DealsTheTurretDamageOfTheSheetAfterTheCriticalRoll) {
    const CriticalCase& c = GetParam();
    TurretRig t;
    t.paoFields = {{"kind", 1}}; // dormant: only the test's shell flies
    t.enemies = {enemyAt("Target", {8.0f, 4.0f})};
    t.rig.sheetFields = {{"attack_paobullet_cer", 0.2},
                         {"bullet_critical_lv", c.criticalLv},
                         {"bullet_criticalDamageAdd_lv", c.damageAddLv}};
    t.build();
    t.rig.frames(1);
    for (int shell = 0; shell < 5; ++shell) {
        Enemy& enemy = *t.rig.object("/Target").GetComponent<Enemy>();
        const float before = enemy.heal;
        GameObject& s = spawnFrom(t.rig, "/PaoBulletPool", {8.1f, 4.1f}, 20.0f);
        t.rig.frames(1);
        EXPECT_FLOAT_EQ(before - enemy.heal, c.dealt) << "shell " << shell;
        EXPECT_FALSE(s.activeSelf()) << "used up by its hit";
        EXPECT_TRUE(queuedIn(t.rig, "/PaoBulletPool", s));
        EXPECT_EQ(s.GetComponent<PaoBullet>()->timer, 0);
    }
    const auto sparks = outOf(t.rig, "/PoolBulletVFX");
    ASSERT_EQ(sparks.size(), 5u) << "one hit effect per hit";
    EXPECT_EQ(sparks.front()->transform().position(), glm::vec3(8.1f, 4.1f, 0.0f)) << "where it struck";
    EXPECT_NEAR(toEulerDegrees(sparks.front()->transform().rotation()).z, 20.0f, 1e-3f)
        << "turned as the shell";
}

INSTANTIATE_TEST_SUITE_P(Cases, ShellHit,
                         ::testing::Values(CriticalCase{"LevelZeroNeverCrits", 0, 0, 20.0f},
                                           CriticalCase{"LevelOneNeverCritsEither", 1, 0, 20.0f},
                                           CriticalCase{"ACriticalWithoutBonusDealsTwice", 102, 0, 40.0f},
                                           CriticalCase{"ACriticalBonusOfFiftyPercent", 102, 50, 50.0f}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(ShellHit, OneShellHurtsOneEnemyEvenWhenItTouchesTwoAtOnce) {
    TurretRig t;
    t.paoFields = {{"kind", 1}};
    t.enemies = {enemyAt("A", {8.0f, 4.0f}), enemyAt("B", {8.2f, 4.0f})};
    t.rig.sheetFields = {{"attack_paobullet_cer", 0.2}};
    t.build();
    t.rig.frames(1);
    spawnFrom(t.rig, "/PaoBulletPool", {8.1f, 4.0f});
    t.rig.frames(2);
    const float lost = 2000.0f - t.rig.object("/A").GetComponent<Enemy>()->heal -
                       t.rig.object("/B").GetComponent<Enemy>()->heal;
    EXPECT_FLOAT_EQ(lost, 20.0f);
}

TEST(ShellFlight, AShellPassesFloorsAndIsBackAfterTwentyFivePhysicsSteps) {
    TurretRig t;
    t.shellSpeed = 5.0f;
    t.paoFields = {{"kind", 1}};
    t.build();
    t.rig.frames(1);
    GameObject& shell = spawnFrom(t.rig, "/PaoBulletPool", {-20.0f, -0.5f}); // inside the floor, flying right
    t.rig.frames(24);
    EXPECT_TRUE(shell.activeSelf());
    EXPECT_NEAR(shell.transform().position().x, -20.0f + 24 * 0.02f * 5.0f, 1e-4f)
        << "the floor does not stop it";
    EXPECT_NEAR(shell.transform().position().y, -0.5f, 1e-5f);
    t.rig.frames(1);
    EXPECT_FALSE(shell.activeSelf());
    EXPECT_TRUE(queuedIn(t.rig, "/PaoBulletPool", shell));
    EXPECT_EQ(shell.GetComponent<PaoBullet>()->timer, 1) << "the lifetime does not use it up";
}

// --- scene errors ----------------------------------------------------------------------------

struct RefusedCase {
    const char* name;
    json fields;
    const char* message;
};

class TurretRefused : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(TurretRefused, ATurretTheSceneGetsWrongStopsTheLoadNamingTheField) {
    TurretRig t;
    t.paoFields = GetParam().fields;
    try {
        t.build();
        ADD_FAILURE() << "loaded";
    } catch (const SceneError& e) {
        EXPECT_THAT(e.what(), HasSubstr("witch.json: /Turret"));
        EXPECT_THAT(e.what(), HasSubstr(GetParam().message));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TurretRefused,
    ::testing::Values(
        RefusedCase{"ARadiusOfZero", {{"Radius", 0}}, "Pao.Radius: expected a number above 0"},
        RefusedCase{"ANegativeRadius", {{"Radius", -3}}, "Pao.Radius: expected a number above 0"},
        RefusedCase{"AFirstLayerPastTheLast", {{"enemyLayer1", 10}}, "Pao.enemyLayer1: layer number 10"},
        RefusedCase{"ANegativeSecondLayer", {{"enemyLayer2", -1}}, "Pao.enemyLayer2: layer number -1"},
        RefusedCase{
            "ADormantTurretWithoutItsPrompt", {{"kind", 1}, {"canvas", nullptr}}, "Pao.canvas is not set"}),
    [](const auto& test) { return std::string(test.param.name); });

} // namespace
} // namespace hex::test
