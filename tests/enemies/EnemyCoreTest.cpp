// What every enemy shares: its health scaled by the difficulty level when it is activated, the
// kind-0 discharge after a hit, a fresh start for each pooled life (nothing left over from a
// discharge, blink or lunge cut short by death; the lunger running again), the kind step in the
// frame of death, and the scene errors that name what is missing.
#include <stdexcept>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/media/Animator.h"
#include "tests/player/WitchRig.h"

namespace hex::test {
namespace {

using ::testing::HasSubstr;


// Puts enemies into the witch's rig, writes their `heal` or the difficulty level directly, steps
// frames and reads flags, child objects and pools. A life ends when a frame finds no health left;
// the enemy then waits inactive in its pool, and this helper takes one out again, unrotated, which
// activates it and starts the next life. The tests keep their Enemy pointer across both steps,
// because a pooled enemy is deactivated and not destroyed. In the frame of death the kind step
// still runs after the death check, which is why several tests look for state left behind by it.
// The error tests at the end leave out one object, component or field at a time and look for its
// name in the message.
GameObject& respawn(WitchRig& rig, const char* pool, glm::vec3 at) {
    return *rig.object(pool).GetComponent<ObjPoolNew>()->SpawnObject(at, glm::quat(1, 0, 0, 0));
}

// --- health by difficulty level --------------------------------------------------------------

struct LevelCase {
    const char* name;
    int level;
    float health; // of a baseHealth of 1000, in single precision as the game computes it
};

class HealthByLevel : public ::testing::TestWithParam<LevelCase> {};

// The level is set before the crate leaves its pool, because the health is worked out during
// activation: both values are read right after the spawn, with no frame run. Raising the level by
// 4 afterwards would show any later recalculation within the three frames.
TEST_P(HealthByLevel, IsTakenAtActivationAndKeptWhenTheLevelRises) {
    WitchRig rig;
    rig.build();
    rig.frames(1);
    rig.object("/TimeLevel").GetComponent<TimeLevelCtrl>()->timeLevel = GetParam().level;
    GameObject& crate = respawn(rig, "/Enemy02Pool", {8, 0.3f, 0});
    Enemy& enemy = *crate.GetComponent<Enemy>();
    EXPECT_EQ(enemy.heal, GetParam().health);
    EXPECT_EQ(enemy.healMax, GetParam().health);

    rig.object("/TimeLevel").GetComponent<TimeLevelCtrl>()->timeLevel += 4;
    rig.frames(3);
    EXPECT_EQ(enemy.heal, GetParam().health) << "a life keeps the health it started with";
}

// The cases fit a factor of 1 + 0.3 per level: level 3 gives 1.9 and level 10 gives 4. The odd
// digits of 1900.0001220703125 are the next float above 1900, where floats lie 1/8192 apart, so
// the exact comparison holds only for the same single precision arithmetic.
INSTANTIATE_TEST_SUITE_P(Levels, HealthByLevel,
                         ::testing::Values(LevelCase{"LevelZeroIsTheBaseHealth", 0, 1000.0f},
                                           LevelCase{"LevelThreeIsOnePointNineTimes", 3, 1900.0001220703125f},
                                           LevelCase{"LevelTenIsFourTimes", 10, 4000.0f}),
                         [](const auto& test) { return std::string(test.param.name); });

// --- kind 0's discharge ----------------------------------------------------------------------

struct Discharger {
    // The three pointers below lead into this rig, so they are good only as long as it lives, and
    // they can be set only after build() has made the objects.
    WitchRig rig;
    Enemy* enemy = nullptr;
    GameObject* lightning = nullptr;
    GameObject* hit = nullptr;

    Discharger() {
        rig.extraObjects = {enemyAt(0, {8.0f, 3.0f})};
        rig.build();
        enemy = &enemyOf(rig);
        lightning = &rig.object("/Enemy/Lightning");
        hit = &rig.object("/Enemy/Hit");
    }
    // Both children must be active; a test that has to catch only one of them showing compares the
    // two itself.
    bool shown() const { return lightning->activeSelf() && hit->activeSelf(); }
};

TEST(Discharge, TwoHitsASecondApartShowTheLightningFromHalfASecondToTwoAndAHalfOnly) {
    Discharger d;
    d.enemy->heal -= 10.0f; // at 0 s
    std::vector<int> shownFrames;
    // Six seconds leave room for a second discharge to be seen. If the hit before frame 65 started
    // its own, it would show from frame 97 to frame 224.
    for (int frame = 1; frame <= 64 * 6; ++frame) {
        if (frame == 65) d.enemy->heal -= 10.0f; // at 1 s
        d.rig.frames64(1);
        if (d.shown()) shownFrames.push_back(frame);
        ASSERT_EQ(d.lightning->activeSelf(), d.hit->activeSelf());
    }
    // Must stop the test here, since front() and back() of an empty vector are undefined.
    ASSERT_FALSE(shownFrames.empty());
    // The hit lands before frame 1, which sees it and starts the discharge at 1/64 s.
    EXPECT_EQ(shownFrames.front(), 33) << "0.5 s after the frame that noticed the hit";
    // Two seconds are 128 frames, and 33 + 128 - 1 = 160.
    EXPECT_EQ(shownFrames.back(), 160) << "for 2 s";
    EXPECT_EQ(shownFrames.size(), 128u) << "once: the second hit starts no discharge of its own";
    EXPECT_FALSE(d.enemy->lightninging);
    EXPECT_EQ(d.enemy->heal, 80.0f);

    d.enemy->heal -= 1.0f; // the health after both hits is the new mark: any less discharges
    // The frame that notices the hit is the first of these, so the lightning shows from the 33rd
    // to the 160th; 40 lies inside that span.
    d.rig.frames64(40);
    EXPECT_TRUE(d.shown());
}

TEST(Discharge, AKindZeroKilledMidDischargeStartsItsNextLifeHiddenAndDischargesAgain) {
    Discharger d;
    d.enemy->heal -= 10.0f;
    // Forty frames are past the half second of delay and well before the end, so the death below
    // cuts a discharge that is showing.
    d.rig.frames64(40);
    ASSERT_TRUE(d.shown());
    d.enemy->heal = 0.0f;
    d.rig.frames64(1);
    ASSERT_FALSE(d.enemy->gameObject().activeSelf());

    // A pool's number is the kind plus one: kind 0 waits in Enemy01Pool, kind 6 in Enemy07Pool,
    // kind 10 in Enemy11Pool.
    respawn(d.rig, "/Enemy01Pool", {8, 3, 0});
    EXPECT_FALSE(d.shown()) << "no lightning left over from the last life";
    EXPECT_FALSE(d.enemy->lightninging);
    d.enemy->heal -= 10.0f;
    d.rig.frames64(40);
    EXPECT_TRUE(d.shown()) << "the new life discharges";
}

TEST(Discharge, TheKindStepInTheFrameOfDeathStartsNothingThatRunsOrLasts) {
    Discharger d;
    d.rig.frames64(1);
    // One value serves both checks: -5 is at or below 0, so the enemy dies, and it is less than
    // the health last seen, so the kind step takes it for a new hit.
    d.enemy->heal = -5.0f; // death and, in the same frame's kind step, new damage
    d.rig.frames64(1);
    ASSERT_FALSE(d.enemy->gameObject().activeSelf());
    ASSERT_TRUE(d.enemy->lightninging) << "set by the kind step of the frame of death";
    // 200 frames are 3.125 s, longer than the 2.5 s a whole discharge takes from start to end, so
    // a delayed one would have begun by now.
    d.rig.frames64(200);
    EXPECT_FALSE(d.shown()) << "the discharge begun on the pooled enemy never runs";

    respawn(d.rig, "/Enemy01Pool", {8, 3, 0});
    d.enemy->heal -= 10.0f;
    d.rig.frames64(40);
    EXPECT_TRUE(d.shown()) << "and its flag did not stop the next life discharging";
}

// --- the frame of death ------------------------------------------------------------------------

TEST(FrameOfDeath, AShooterWhoseConditionHoldsFiresOnceMore) {
    WitchRig rig;
    rig.extraObjects = {enemyAt(2, {8.0f, 3.0f}, {{"playerinAttack", true}, {"cd", 100}})};
    rig.build();
    rig.frames64(1);
    // Pushing the last shot this far back lets the cooldown of 100 count as over, so the shot in
    // the next frame depends only on the kind step running after the death.
    enemyOf(rig).timeOld = -1000.0f;
    enemyOf(rig).heal = 0.0f;
    rig.frames64(1);
    EXPECT_FALSE(rig.object("/Enemy").activeSelf());
    EXPECT_EQ(rig.activeCopies("/Enemy03BulletPool"), 1);
}

struct LungerRig {
    WitchRig rig;
    Enemy* enemy = nullptr;
    // The default place is within the lunge distance of 6 from the player; a test that wants
    // patrol instead passes a place far below.
    explicit LungerRig(glm::vec2 at = {3.0f, WitchRig::kStandY}) {
        rig.extraObjects = {enemyAt(10, at)};
        rig.build();
        enemy = &enemyOf(rig);
    }
    Animator& animator() { return *rig.object("/Enemy/Pic").GetComponent<Animator>(); }
};

TEST(FrameOfDeath, ALungerKilledAsItStartsALungeChasesAndLungesInItsNextLife) {
    LungerRig l;
    l.enemy->heal = 0.0f; // its first frame: dies, then its kind step starts a lunge
    l.rig.frames64(1);
    ASSERT_FALSE(l.enemy->gameObject().activeSelf());
    ASSERT_TRUE(l.enemy->atking) << "set by the kind step of the frame of death";

    respawn(l.rig, "/Enemy11Pool", {3, WitchRig::kStandY, 0});
    // Both flags are read before any frame of the new life, so the activation itself has to clear
    // them; a leftover `atking` would otherwise hide whether the next lunge was started afresh.
    EXPECT_FALSE(l.enemy->atking);
    EXPECT_FALSE(l.enemy->shanshuoing);
    l.rig.frames64(1);
    EXPECT_TRUE(l.enemy->atking) << "the player is within 6: it lunges again";
}

TEST(PooledLives, TheLungerRunsAgainInEveryLife) {
    LungerRig l({-20.0f, -10.0f}); // the player more than 5 above: patrol, which leaves "Run" alone
    l.rig.frames64(1);
    ASSERT_TRUE(l.animator().GetBool("Run"));
    l.enemy->heal = 0.0f;
    l.rig.frames64(1);
    ASSERT_FALSE(l.animator().GetBool("Run")) << "a pooled picture forgets its flags";
    respawn(l.rig, "/Enemy11Pool", {-20, -10, 0});
    // Patrol does not write "Run", so the flag can only come back through the start of the new
    // life.
    l.rig.frames64(2);
    EXPECT_TRUE(l.animator().GetBool("Run"));
}

TEST(PooledLives, TheCrawlTurnsOnlyOnTheScheduleOfTheCurrentLife) {
    WitchRig rig;
    rig.extraObjects = {enemyAt(6, {8.0f, 3.0f}, {{"leftSelf", true}})};
    rig.build();
    Enemy& crawler = enemyOf(rig);
    // Three seconds is half of the 6 s between turns, so the first life dies with a turn still
    // pending.
    rig.frames64(64 * 3);
    crawler.heal = 0.0f;
    rig.frames64(1);
    respawn(rig, "/Enemy07Pool", {8, 3, 0}); // at 3 s: its turns fall at 9 s, 15 s, ...
    ASSERT_TRUE(crawler.leftSelf);
    // This runs to two frames before the new life's own turn. It passes 6 s of scene time on the
    // way, where a turn left over from the first life would have flipped `leftSelf`.
    rig.frames64(64 * 6 - 2);
    EXPECT_TRUE(crawler.leftSelf) << "the last life's turn at 6 s was cancelled with it";
    rig.frames64(2);
    EXPECT_FALSE(crawler.leftSelf) << "6 s into this life";
}

// --- scene errors ------------------------------------------------------------------------------

struct MissingCase {
    const char* name;
    int kind;
    // Name of the rig object that is not put into the scene.
    const char* leaveOut;
    // Each of these must appear in the message; the escaped quotes are part of the expected text.
    std::vector<std::string> fragments;
};

class Missing : public ::testing::TestWithParam<MissingCase> {};

TEST_P(Missing, IsAnErrorNamingTheEnemyAndWhatIsMissing) {
    const MissingCase& c = GetParam();
    WitchRig rig;
    rig.extraObjects = {enemyAt(c.kind, {8.0f, 3.0f})};
    rig.leaveOut = {c.leaveOut};
    try {
        rig.build();
        // Some missing objects are noticed while loading and others only once frames run, so both
        // steps stand in the same try block.
        rig.frames(2);
        FAIL() << "no error";
    } catch (const std::exception& e) { // made at load: the loader adds the file as a SceneError
        EXPECT_THAT(e.what(), HasSubstr("/Enemy"));
        for (const std::string& fragment : c.fragments)
            EXPECT_THAT(e.what(), HasSubstr(fragment));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Objects, Missing,
    ::testing::Values(MissingCase{"TheDifficultyClock", 1, "TimeLevel", {"Enemy", "\"TimeLevel\""}},
                      MissingCase{"ThePlayer", 1, "Player", {"Enemy", "\"Player\""}},
                      MissingCase{"TheDeathEffectsPool", 1, "PoolEnemyDead", {"Enemy", "\"PoolEnemyDead\""}},
                      MissingCase{"ItsOwnPool", 6, "Enemy07Pool", {"Enemy", "\"Enemy07Pool\""}},
                      MissingCase{
                          "ItsBulletPool", 8, "Enemy08bulletPool", {"Enemy", "\"Enemy08bulletPool\""}}),
    [](const auto& test) { return std::string(test.param.name); });

// Unlike the cases above, the whole rig is present here and the enemy itself lacks a component.
struct PartCase {
    const char* name;
    int kind;
    const char* remove; // component type taken off the enemy
    std::vector<std::string> fragments;
};

class MissingPart : public ::testing::TestWithParam<PartCase> {};

TEST_P(MissingPart, IsAnErrorWhenTheEnemyIsMade) {
    const PartCase& c = GetParam();
    WitchRig rig;
    json enemy = enemyAt(c.kind, {8.0f, 3.0f});
    json& parts = enemy["components"];
    for (auto it = parts.begin(); it != parts.end(); ++it)
        if ((*it)["type"] == c.remove) {
            parts.erase(it);
            // The loop must end here, because erasing an element makes the iterator unusable.
            break;
        }
    rig.extraObjects = {enemy};
    try {
        rig.build();
        FAIL() << "no error";
    } catch (const std::exception& e) {
        EXPECT_THAT(e.what(), HasSubstr("/Enemy: Enemy"));
        for (const std::string& fragment : c.fragments)
            EXPECT_THAT(e.what(), HasSubstr(fragment));
    }
}

// Kind 9 appears twice because it needs both a body and an agent, and each is taken away on its
// own.
INSTANTIATE_TEST_SUITE_P(
    Parts, MissingPart,
    ::testing::Values(PartCase{"TheJumpersBody", 4, "Rigidbody2D", {"Rigidbody2D", "kind 4"}},
                      PartCase{"TheBombersBody", 9, "Rigidbody2D", {"Rigidbody2D", "kind 9"}},
                      PartCase{"TheFlyersAgent", 5, "NavAgent", {"NavAgent", "kind 5"}},
                      PartCase{"TheBombersAgent", 9, "NavAgent", {"NavAgent", "kind 9"}},
                      PartCase{"TheStalkersAgent", 11, "NavAgent", {"NavAgent", "kind 11"}}),
    [](const auto& test) { return std::string(test.param.name); });

struct FieldCase {
    const char* name;
    int kind;
    const char* field; // left unset
};

class MissingField : public ::testing::TestWithParam<FieldCase> {};

TEST_P(MissingField, IsAnErrorNamingItWhenTheEnemyIsMade) {
    const FieldCase& c = GetParam();
    WitchRig rig;
    // nullptr becomes a JSON null, which is how the case leaves the field unset. Only build()
    // follows, without frames, so the error has to come while the enemy is made.
    rig.extraObjects = {enemyAt(c.kind, {8.0f, 3.0f}, {{c.field, nullptr}})};
    try {
        rig.build();
        FAIL() << "no error";
    } catch (const std::exception& e) {
        EXPECT_THAT(e.what(), HasSubstr("/Enemy: Enemy." + std::string(c.field)));
    }
}

INSTANTIATE_TEST_SUITE_P(Fields, MissingField,
                         ::testing::Values(FieldCase{"TheDischargersLightning", 0, "lightning"},
                                           FieldCase{"TheDischargersHit", 0, "hit"},
                                           FieldCase{"TheWalkersPicture", 1, "pic"},
                                           FieldCase{"TheJumpersPicture", 4, "pic"},
                                           FieldCase{"TheLungersPicture", 10, "pic"}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(MissingPart, AShooterWithoutABulletPoolNamesTheFieldWhenItFirstFires) {
    WitchRig rig;
    rig.extraObjects = {enemyAt(3, {8.0f, 3.0f}, {{"playerinAttack", true}, {"cd", 1}})};
    rig.build();
    // Half a second, less than the cooldown of 1, runs outside the try block: an error before the
    // first shot would fail the test. The 40 frames below bring the total to 72, or 1.125 s, which
    // is past the cooldown.
    rig.frames64(32);
    try {
        rig.frames64(40);
        FAIL() << "no error";
    } catch (const std::logic_error& e) {
        EXPECT_THAT(e.what(), HasSubstr("/Enemy: Enemy.bulletPool"));
    }
}

} // namespace
} // namespace hex::test
