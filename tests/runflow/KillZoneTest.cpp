// The level's outer edge: an enemy that reaches it goes back to its pool unpaid (no money, no
// remains), the witch reaching it ends the run; without it a body off the level's edge falls
// until its rays leave the world.
#include <gtest/gtest.h>

#include "enemies/Enemy.h"
#include "progression/Bullet.h"
#include "tests/player/WitchRig.h"

namespace hex::test {
namespace {

using nlohmann::json;

json killZoneAt(glm::vec2 at) {
    return {{"name", "KillZone"},
            {"position", {at.x, at.y}},
            {"components",
             {{{"type", "BoxCollider2D"}, {"size", {4, 4}}, {"isTrigger", true}}, {{"type", "KillZone"}}}}};
}

TEST(KillZone, AnEnemyThatReachesItGoesBackToItsPoolUnpaid) {
    WitchRig rig;
    rig.extraObjects = {enemyAt(4, {20.0f, 3.0f}), killZoneAt({20.0f, 3.0f})};
    rig.build();
    const int moneyBefore = rig.sheet().money;
    rig.frames(2);
    EXPECT_FALSE(rig.object("/Enemy").activeSelf()) << "back in its pool";
    EXPECT_EQ(rig.sheet().money, moneyBefore) << "an enemy lost off the level pays nothing";
    EXPECT_EQ(rig.activeCopies("/PoolEnemyDead"), 0) << "and leaves no remains";
}

TEST(KillZone, TheWitchReachingItEndsTheRun) {
    WitchRig rig;
    rig.extraObjects = {killZoneAt({0.0f, WitchRig::kStandY})};
    rig.build();
    rig.frames(1);
    EXPECT_EQ(rig.scene->reloadCount(), 1u) << "once, however many of her colliders it meets";
}

} // namespace
} // namespace hex::test
