// The thrown bomb: its timeline from the throw to its return, the damage area's 0.1 s and who it
// hits, the strike values from the stat sheet (damage with its bonus, size), the blast objects'
// nine-step lifetime, and the scene checks around it. Strikes come from "MtkPool" in the witch's
// small scene (WitchRig, no gravity), one physics step per frame; crates tagged "Enemy" stand in
// for enemies.
#include <stdexcept>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/GameSetup.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/serial/SceneLoader.h"
#include "projectiles/Mtk1.h"
#include "tests/player/WitchRig.h"

namespace hex::test {
namespace {

using ::testing::HasSubstr;

// Puts a one-shell bomb pool and a one-copy blast pool into the witch's scene, with the witch
// thirty units left of the strikes at x = 0. The order in a test matters: change sheetFields and
// extraObjects first, since build() turns them into the scene, then run a frame, then call
// strike(), then step frames and read the shell or the crates. Changes to the sheet after build()
// go through sheet() instead.
struct StrikeRig : WitchRig {
    StrikeRig() {
        start = {-30.0f, kStandY};
        gunFields = {{"boomPool", "/MtkPool"}, {"power", 0}};
        // The Mtk1 fields name the children below them. Fx and Area start switched off, so seeing
        // one active means the strike itself turned it on. The Area radius of 1 is the base that
        // the crate positions and the size cases are measured against.
        dir.write("strike.json",
                  R"({"name": "Strike", "tag": "PlayerBullet", "layer": "Bomb", "active": false,
          "components": [
            {"type": "Rigidbody2D", "bodyType": "dynamic", "gravityScale": 1},
            {"type": "CircleCollider2D", "radius": 0.3},
            {"type": "Mtk1", "fx": "Fx", "trigger": "Area", "pic": "Pic"}],
          "children": [
            {"name": "Pic"},
            {"name": "Fx", "active": false},
            {"name": "Area", "layer": "Bomb", "active": false,
             "components": [{"type": "CircleCollider2D", "radius": 1, "isTrigger": true}]}]})");
        dir.write("blast.json",
                  R"({"name": "Blast", "active": false, "components": [{"type": "MtkTrigger"}]})");
        // One copy per pool is what the tests lean on: a second throw gets the same Mtk1 back, so
        // references taken from the first stay comparable. It also means that two blasts out at
        // once need one more copy than the blast pool starts with.
        const auto pool = [](const char* name, const char* file) {
            return json{
                {"name", name},
                {"components", {{{"type", "ObjPoolNew"}, {"objectToPool", file}, {"startAmount", 1}}}}};
        };
        extraObjects.push_back(pool("MtkPool", "strike.json"));
        extraObjects.push_back(pool("MtkPool2", "blast.json"));
    }

    // A still strike from the gun's bomb pool at `at`.
    Mtk1& strike(glm::vec2 at) {
        // The quaternion is the identity, since glm takes w first. A shell must have gone home, 71
        // frames after its throw, before this can hand out the same one again.
        GameObject* shell = gun().boomPool->SpawnObject({at, 0.0f}, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        return *shell->GetComponent<Mtk1>();
    }
    // activeSelf ignores parents, so a part may keep its own flag set while the shell is switched
    // off in the pool. Asking for both flags counts a part as on only during a throw.
    bool on(Mtk1& m, const ObjectRef& part) { return m.gameObject().activeSelf() && part->activeSelf(); }
    float heal(const std::string& path) { return object(path).GetComponent<Enemy>()->heal; }
};

// --- The timeline ----------------------------------------------------------------------------

TEST(Strike, FallsOneSecondThenStopsOpensItsAreaForATenthAndGoesHome) {
    StrikeRig rig;
    rig.build();
    rig.frames(1);
    Mtk1& m = rig.strike({0.0f, 5.0f});
    auto& body = *m.GetComponent<Rigidbody2D>();
    // The sideways speed gives detonation something to stop. In a scene without gravity a shell at
    // rest would pass the position checks below even if nothing halted it.
    body.setVelocity({2.0f, 0.0f});
    EXPECT_EQ(body.gravityScale, 1.0f);

    // The frame (of 0.02 s after the throw) at which each thing was first seen.
    int detonated = -1, areaOpen = -1, areaClosed = -1, home = -1;
    std::vector<int> blastsOut;
    glm::vec3 stoppedAt{0.0f};
    for (int f = 1; f <= 80; ++f) {
        rig.frames(1);
        blastsOut.push_back(rig.activeCopies("/MtkPool2"));
        if (detonated < 0 && rig.on(m, m.fx)) {
            detonated = f;
            stoppedAt = m.transform().position();
            EXPECT_FALSE(m.pic->activeSelf()) << "the shell's look goes at detonation";
        }
        if (areaOpen < 0 && rig.on(m, m.trigger)) areaOpen = f;
        if (areaOpen > 0 && areaClosed < 0 && !m.trigger->activeSelf()) areaClosed = f;
        // Requiring a detonation first keeps a shell that switched off too early from being
        // recorded as home.
        if (detonated > 0 && home < 0 && !m.gameObject().activeSelf()) home = f;
        if (detonated > 0 && home < 0) {
            EXPECT_EQ(m.transform().position(), stoppedAt) << "frame " << f;
        }
    }
    EXPECT_EQ(detonated, 50) << "one second";
    EXPECT_EQ(areaOpen, 51) << "the next physics step";
    EXPECT_EQ(areaClosed, 56) << "0.1 s later";
    EXPECT_EQ(home, 71) << "0.3 s after that";
    EXPECT_FALSE(m.fx->activeSelf());
    EXPECT_EQ(body.gravityScale, 0.0f);
    EXPECT_EQ(body.getVelocity(), glm::vec2(0.0f));
    // The shell goes to the end of the pool's queue, ready for a later throw.
    EXPECT_EQ(rig.object("/MtkPool").GetComponent<ObjPoolNew>()->thePool.back().get(), &m.gameObject());

    // Two blast objects, spawned as the area opens and as it closes, nine physics steps each.
    const std::vector<int> expected = [] {
        // Entry f - 1 stands for frame f, one for each of the 80 frames stepped above. The first
        // blast covers frames 51 to 59 and the second 56 to 64, so frames 56 to 59 expect two at
        // once. Changing the loop length means changing this size too.
        std::vector<int> out(80, 0);
        for (int f = 51; f < 60; ++f)
            out[f - 1] += 1;
        for (int f = 56; f < 65; ++f)
            out[f - 1] += 1;
        return out;
    }();
    EXPECT_EQ(blastsOut, expected);
}

TEST(Strike, AThrowFromTheSameShellStartsItsFallAgain) {
    StrikeRig rig;
    rig.build();
    rig.frames(1);
    Mtk1& first = rig.strike({0.0f, 5.0f});
    // 75 frames go past the return at frame 71, so the pool's queue holds the shell again.
    rig.frames(75);
    ASSERT_FALSE(first.gameObject().activeSelf());
    Mtk1& again = rig.strike({0.0f, 5.0f});
    ASSERT_EQ(&again, &first) << "the pool's one shell";
    EXPECT_TRUE(again.pic->activeSelf());
    EXPECT_EQ(again.GetComponent<Rigidbody2D>()->gravityScale, 1.0f);
    // Checking at 49 and again at 50 pins the countdown to a full second. Time left over from the
    // first throw would show the effect early.
    rig.frames(49);
    EXPECT_FALSE(again.fx->activeSelf());
    rig.frames(1);
    EXPECT_TRUE(again.fx->activeSelf());
}

// --- The area --------------------------------------------------------------------------------

struct AreaCase {
    const char* name;
    // The frame is counted from 1, so 0 matches no step of the loop and the crate is placed by its
    // start position instead.
    int enterAt; // frame after the throw at which the crate is moved into the area; 0: there from the start
    bool hit;
};

class Area : public ::testing::TestWithParam<AreaCase> {};

TEST_P(Area, HitsWhatIsInsideOrComesInWhileItIsOpen) {
    StrikeRig rig;
    rig.sheetFields = {{"boom_attack_lv", 0}};
    rig.extraObjects.push_back(crateAt("Crate", {GetParam().enterAt == 0 ? 0.5f : 10.0f, 5.0f}));
    rig.build();
    rig.frames(1);
    rig.strike({0.0f, 5.0f});
    for (int f = 1; f <= 80; ++f) {
        // The move comes before the frame is stepped, so the crate takes part in that frame's
        // physics. This is why 56 still hits: the area is seen closed after frame 56, yet that
        // frame's step still finds the crate inside. A move before frame 57 comes too late.
        if (f == GetParam().enterAt) rig.object("/Crate").transform().setPosition({0.5f, 5.0f, 0.0f});
        rig.frames(1);
    }
    EXPECT_FLOAT_EQ(1000.0f - rig.heal("/Crate"), GetParam().hit ? 600.0f : 0.0f)
        << "6 x damage (attack 100) once, however long it stays";
}

INSTANTIATE_TEST_SUITE_P(Cases, Area,
                         ::testing::Values(AreaCase{"InsideWhenItOpens", 0, true},
                                           AreaCase{"InsideBeforeItOpensIsNotHitEarly", 30, true},
                                           AreaCase{"EntersWhileItIsOpen", 53, true},
                                           AreaCase{"EntersInItsLastStep", 56, true},
                                           AreaCase{"EntersJustAfterItCloses", 57, false},
                                           AreaCase{"EntersWhileTheBlastStillShows", 60, false}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(AreaHits, EveryEnemyInsideIsHitOnceAndAnEnemyTagWithoutAnEnemyIsSkipped) {
    StrikeRig rig;
    rig.extraObjects.push_back(crateAt("A", {0.5f, 5.0f}));
    rig.extraObjects.push_back(crateAt("B", {-0.5f, 5.2f}));
    json post = crateAt("Post", {0.0f, 4.5f});
    // The index depends on the order in which crateAt lists its components; reordering them there
    // would remove something else here.
    post["components"].erase(2); // tagged "Enemy", no Enemy behaviour
    rig.extraObjects.push_back(post);
    rig.build();
    rig.frames(1);
    rig.strike({0.0f, 5.0f});
    // 80 frames cover the whole strike, so a throw while the area handles the post would surface
    // here. Each crate should end at 1000 - 600 = 400.
    ASSERT_NO_THROW(rig.frames(80));
    EXPECT_FLOAT_EQ(rig.heal("/A"), 400.0f);
    EXPECT_FLOAT_EQ(rig.heal("/B"), 400.0f);
}

// --- Strike values ---------------------------------------------------------------------------

struct DamageCase {
    int attack;
    int boomAttackLevel;
    // Health lost is 6 x attack x (1 + level / 100). With attack 10 and level 50 that is 6 x 15 =
    // 90; with attack 100 and level -50 it is 6 x 50 = 300, so a negative level weakens the bomb.
    float loss;
};

class StrikeDamage : public ::testing::TestWithParam<DamageCase> {};

TEST_P(StrikeDamage, SixTimesAttackWithTheBombBonus) {
    StrikeRig rig;
    rig.sheetFields = {{"boom_attack_lv", GetParam().boomAttackLevel}};
    rig.extraObjects.push_back(crateAt("Crate", {0.5f, 5.0f}));
    rig.build();
    rig.frames(1);
    // The attack is set before the throw because the shell reads the sheet when it sets up, in the
    // frame stepped after strike(). Dividing the loss by 6 gives the value the shell itself holds,
    // before the area's multiplier.
    rig.sheet().attack = GetParam().attack;
    Mtk1& m = rig.strike({0.0f, 5.0f});
    rig.frames(1);
    EXPECT_FLOAT_EQ(m.damage, GetParam().loss / 6.0f) << "a first throw takes its values at its set-up";
    rig.frames(70);
    EXPECT_FLOAT_EQ(1000.0f - rig.heal("/Crate"), GetParam().loss);
}

INSTANTIATE_TEST_SUITE_P(Levels, StrikeDamage,
                         ::testing::Values(DamageCase{10, 50, 90.0f}, DamageCase{10, 0, 60.0f},
                                           DamageCase{100, 100, 1200.0f}, DamageCase{100, -50, 300.0f}));

TEST(StrikeValues, UpgradesApplyFromTheNextThrowAndAStrikeInFlightKeepsItsOwn) {
    StrikeRig rig;
    rig.build();
    rig.frames(1);
    Mtk1& m = rig.strike({0.0f, 5.0f});
    rig.frames(1);
    EXPECT_FLOAT_EQ(m.damage, 100.0f);
    // The first throw has already taken its values, so these levels must leave it at damage 100
    // and scale 1 until it is home.
    rig.sheet().boom_attack_lv = 50;
    rig.sheet().boom_range_add_lv = 100;
    rig.frames(10);
    EXPECT_FLOAT_EQ(m.damage, 100.0f);
    EXPECT_EQ(m.transform().localScale(), glm::vec3(1.0f));
    rig.frames(70);
    ASSERT_EQ(&rig.strike({0.0f, 5.0f}), &m);
    // No frame runs between this throw and the checks: a reused shell takes its values as it is
    // spawned, unlike a first throw, which needs a frame to set up. Level 50 gives 100 x 1.5 = 150
    // and range level 100 gives a scale of 1 + 1 = 2.
    EXPECT_FLOAT_EQ(m.damage, 150.0f);
    EXPECT_EQ(m.transform().localScale(), glm::vec3(2.0f));
}

struct ScaleCase {
    int rangeLevel;
    // The scale is 1 + rangeLevel / 100, and it multiplies the area's radius of 1. Level 50
    // reaches 1.5, just short of the crate at 1.6, while level 100 reaches 2.0 and hits it.
    float k;
    bool reachesTheFarCrate; // 1.6 from the centre: beyond the area's radius of 1 unless grown
};

class StrikeSize : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(StrikeSize, TheShellItsAreaAndBlastGrowWithTheRangeLevel) {
    StrikeRig rig;
    rig.sheetFields = {{"boom_range_add_lv", GetParam().rangeLevel}};
    rig.extraObjects.push_back(crateAt("Far", {1.6f + 0.3f, 5.0f}));
    rig.build();
    rig.frames(1);
    Mtk1& m = rig.strike({0.0f, 5.0f});
    rig.frames(1);
    EXPECT_EQ(m.transform().localScale(), glm::vec3(GetParam().k));
    rig.frames(70);
    // Any loss of health counts as reached; the amount is left to the damage cases.
    EXPECT_EQ(rig.heal("/Far") < 1000.0f, GetParam().reachesTheFarCrate);
}

INSTANTIATE_TEST_SUITE_P(Levels, StrikeSize,
                         ::testing::Values(ScaleCase{0, 1.0f, false}, ScaleCase{50, 1.5f, false},
                                           ScaleCase{100, 2.0f, true}, ScaleCase{-50, 0.5f, false}));

struct RangeLoadCase {
    // The limit follows from the scale: -99 leaves 0.01, still above zero, while -100 gives
    // exactly 0 and -250 a negative size.
    int level;
    bool refused;
};

class RangeLevelAtLoad : public ::testing::TestWithParam<RangeLoadCase> {};

TEST_P(RangeLevelAtLoad, ALevelThatWouldShrinkTheStrikeToNothingIsRefused) {
    StrikeRig rig;
    rig.sheetFields = {{"boom_range_add_lv", GetParam().level}};
    if (!GetParam().refused) {
        EXPECT_NO_THROW(rig.build());
        return;
    }
    try {
        rig.build();
        // FAIL returns from the test rather than throwing, so the handler below sees just the
        // loader's error. That error has to name the file, the object, the field and the bound.
        FAIL() << "loaded";
    } catch (const std::exception& e) {
        EXPECT_THAT(e.what(), HasSubstr("witch.json"));
        EXPECT_THAT(e.what(), HasSubstr("/Player"));
        EXPECT_THAT(e.what(), HasSubstr("boom_range_add_lv"));
        EXPECT_THAT(e.what(), HasSubstr("above -100"));
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, RangeLevelAtLoad,
                         ::testing::Values(RangeLoadCase{-99, false}, RangeLoadCase{-100, true},
                                           RangeLoadCase{-250, true}));

struct MissingCase {
    const char* name;
    const char* removedPool; // root object taken out of the rig
    const char* field;       // what the error names
};

class StrikeSceneErrors : public ::testing::TestWithParam<MissingCase> {};

TEST_P(StrikeSceneErrors, AMissingPoolIsNamedWhenTheFirstStrikeSetsUp) {
    StrikeRig rig;
    json kept = json::array();
    for (const json& o : rig.extraObjects)
        if (o["name"] != GetParam().removedPool) kept.push_back(o);
    rig.extraObjects = kept;
    // With MtkPool gone the gun still needs something to throw from. Spare supplies the same shell
    // under another name, so the throw succeeds and the shell's own search for "MtkPool" is what
    // fails. Starting with 0 copies, it has to make the shell on demand.
    if (std::string(GetParam().removedPool) == "MtkPool")
        rig.extraObjects.push_back(
            {{"name", "Spare"},
             {"components",
              {{{"type", "ObjPoolNew"}, {"objectToPool", "strike.json"}, {"startAmount", 0}}}}});
    rig.gunFields["boomPool"] = std::string(GetParam().removedPool) == "MtkPool" ? "/Spare" : "/MtkPool";
    rig.build();
    rig.frames(1);
    // The throw stays outside the try block: the error is due in the next frame, when the shell
    // sets up, and one raised here would fail the test.
    rig.strike({0.0f, 5.0f});
    try {
        rig.frames(1);
        FAIL() << "no error";
    } catch (const std::logic_error& e) {
        EXPECT_THAT(e.what(), HasSubstr(GetParam().field));
        EXPECT_THAT(e.what(), HasSubstr(std::string("\"") + GetParam().removedPool + "\""));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, StrikeSceneErrors,
                         ::testing::Values(MissingCase{"NoShellPool", "MtkPool", "Mtk1.pool"},
                                           MissingCase{"NoBlastPool", "MtkPool2", "Mtk1.pool2"}),
                         [](const auto& test) { return std::string(test.param.name); });

// --- The shipped scene -----------------------------------------------------------------------

TEST(ShippedStrike, TheGunThrowsFromThePoolTheStrikeReturnsToAndItsBlastsComeHome) {
    SceneLoader loader(gameTypes());
    auto scene = startScene(loader.loadScene(std::string(HEXGUN_SOURCE_DIR) + "/scene/sandbox.json"), 1);
    scene->frame(0.02f);
    Gun& gun = *Gun::instance;
    EXPECT_EQ(gun.boomPool->gameObject().name(), "MtkPool");
    // Counts the pool's active children, which are the copies now in use.
    const auto out = [&](const char* pool) {
        int n = 0;
        for (Transform* child : scene->findPath(pool)->transform().children())
            n += child->gameObject().activeSelf() ? 1 : 0;
        return n;
    };
    gun.MobileSkill();
    EXPECT_EQ(out("/MtkPool"), 1);
    // 100 frames of 0.02 s make 2 s, longer than the 1.42 s (71 frames) a strike takes to return
    // and the 64 frames until its last blast ends.
    for (int i = 0; i < 100; ++i)
        scene->frame(0.02f);
    EXPECT_EQ(out("/MtkPool"), 0) << "back where the gun takes it from";
    EXPECT_EQ(out("/MtkPool2"), 0);
    EXPECT_EQ(scene->findPath("/MtkPool")->transform().children().size(), 4u) << "no copies made";
}

} // namespace
} // namespace hex::test
