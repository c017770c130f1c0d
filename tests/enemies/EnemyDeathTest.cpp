// An enemy's death check: damage is a subtraction from `heal` at any time; at the enemy's next
// frame a health at or below 0 is one death, one death effect, one trip back to its pool and one
// reward, however far below 0 the hits went.
#include <algorithm>
#include <stdexcept>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/player/WitchRig.h"

namespace hex::test {
namespace {

using ::testing::HasSubstr;

// Puts one crate with an Enemy component into the witch's rig, overwrites its `heal` and lets one
// frame run the death check. The outcome is then read in four places that must agree: the crate's
// active flag, the queue of its kind's pool, the money and experience on the witch's sheet, and
// the active copies in the death effects' pool. The health is written only after build() and a
// first frame, since activation sets it to the full value.
constexpr glm::vec2 kCrateAt{6.0f, 0.3f};

struct DeathCase {
    const char* name;
    int kind;
    float heal;   // what the hits left
    int expGetLv; // witch_exp_get_lv
    bool dies;
    int exp;          // experience paid for the crate's money of 3
    const char* pool; // where a dead crate waits
};

class Death : public ::testing::TestWithParam<DeathCase> {};

// Looks for this very object by address, so another enemy of the same kind waiting in the pool
// does not count.
bool queued(WitchRig& rig, const char* pool, const GameObject& enemy) {
    const auto& queue = rig.object(pool).GetComponent<ObjPoolNew>()->thePool;
    return std::any_of(queue.begin(), queue.end(), [&](const ObjectRef& r) { return r.get() == &enemy; });
}

TEST_P(Death, AtOrBelowZeroPaysOnceAndGoesBackToItsKindsPool) {
    const DeathCase& c = GetParam();
    WitchRig rig;
    rig.sheetFields = {{"witch_exp_get_lv", c.expGetLv}};
    json enemy = crateAt("Crate", kCrateAt);
    // Relies on the Enemy being the third component that crateAt() lists; a change of order there
    // would put the kind on another component.
    enemy["components"][2]["kind"] = c.kind;
    rig.extraObjects = {enemy};
    rig.build();
    rig.frames(1);
    GameObject& crate = rig.object("/Crate");
    crate.GetComponent<Enemy>()->heal = c.heal;
    rig.frames(1);

    EXPECT_EQ(crate.activeSelf(), !c.dies);
    EXPECT_EQ(queued(rig, c.pool, crate), c.dies);
    EXPECT_EQ(rig.sheet().money, c.dies ? 3 : 0);
    EXPECT_EQ(rig.sheet().exp, c.exp);
    // Stops the test on a wrong count, because the effect's position is read from the pool's first
    // child below.
    ASSERT_EQ(rig.activeCopies("/PoolEnemyDead"), c.dies ? 1 : 0) << "one death effect";
    if (c.dies) {
        EXPECT_EQ(rig.object("/PoolEnemyDead").transform().children().front()->position(),
                  glm::vec3(kCrateAt, 0.0f))
            << "where the enemy stood";
    }

    // Further frames would show a second payment or a second effect if the dead crate were handled
    // again.
    rig.frames(3);
    EXPECT_EQ(rig.sheet().money, c.dies ? 3 : 0) << "paid once";
    EXPECT_EQ(rig.activeCopies("/PoolEnemyDead"), c.dies ? 1 : 0);
}

// Experience is ten times the crate's money of 3 at level 0, and level 5 doubles it to 60. How far
// the health fell below 0 changes nothing: 0 and -5000 both pay 30.
INSTANTIATE_TEST_SUITE_P(
    Cases, Death,
    ::testing::Values(DeathCase{"ExactlyZeroIsDeath", 1, 0.0f, 0, true, 30, "/Enemy02Pool"},
                      DeathCase{"FarBelowZeroIsOneDeath", 1, -5000.0f, 0, true, 30, "/Enemy02Pool"},
                      DeathCase{"ExperienceLevelRaisesTheReward", 1, -1.0f, 5, true, 60, "/Enemy02Pool"},
                      DeathCase{"AnyHealthLeftIsLife", 1, 0.5f, 0, false, 0, "/Enemy02Pool"},
                      DeathCase{"AShooterGoesBackToItsOwnKindsPool", 3, -1.0f, 0, true, 30, "/Enemy04Pool"},
                      DeathCase{"ACrawlerGoesBackToItsOwnKindsPool", 6, -1.0f, 0, true, 30, "/Enemy07Pool"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(Death, TheNextLifeFromThePoolStartsWithFullHealth) {
    WitchRig rig;
    rig.extraObjects = {crateAt("Crate", kCrateAt, 250.0f)};
    rig.build();
    rig.frames(1);
    GameObject& crate = rig.object("/Crate");
    // 250 - 300 leaves -50, so the checks after the respawn also show that no debt is carried into
    // the next life.
    crate.GetComponent<Enemy>()->heal -= 300.0f;
    rig.frames(1);
    ASSERT_FALSE(crate.activeSelf());

    GameObject* again =
        rig.object("/Enemy02Pool").GetComponent<ObjPoolNew>()->SpawnObject({2, 1, 0}, glm::quat(1, 0, 0, 0));
    ASSERT_EQ(again, &crate) << "the pool hands the dead enemy out again";
    EXPECT_EQ(crate.GetComponent<Enemy>()->heal, 250.0f);
    EXPECT_EQ(crate.GetComponent<Enemy>()->healMax, 250.0f);
    EXPECT_TRUE(crate.GetComponent<Enemy>()->alive);
    // Two frames run the death check on the new life; the money staying at 3 shows that it neither
    // died nor paid again.
    rig.frames(2);
    EXPECT_TRUE(crate.activeSelf());
    EXPECT_EQ(rig.sheet().money, 3);
}

TEST(Death, AnEnemyWhosePoolIsMissingNamesIt) {
    WitchRig rig;
    json enemy = crateAt("Crate", kCrateAt);
    enemy["components"][2]["kind"] = 3;
    rig.extraObjects = {enemy};
    rig.leaveOut = {"Enemy04Pool"};
    // Stands outside the try block: the missing pool must not stop the loading, and the error is
    // expected from the first frame.
    rig.build();
    try {
        rig.frames(1);
        FAIL() << "no error";
    } catch (const std::logic_error& e) {
        EXPECT_THAT(e.what(), HasSubstr("/Crate"));
        EXPECT_THAT(e.what(), HasSubstr("\"Enemy04Pool\""));
    }
}

} // namespace
} // namespace hex::test
