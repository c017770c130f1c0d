// The shipped templates of turrets, shells, magic balls and enemy bullets (scene/templates/) in
// a scene with the witch: their bodies and layers make the contacts they need. A turret's shells
// reach an enemy at the edge of its radius, a dormant turret's area sees the witch, the gun's
// balls hit an enemy, and each shooter's bullet hurts the witch.
#include <string>

#include <gtest/gtest.h>

#include "enemies/Enemy.h"
#include "platform/media/AudioSource.h"
#include "player/PlayerHealth.h"
#include "projectiles/Pao.h"
#include "tests/projectiles/ProjectileRig.h"

namespace hex::test {
namespace {

const std::string kTemplates = std::string(HEXGUN_SOURCE_DIR) + "/scene/templates/";

json placed(const std::string& file, const std::string& name, glm::vec2 at, json set = json::object()) {
    return {{"template", kTemplates + file}, {"name", name}, {"position", {at.x, at.y}}, {"set", set}};
}

// A shipped enemy that stands still and holds its fire: the totem, its shots switched off.
json dummyAt(const std::string& name, glm::vec2 at) {
    return placed("enemies/enemy04.json", name, at,
                  {{"Enemy", {{"baseHealth", 10000}, {"playerinAttack", false}}}});
}

// The witch stands at (0, 0.7) on the rig's floor, her gun aiming straight up.
struct TemplateRig {
    json extra = json::array();
    WitchRig rig;

    WitchRig& build() {
        addProjectileLayers(rig);
        rig.sheetFields.merge_patch({{"attack_paobullet_cer", 0.2}});
        rig.extraObjects = {poolObject("PaoBulletPool", kTemplates + "pao_shell.json", 4),
                            poolObject("PoolBulletVFX", kTemplates + "hit_spark.json", 4),
                            poolObject("MagicPool01", kTemplates + "magic_fire.json", 2),
                            poolObject("MagicPool02", kTemplates + "magic_ice.json", 2),
                            poolObject("MagicPool03", kTemplates + "magic_spark.json", 2),
                            poolObject("Enemy03BulletPool", kTemplates + "enemies/enemy03_bullet.json", 2),
                            poolObject("Enemy04BulletPool", kTemplates + "enemies/enemy04_bullet.json", 2),
                            poolObject("Enemy08bulletPool", kTemplates + "enemies/enemy09_bullet.json", 2),
                            poolObject("PoolDamageNumber", kTemplates + "damage_number.json", 2)};
        for (const json& e : extra)
            rig.extraObjects.push_back(e);
        rig.build();
        return rig;
    }
    float heal(const std::string& path) { return rig.object(path).GetComponent<Enemy>()->heal; }
};

TEST(TurretTemplate, ItsShellsReachAnEnemyAtTheEdgeOfItsRadius) {
    TemplateRig t;
    t.extra = {placed("turret.json", "Turret", {-20.0f, 0.0f}), dummyAt("Far", {-20.0f + 11.5f, 1.3f})};
    t.build();
    const Pao& pao = *t.rig.object("/Turret").GetComponent<Pao>();
    ASSERT_LT(11.5f, pao.Radius);
    t.rig.frames(100);
    EXPECT_EQ(pao.target(), &t.rig.object("/Far"));
    EXPECT_LT(t.heal("/Far"), 10000.0f) << "shells live 25 physics steps: fast enough to get there";
    EXPECT_GT(t.rig.object("/Turret/Barrel/Muzzle").GetComponent<AudioSource>()->plays(), 0);
    EXPECT_FALSE(outOf(t.rig, "/PoolBulletVFX").empty()) << "hit effects";
}

TEST(TurretTemplate, ADormantTurretsAreaSeesTheWitchAndWakesOnW) {
    TemplateRig t;
    t.extra = {placed("turret_dormant.json", "Dormant", {1.0f, 0.0f})};
    t.build();
    t.rig.frames(2);
    const Pao& pao = *t.rig.object("/Dormant").GetComponent<Pao>();
    EXPECT_TRUE(pao.playerinTrigger);
    EXPECT_TRUE(t.rig.object("/Dormant/Prompt").activeSelf());
    t.rig.input().pressKey(Key::W);
    t.rig.frames(1);
    EXPECT_TRUE(pao.alive);
    EXPECT_FALSE(t.rig.object("/Dormant/Prompt").activeSelf());
    EXPECT_EQ(t.rig.object("/Dormant").GetComponent<AudioSource>()->plays(), 1) << "the wake sound";
}

struct BallCase {
    const char* name;
    const char* level; // the stat-sheet counter raised to 1
    float damage;
};

class BallTemplates : public ::testing::TestWithParam<BallCase> {};

TEST_P(BallTemplates, TheGunsBallsHitAnEnemyAboveTheWitch) {
    TemplateRig t;
    t.rig.gunFields = {{"magicCD", 1}};
    t.rig.sheetFields = {{GetParam().level, 1}};
    t.extra = {dummyAt("Above", {0.0f, 4.5f})};
    t.build();
    t.rig.frames(80); // one cast after 1 s; a ball at 8 units per second or more gets there
    EXPECT_FLOAT_EQ(t.heal("/Above"), 10000.0f - GetParam().damage);
    int sounds = 0;
    for (const char* pool : {"/MagicPool01", "/MagicPool02", "/MagicPool03"})
        for (Transform* ball : t.rig.object(pool).transform().children())
            sounds += ball->gameObject().GetComponent<AudioSource>()->plays();
    EXPECT_EQ(sounds, 1) << "one cast, one ball, one sound";
}

INSTANTIATE_TEST_SUITE_P(Cases, BallTemplates,
                         ::testing::Values(BallCase{"Fire", "fire_ball_lv", 300.0f},
                                           BallCase{"Ice", "ice_ball_lv", 500.0f},
                                           BallCase{"Lightning", "lightning_lv", 100.0f}),
                         [](const auto& test) { return std::string(test.param.name); });

struct ShotCase {
    const char* pool;
    glm::vec2 from; // offset from the witch, so the bullet's flight takes it into her
    int hitAtk;
};

class EnemyBulletTemplates : public ::testing::TestWithParam<ShotCase> {};

TEST_P(EnemyBulletTemplates, EachShootersBulletHurtsTheWitch) {
    TemplateRig t;
    t.build();
    t.rig.frames(60); // the witch's hit cooldown counts from the start of the run
    PlayerHealth& health = *t.rig.player().GetComponent<PlayerHealth>();
    const float before = health.t;
    GameObject& shot = spawnFrom(t.rig, GetParam().pool, glm::vec2(0.0f, 0.7f) + GetParam().from);
    EXPECT_EQ(shot.GetComponent<AudioSource>()->plays(), 1) << "the shot's sound";
    t.rig.frames(40);
    EXPECT_NE(health.t, before) << "a hit was taken";
    EXPECT_LE(health.health, 100 - GetParam().hitAtk + 1) << "by the template's hitAtk (a point may regrow)";
}

INSTANTIATE_TEST_SUITE_P(Cases, EnemyBulletTemplates,
                         ::testing::Values(ShotCase{"/Enemy03BulletPool", {3.0f, 0.0f}, 10},
                                           ShotCase{"/Enemy04BulletPool", {3.0f, 0.0f}, 15},
                                           ShotCase{"/Enemy08bulletPool", {0.0f, 3.0f}, 12}),
                         [](const auto& test) { return std::string(test.param.pool).substr(1); });

} // namespace
} // namespace hex::test
