// The witch's bullet: its hit counter against enemies, floors and the boss, the critical roll,
// the damage it takes from the stat sheet (and the stale value of a hit before its first frame),
// its lifetime and trail, DestroyBullet, the hit effect's place and the shot sound. Bullets fly
// in the witch's small scene (WitchRig) from the gun's pool, spawned by hand at chosen places;
// crates tagged "Enemy" stand in for enemies, one physics step per frame.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/GameSetup.h"
#include "bosses/BossHealth.h"
#include "platform/media/LineRenderer.h"
#include "platform/serial/SceneLoader.h"
#include "projectiles/CriticalHit.h"
#include "projectiles/PlayerBullet.h"
#include "tests/physics/PhysicsScene.h"
#include "tests/player/WitchRig.h"

namespace hex::test {
namespace {

constexpr float kPi = 3.14159265f;

// A bullet with a trigger on a dynamic body (so it meets floors and kinematic crates) and a
// trail whose point 0 moves one unit per physics step at lineSpeed 50.
std::string flyingShot(float moveSpeed, const std::string& boss = "null") {
    // The boss text is pasted in unquoted, so it must already be valid JSON: null for no boss, or
    // a path that carries its own quotes, as BossRig passes. The line field "." points at the
    // bullet's own object, which holds the LineRenderer. At lineSpeed 50 and a step of 0.02 s the
    // trail moves 50 x 0.02 = 1 unit, which keeps the expected positions whole numbers.
    return R"({"name": "Shot", "tag": "PlayerBullet", "components": [
        {"type": "Rigidbody2D", "bodyType": "dynamic", "gravityScale": 0},
        {"type": "BoxCollider2D", "size": [0.3, 0.2], "isTrigger": true},
        {"type": "PlayerBullet", "moveSpeed": )" +
           std::to_string(moveSpeed) + R"(, "line": ".", "lineSpeed": 50, "boss": )" + boss + R"(},
        {"type": "LineRenderer", "points": [[0, 0, 0], [0, 0, 0]]}]})";
}

// The base of nearly all the cases here. The constructor only fills in settings; nothing exists
// until build(), so a test changes sheetFields, bulletCopies or extraObjects between the two.
// After build() the tests run one frame before the first shot, so the gun's pool is filled when
// shoot() asks it for a bullet.
struct ShotRig : WitchRig {
    explicit ShotRig(float moveSpeed = 25.0f, const std::string& boss = "null") {
        shotTemplate = flyingShot(moveSpeed, boss);
        start = {-30.0f, kStandY};                  // the witch stands well away from the shots
        sheetFields = {{"attack_bullet_cer", 0.5}}; // 50 a hit at attack 100
    }

    // A bullet from the gun's pool at `at`, flying along `degrees` (0: +x).
    PlayerBullet& shoot(glm::vec2 at, float degrees = 0.0f) {
        // angleAxis wants radians, and a positive angle turns counter-clockwise about z, so -90
        // sends the bullet straight down at the floor.
        const glm::quat turn = glm::angleAxis(degrees * kPi / 180.0f, glm::vec3(0.0f, 0.0f, 1.0f));
        // Goes straight to the pool rather than through the stick, so place and direction are
        // exact and no frame passes between the spawn and the test's next line.
        GameObject* shot = gun().bulletPool->SpawnObject({at, 0.0f}, turn);
        return *shot->GetComponent<PlayerBullet>();
    }
    // Reads the Enemy on the named object itself, without looking up or down its tree, so the path
    // must name the object that carries the behaviour.
    float heal(const std::string& path) { return object(path).GetComponent<Enemy>()->heal; }
    // Hit effects out of their pool now, with their places.
    std::vector<glm::vec3> sparks() {
        std::vector<glm::vec3> out;
        // The pool keeps its copies as children and the ones in use are active. The result follows
        // child order, which the tests that index into it depend on.
        for (Transform* child : object("/PoolBulletVFX").transform().children())
            if (child->gameObject().activeSelf()) out.push_back(child->position());
        return out;
    }
};

// --- Hits and the counter --------------------------------------------------------------------

struct PierceCase {
    const char* name;
    int pierce;
    int crates;   // in a row across the flight, 2 units apart, each with 1000 health
    bool down;    // fly down into the floor instead of along the crates
    int hits;     // crates damaged
    bool usedUp;  // back in the pool by a hit, with timer 0
    int timerEnd; // when not used up
};

// The counter starts at pierce + 1. A crate takes one off; the floor takes nothing while the
// counter is above 1 and ends the flight when it is 1. With pierce 1 and three crates: 2, then 1
// after the first crate, 0 after the second, and the third is never reached.
class Pierce : public ::testing::TestWithParam<PierceCase> {};

TEST_P(Pierce, EachHitLowersTheCounterAndTheLastUsesTheBulletUp) {
    const PierceCase& c = GetParam();
    ShotRig rig;
    // Replaces the whole set from the constructor, so the damage factor has to be given again
    // here.
    rig.sheetFields = {{"bullet_chuantou_lv", c.pierce}, {"attack_bullet_cer", 0.5}};
    for (int i = 0; i < c.crates; ++i)
        rig.extraObjects.push_back(crateAt("Crate" + std::to_string(i), {4.0f + 2.0f * i, 5.0f}));
    rig.build();
    rig.frames(1);
    // The level flight starts at x = 1 and meets crates at 4, 6 and 8. The downward one starts 2
    // units above the floor's top at y = 0.
    PlayerBullet& b = c.down ? rig.shoot({0.0f, 2.0f}, -90.0f) : rig.shoot({1.0f, 5.0f});
    EXPECT_EQ(b.timer, c.pierce + 1);
    // At speed 25 a step covers 0.5 units, so 20 steps end at x = 11, beyond the last crate, or
    // well below the floor. The lifetime at fire level 0 is 25 steps, so a bullet that is gone by
    // now was used up by a hit and did not time out.
    rig.frames(20); // 10 units of flight, within the lifetime

    int hits = 0;
    for (int i = 0; i < c.crates; ++i)
        hits += rig.heal("/Crate" + std::to_string(i)) < 1000.0f ? 1 : 0;
    EXPECT_EQ(hits, c.hits);
    EXPECT_EQ(b.gameObject().activeSelf(), !c.usedUp);
    EXPECT_EQ(b.timer, c.usedUp ? 0 : c.timerEnd);
    // The floor shows an effect only when it stops the bullet. A piercing bullet that passes
    // through leaves none, which is why the extra one needs both down and usedUp.
    EXPECT_EQ(static_cast<int>(rig.sparks().size()), c.hits + (c.down && c.usedUp ? 1 : 0))
        << "one hit effect per hit";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Pierce,
    ::testing::Values(PierceCase{"NoPierceFirstCrateUsesItUp", 0, 3, false, 1, true, 0},
                      PierceCase{"PierceOnePassesOneCrate", 1, 3, false, 2, true, 0},
                      PierceCase{"PierceThreeOutlastsThreeCrates", 3, 3, false, 3, false, 1},
                      PierceCase{"NoPierceStopsAtTheFloor", 0, 0, true, 0, true, 0},
                      PierceCase{"PiercingBulletPassesTheFloor", 1, 0, true, 0, false, 2}),
    [](const auto& test) { return std::string(test.param.name); });

// The two rules together: the counter starts at 2, the crate at y = 3 lowers it to 1, and the
// floor below then stops a bullet it would have let through before.
TEST(Hits, AFloorStopsAPiercingBulletOnceItsCounterIsDownToOne) {
    ShotRig rig;
    // Adds one field and keeps the constructor's damage factor.
    rig.sheetFields["bullet_chuantou_lv"] = 1;
    rig.extraObjects.push_back(crateAt("Crate", {0.0f, 3.0f}));
    rig.build();
    rig.frames(1);
    PlayerBullet& b = rig.shoot({0.0f, 4.0f}, -90.0f);
    rig.frames(12);
    EXPECT_LT(rig.heal("/Crate"), 1000.0f);
    EXPECT_FALSE(b.gameObject().activeSelf()) << "the crate took it to 1, the floor stopped it";
    ASSERT_EQ(rig.sparks().size(), 2u);
    // Index 1 is the later of the two effects: the crate is struck first on the way down.
    EXPECT_NEAR(rig.sparks()[1].y, 0.0f, 1e-4f) << "the floor's effect sits on the floor's top";
}

TEST(Hits, TheEffectSitsOnTheTouchedColliderNearestTheBullet) {
    ShotRig rig;
    rig.extraObjects.push_back(crateAt("Crate", {4.0f, 5.0f}));
    rig.build();
    rig.frames(1);
    // The bullet is 0.3 long, so its front is 0.15 ahead of its centre. Five steps of 0.5 take it
    // from 1.1 to 3.6, with the front at 3.75, past the face at 3.7; one step earlier the front
    // was at 3.25. The height of 5.1 is off the crate's middle, so an effect placed at the crate's
    // centre would fail the y check.
    rig.shoot({1.1f, 5.1f}); // at 3.6 its front overlaps the crate's face at 3.7, its centre not yet
    rig.frames(10);
    ASSERT_EQ(rig.sparks().size(), 1u);
    const glm::vec3 at = rig.sparks()[0];
    EXPECT_NEAR(at.x, 3.7f, 1e-4f) << "on the crate's left face";
    EXPECT_NEAR(at.y, 5.1f, 1e-4f);
    EXPECT_EQ(at.z, 0.0f);
}

TEST(Hits, AColliderTaggedEnemyWithoutAnEnemyIsSkipped) {
    ShotRig rig;
    json post = crateAt("Post", {4.0f, 5.0f});
    post["components"].erase(2); // tagged "Enemy", no Enemy behaviour anywhere up its tree
    rig.extraObjects.push_back(post);
    rig.extraObjects.push_back(crateAt("Crate", {6.0f, 5.0f}));
    rig.build();
    rig.frames(1);
    PlayerBullet& b = rig.shoot({1.0f, 5.0f});
    // Twelve steps reach x = 7, past both the post at 4 and the crate at 6. The counter is 1 here,
    // so had the post used up a hit, the crate behind it would stay unhurt.
    ASSERT_NO_THROW(rig.frames(12));
    EXPECT_LT(rig.heal("/Crate"), 1000.0f) << "it flew on to the crate behind";
    EXPECT_EQ(rig.sparks().size(), 1u);
    EXPECT_FALSE(b.gameObject().activeSelf());
}

TEST(Hits, APartOfAnEnemyHurtsItsOwner) {
    ShotRig rig;
    json crate = crateAt("Crate", {20.0f, 5.0f});
    // The arm's position is relative to its parent: 20 - 16 puts it at x = 4, in the flight. The
    // bullet gets no further than x = 7 in 12 steps, so the crate's own collider at 20 cannot be
    // what it struck. The arm has the tag but no Enemy, so the loss must be found through its
    // parent.
    crate["children"].push_back({{"name", "Arm"},
                                 {"tag", "Enemy"},
                                 {"layer", "Enemy"},
                                 {"position", {-16, 0}},
                                 {"components", {{{"type", "BoxCollider2D"}, {"size", {0.6, 0.6}}}}}});
    rig.extraObjects.push_back(crate);
    rig.build();
    rig.frames(1);
    rig.shoot({1.0f, 5.0f});
    rig.frames(12);
    EXPECT_LT(rig.heal("/Crate"), 1000.0f);
}

// --- The critical roll -----------------------------------------------------------------------

struct CriticalCase {
    int level;
    std::vector<int> criticalRolls; // of 0..100
};

class CriticalRoll : public ::testing::TestWithParam<CriticalCase> {};

// A roll r is critical when r > 101 - level. Level 1 needs more than 100, which no roll reaches;
// level 2 needs more than 99, so 100 alone; level 4 gives 98 to 100; from level 102 on the bound
// is below 0 and even a roll of 0 counts.
TEST_P(CriticalRoll, IsCriticalOnlyAbove101MinusTheLevel) {
    std::vector<int> critical;
    for (int r = 0; r <= 100; ++r)
        if (isCritical(r, GetParam().level)) critical.push_back(r);
    // For these levels the case's list is left empty and not read; the count of 101 rolls, 0 to
    // 100, stands in for it.
    if (GetParam().level >= 102) {
        EXPECT_EQ(critical.size(), 101u) << "every roll";
    } else {
        EXPECT_EQ(critical, GetParam().criticalRolls);
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, CriticalRoll,
                         ::testing::Values(CriticalCase{0, {}}, CriticalCase{1, {}}, CriticalCase{2, {100}},
                                           CriticalCase{4, {98, 99, 100}}, CriticalCase{102, {}}),
                         [](const auto& test) { return "Level" + std::to_string(test.param.level); });

TEST(CriticalRoll, TheDrawReachesOneHundred) {
    // Only r = 100 is critical at level 2, so level 2 being critical now and then shows the draw
    // includes its top (a draw over [0, 100) would never be).
    Random random(3);
    Bullet sheet;
    sheet.bullet_critical_lv = 2;
    int critical = 0;
    for (int i = 0; i < 10100; ++i)
        critical += criticalDamage(random, 1.0f, sheet) > 1.0f ? 1 : 0;
    // 10100 draws over 101 values give about 100 criticals. The spread of such a count is about
    // 10, so the bounds of 50 and 150 leave ample room while still catching a draw that never
    // reaches 100 or does so far too often.
    EXPECT_GT(critical, 50) << "about one draw in 101";
    EXPECT_LT(critical, 150);
}

struct CriticalDamageCase {
    int criticalLevel;
    int damageAddLevel;
    float loss; // of a bullet dealing 40
};

class CriticalHits : public ::testing::TestWithParam<CriticalDamageCase> {};

// The bonus level is a percentage added to a factor of 2. With a base of 0.4 x attack 100 = 40, a
// bonus of 50 gives 40 x 2.5 = 100 and a bonus of 100 gives 40 x 3 = 120. Level 0 with a bonus of
// 50 still deals 40, since the bonus counts for criticals alone. Levels of 102 and more make each
// roll critical, so the result does not hang on the draw.
TEST_P(CriticalHits, ACriticalHitDealsTwoPlusTheBonusTimesTheDamage) {
    const CriticalDamageCase& c = GetParam();
    ShotRig rig;
    rig.sheetFields = {{"attack_bullet_cer", 0.4},
                       {"bullet_critical_lv", c.criticalLevel},
                       {"bullet_criticalDamageAdd_lv", c.damageAddLevel}};
    rig.extraObjects.push_back(crateAt("Crate", {4.0f, 5.0f}));
    rig.build();
    rig.frames(1);
    rig.shoot({1.0f, 5.0f});
    // Ten steps pass the crate at x = 4, and with no pierce set the bullet is used up there, so
    // the loss is that of a single hit.
    rig.frames(10);
    EXPECT_FLOAT_EQ(1000.0f - rig.heal("/Crate"), c.loss);
}

INSTANTIATE_TEST_SUITE_P(Levels, CriticalHits,
                         ::testing::Values(CriticalDamageCase{0, 50, 40.0f},
                                           CriticalDamageCase{102, 0, 80.0f},
                                           CriticalDamageCase{102, 50, 100.0f},
                                           CriticalDamageCase{150, 100, 120.0f}));

// --- Damage from the stat sheet --------------------------------------------------------------

TEST(Damage, EachFrameTakesTheSheetsDamageAndAHitBeforeTheFirstFrameUsesWhatIsLeft) {
    // Speed 0 keeps the bullet where it is put, so the test alone decides when it touches the
    // crate.
    ShotRig rig(0.0f);
    // With a single copy each flight reuses the same bullet, and the damage left over from the
    // flight before is what the third flight shows. More copies would hand out a different one.
    rig.bulletCopies = 1;
    rig.sheetFields = {{"attack_bullet_cer", 0.5}};
    rig.extraObjects.push_back(crateAt("Crate", {4.0f, 5.0f}));
    rig.build();
    rig.frames(1);

    struct Flight {
        const char* what;
        float cer;          // the sheet's factor from this flight on
        glm::vec2 at;       // where the bullet is spawned: on the crate or in the open
        int framesBefore;   // frames in the open before it is moved onto the crate
        float expectedLoss; // of the crate's health by this flight
    };
    // The order matters, as each flight starts with what the one before left in the bullet. The
    // third lowers the factor to 0.25 but hits before a frame has read it, so it still deals 0.5 x
    // 100 = 50; the fourth has its frames first and deals 0.25 x 100 = 25.
    const Flight flights[] = {
        {"a bullet that never had a frame deals the template's 4", 0.5f, {4.0f, 5.0f}, 0, 4.0f},
        {"after a frame: attack_bullet_cer x attack", 0.5f, {1.0f, 5.0f}, 2, 50.0f},
        {"a new flight's first hit deals the last flight's damage", 0.25f, {4.0f, 5.0f}, 0, 50.0f},
        {"and its frames bring the new factor", 0.25f, {1.0f, 5.0f}, 2, 25.0f},
    };
    for (const Flight& f : flights) {
        SCOPED_TRACE(f.what);
        rig.sheet().attack_bullet_cer = f.cer;
        // Taken anew for each flight, because the crate is never healed: the four flights together
        // take 4 + 50 + 50 + 25 = 129 from it.
        const float before = rig.heal("/Crate");
        PlayerBullet& b = rig.shoot(f.at);
        rig.frames(f.framesBefore);
        // For flights spawned on the crate this changes nothing. For the others it ends the time
        // in the open, and the next physics step makes the hit.
        b.transform().setPosition({4.0f, 5.0f, 0.0f});
        rig.frames(1);
        EXPECT_FLOAT_EQ(before - rig.heal("/Crate"), f.expectedLoss);
        // The bullet has to be back in the pool before the next flight, or the pool's one copy
        // could not be handed out again.
        ASSERT_FALSE(b.gameObject().activeSelf());
    }
}

// --- Lifetime, trail, DestroyBullet ----------------------------------------------------------

struct LifetimeCase {
    int fireLevel;
    int frames; // of 0.02 s until the bullet is back in the pool
};

class BulletLifetime : public ::testing::TestWithParam<LifetimeCase> {};

// Standing still in the open, the bullet meets nothing, so time alone can end its flight. Checking
// one frame before the end and then the last one pins the lifetime to a single step.
TEST_P(BulletLifetime, HalfASecondPlusAFiftiethPerFireLevelWhateverPierceIsLeft) {
    ShotRig rig(0.0f);
    rig.sheetFields = {{"bullet_fire_lv", GetParam().fireLevel}, {"bullet_chuantou_lv", 5}};
    rig.build();
    rig.frames(1);
    PlayerBullet& b = rig.shoot({1.0f, 5.0f});
    rig.frames(GetParam().frames - 1);
    EXPECT_TRUE(b.gameObject().activeSelf());
    rig.frames(1);
    EXPECT_FALSE(b.gameObject().activeSelf());
    // Pierce 5 starts the counter at 6. A hit that uses a bullet up leaves 0, so an untouched 6
    // tells a timeout from a hit.
    EXPECT_EQ(b.timer, 6) << "a timed-out bullet keeps its counter";
    EXPECT_EQ(rig.gun().bulletPool->thePool.back().get(), &b.gameObject()) << "back in the gun's pool";
}

// The frames are 0.02 s each: 25 are 0.5 s at level 0, and each ten levels add 25 more, which is
// 0.05 s a level.
INSTANTIATE_TEST_SUITE_P(Levels, BulletLifetime,
                         ::testing::Values(LifetimeCase{0, 25}, LifetimeCase{10, 50}, LifetimeCase{20, 75}),
                         [](const auto& test) { return "FireLevel" + std::to_string(test.param.fireLevel); });

// The bullet stands at (1, 5) while its points are around 0, so the trail is measured from the
// bullet and not from the world's origin. Eleven frames go two past the ninth step, to show that
// it stops at -9, and stay well inside the 25-step lifetime.
TEST(Trail, PointZeroStepsBackOncePerPhysicsStepForNineStepsThenStays) {
    ShotRig rig(0.0f);
    rig.bulletCopies = 1;
    rig.build();
    rig.frames(1);
    PlayerBullet& b = rig.shoot({1.0f, 5.0f});
    LineRenderer& line = *b.GetComponent<LineRenderer>();
    std::vector<float> xs{line.getPosition(0).x};
    for (int i = 0; i < 11; ++i) {
        rig.frames(1);
        xs.push_back(line.getPosition(0).x);
    }
    EXPECT_EQ(xs, (std::vector<float>{0, -1, -2, -3, -4, -5, -6, -7, -8, -9, -9, -9}));
    EXPECT_EQ(line.getPosition(1), glm::vec3(0.0f)) << "the other end stays at the bullet";

    // Returned by hand in mid-life with the trail drawn out to -9. The next flight must not begin
    // with that old trail, and no frame runs between the spawn and the check, so the reset has to
    // happen on activation.
    rig.gun().bulletPool->ReturnObject(b.gameObject());
    // Makes sure the pool gave the same bullet back; on another copy the check below would prove
    // nothing.
    ASSERT_EQ(&rig.shoot({1.0f, 5.0f}), &b);
    EXPECT_EQ(line.getPosition(0).x, 0.0f) << "a new flight pulls the trail in at once";
}

struct DestroyCase {
    int pierce;
    bool retires;
};

class DestroyBullet : public ::testing::TestWithParam<DestroyCase> {};

// Three steps draw the trail to -3 before the call. With the counter at 1 the bullet is retired as
// by a hit: inactive, counter 0, trail pulled in. With more left the call must change nothing, so
// the counter and the -3 both stay.
TEST_P(DestroyBullet, RetiresOnlyABulletOnItsLastHit) {
    ShotRig rig(0.0f);
    rig.sheetFields = {{"bullet_chuantou_lv", GetParam().pierce}};
    rig.build();
    rig.frames(1);
    PlayerBullet& b = rig.shoot({1.0f, 5.0f});
    rig.frames(3);
    b.DestroyBullet();
    EXPECT_EQ(b.gameObject().activeSelf(), !GetParam().retires);
    EXPECT_EQ(b.timer, GetParam().retires ? 0 : GetParam().pierce + 1);
    EXPECT_EQ(b.GetComponent<LineRenderer>()->getPosition(0).x, GetParam().retires ? 0.0f : -3.0f);
}

INSTANTIATE_TEST_SUITE_P(Cases, DestroyBullet,
                         ::testing::Values(DestroyCase{0, true}, DestroyCase{1, false},
                                           DestroyCase{3, false}));

// --- The boss --------------------------------------------------------------------------------

// The boss's record on "/Boss", far away; a segment tagged "Boss" of its own in the flight.
struct BossRig : ShotRig {
    // The escaped quotes are part of the text, so the template reads "boss": "/Boss" and the
    // bullet finds the record by path.
    explicit BossRig(bool segmentHasItsOwnRecord = false) : ShotRig(25.0f, "\"/Boss\"") {
        add(*this, segmentHasItsOwnRecord);
    }
    static void add(ShotRig& rig, bool segmentHasItsOwnRecord);
};

// Keeps the record and the body that is struck on two separate objects, so a test can tell whose
// health went down. The record at (40, 10) has no collider and is out of reach of the flight; the
// segment at (4, 5) is what the bullet meets.
void BossRig::add(ShotRig& rig, bool segmentHasItsOwnRecord) {
    rig.sheetFields = {{"attack_bullet_cer", 0.5}};
    rig.extraObjects.push_back({{"name", "Boss"},
                                {"position", {40, 10}},
                                {"components", {{{"type", "BossHealth"}, {"heal", 100}}}}});
    json segment = {{"name", "Segment"},
                    {"tag", "Boss"},
                    {"layer", "Enemy"},
                    {"position", {4, 5}},
                    {"components",
                     {{{"type", "Rigidbody2D"}, {"bodyType", "kinematic"}},
                      {{"type", "BoxCollider2D"}, {"size", {0.6, 0.6}}}}}};
    // Optional second record with the same 100 health, to show which of the two a hit is charged
    // to.
    if (segmentHasItsOwnRecord) segment["components"].push_back({{"type", "BossHealth"}, {"heal", 100}});
    rig.extraObjects.push_back(segment);
}

TEST(Boss, AHitOnAnyBossPartLowersTheHealthOfTheBossTheBulletHolds) {
    for (bool ownRecord : {false, true}) {
        SCOPED_TRACE(ownRecord ? "the segment has a record of its own" : "a bare segment");
        BossRig rig(ownRecord);
        rig.build();
        rig.frames(1);
        PlayerBullet& b = rig.shoot({1.0f, 5.0f});
        rig.frames(10);
        // One hit of 0.5 x 100 = 50 from 100. The boss named by the bullet comes before the record
        // on the touched part, which keeps its full 100.
        EXPECT_FLOAT_EQ(rig.object("/Boss").GetComponent<BossHealth>()->heal, 50.0f);
        if (ownRecord) {
            EXPECT_FLOAT_EQ(rig.object("/Segment").GetComponent<BossHealth>()->heal, 100.0f);
        }
        EXPECT_FALSE(b.gameObject().activeSelf());
        EXPECT_EQ(rig.sparks().size(), 1u);
    }
}

// A pool copies its bullets for the whole run, also after the boss is gone, so the shipped
// bullet names no boss: it hurts the health record the touched part belongs to.
TEST(Boss, ABulletNamingNoBossHurtsTheRecordOfThePartItTouched) {
    ShotRig rig;
    rig.sheetFields = {{"attack_bullet_cer", 0.5}};
    // The record sits on the parent and the struck segment has none, so the bullet must look up
    // the tree from the collider. The parent has no position of its own, so the segment is at (4,
    // 5) in the world too.
    rig.extraObjects.push_back(
        json::parse(R"({"name": "Serpent", "components": [{"type": "BossHealth", "heal": 100}],
        "children": [{"name": "Segment", "tag": "Boss", "layer": "Enemy", "position": [4, 5], "components": [
            {"type": "Rigidbody2D", "bodyType": "kinematic"}, {"type": "BoxCollider2D", "size": [0.6, 0.6]}]}]})"));
    rig.build();
    rig.frames(1);
    rig.shoot({1.0f, 5.0f});
    rig.frames(10);
    EXPECT_FLOAT_EQ(rig.object("/Serpent").GetComponent<BossHealth>()->heal, 50.0f);
}

TEST(Boss, OnceTheBossIsGoneItsPartsAreSkipped) {
    BossRig rig;
    rig.build();
    rig.frames(1);
    // The frame after this destroys the boss, before the bullet is spawned. The bullet's boss then
    // names nothing and the bare segment has no record to fall back on.
    rig.object("/Boss").GetComponent<BossHealth>()->heal = -5.0f;
    rig.frames(1);
    ASSERT_EQ(rig.scene->findPath("/Boss"), nullptr) << "destroyed below 0";
    PlayerBullet& b = rig.shoot({1.0f, 5.0f});
    ASSERT_NO_THROW(rig.frames(10));
    // Ten steps take it from x = 1 to 6, past the segment at 4, and are fewer than the 25 of its
    // lifetime. Active, with the counter still 1 and no effect shown, it passed the segment
    // without counting a hit.
    EXPECT_TRUE(b.gameObject().activeSelf()) << "flies on";
    EXPECT_EQ(b.timer, 1);
    EXPECT_TRUE(rig.sparks().empty());
}

// --- The shot sound --------------------------------------------------------------------------

TEST(ShotSound, TheFirstActivationIsSilentAndEveryAimedFlightAfterItSounds) {
    WitchRig rig;
    rig.floor = nullptr;
    rig.bulletCopies = 2;
    rig.shotTemplate = R"({"name": "Shot", "components": [
        {"type": "PlayerBullet", "moveSpeed": 0, "line": ".", "needsound": true},
        {"type": "LineRenderer", "points": [[0, 0, 0], [0, 0, 0]]}]})";
    ASSERT_NO_THROW(rig.build()) << "the pool's prewarm, before any pool is known";
    rig.frames(1);
    EXPECT_EQ(rig.activeCopies("/PoolSFX"), 0) << "no sound at the prewarm";
    rig.input().setStick(Stick::Right, {1.0f, 0.0f});
    rig.frames(1);
    EXPECT_EQ(rig.activeCopies("/PoolSFX"), 1) << "the first aimed shot sounds";
    // The stick is still held, so the gun fires its second copy in this frame.
    rig.frames(1);
    EXPECT_EQ(rig.activeCopies("/PoolSFX"), 2);
}

TEST(ShotSound, TheShippedSceneSoundsItsFirstShot) {
    SceneLoader loader(gameTypes());
    auto scene = startScene(loader.loadScene(std::string(HEXGUN_SOURCE_DIR) + "/scene/sandbox.json"), 1);
    scene->frame(0.02f);
    scene->system<Input>()->setStick(Stick::Right, {1.0f, 0.0f});
    scene->frame(0.02f);
    // Active children of the sound pool are sounds in play, so 1 means the first shot was heard
    // and the filling of the pool was not.
    int sounds = 0;
    for (Transform* child : scene->findPath("/PoolSFX")->transform().children())
        sounds += child->gameObject().activeSelf() ? 1 : 0;
    EXPECT_EQ(sounds, 1);
}

// --- Scene errors ---------------------------------------------------------------------------

TEST(BulletSceneErrors, ABulletWithoutItsTrailIsRefusedWhenThePoolMakesIt) {
    WitchRig rig;
    rig.shotTemplate = R"({"name": "Shot", "components": [{"type": "PlayerBullet"}]})";
    try {
        rig.build();
        // Kept inside the try together with build(), so the error is caught whichever of the two
        // raises it.
        rig.frames(1); // the pool's prewarm
        FAIL() << "no error";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("PlayerBullet.line"), std::string::npos) << e.what();
    }
}

TEST(BulletSceneErrors, AMissingEffectPoolIsNamedBeforeTheBulletsFirstFrame) {
    for (const char* pool : {"PoolBulletVFX", "PoolSFX"}) {
        SCOPED_TRACE(pool);
        // A fresh scene for each pool, so the one switched off earlier does not cause the second
        // error.
        ShotRig rig;
        rig.build();
        // Switched off after the first frame, when the scene is already running; an inactive pool
        // counts as missing. The spawn on the next line stays outside the try, as the error is
        // expected from the frame that follows.
        rig.object(std::string("/") + pool).SetActive(false);
        rig.shoot({1.0f, 5.0f});
        try {
            rig.frames(1);
            FAIL() << "no error";
        } catch (const std::logic_error& e) {
            EXPECT_NE(std::string(e.what()).find(std::string("\"") + pool + "\""), std::string::npos)
                << e.what();
        }
    }
}

// --- Digging --------------------------------------------------------------------------------

TEST(Digging, TheShippedBulletTouchesTheTerrainWithASolidPartTaggedPlayerBulletThatNothingStops) {
    SceneLoader loader(gameTypes());
    auto scene = startScene(loader.loadScene(std::string(HEXGUN_SOURCE_DIR) + "/scene/sandbox.json"), 1);
    scene->frame(0.02f);
    GameObject& level = *scene->findPath("/Level");
    // The log is attached to the level, so entries name the level as the one touched. Clearing it
    // next drops whatever was recorded earlier, and the first entry read below belongs to this
    // shot.
    level.AddComponent<ContactLog>()->label = "level";
    ContactLog::entries().clear();
    const glm::quat down = glm::angleAxis(-kPi / 2.0f, glm::vec3(0.0f, 0.0f, 1.0f));
    GameObject* shot = Gun::instance->bulletPool->SpawnObject({3.0f, 5.0f, 0.0f}, down);
    std::vector<std::string> log;
    for (int i = 0; i < 10; ++i) {
        scene->frame(0.02f);
        for (std::string& entry : ContactLog::take())
            if (entry.ends_with("(Dig)")) log.push_back(std::move(entry));
    }
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "level.CollisionEnter(Dig)") << "a solid contact, before or with the floor hit";
    EXPECT_EQ(shot->transform().children().size(), 2u);
    const GameObject* dig = scene->findPath(shot->path() + "/Dig");
    ASSERT_NE(dig, nullptr);
    EXPECT_EQ(dig->tag(), "PlayerBullet");
    // The solid part could be stopped or pushed by the ground it touches. The flight must still
    // end through the bullet's own floor hit, and the body must hold no velocity left over from
    // the contact.
    EXPECT_FALSE(shot->activeSelf()) << "the floor used the bullet up";
    EXPECT_EQ(shot->GetComponent<Rigidbody2D>()->getVelocity(), glm::vec2(0.0f)) << "and nothing pushed it";
}

} // namespace
} // namespace hex::test
