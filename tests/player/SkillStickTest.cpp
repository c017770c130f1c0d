// Letting go of the skill stick throws a bomb (the skill control's throw, with its cooldown)
// toward where the stick last pointed; holding it only aims. The touch stick, the right mouse
// button and the gamepad's shoulder all drive that one stick, so this is every device's throw.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "platform/physics/Rigidbody2D.h"
#include "tests/player/WitchRig.h"

namespace hex::test {
namespace {

GameObject* thrownBomb(WitchRig& rig) {
    for (Transform* child : rig.object("/PoolBoom").transform().children())
        if (child->gameObject().activeSelf()) return &child->gameObject();
    return nullptr;
}

struct ReleaseCase {
    const char* name;
    glm::vec2 aim;
    int heldFrames;
    bool coolingDown; // a throw from the bomb button just before
    int throws;       // by the release
};

class SkillRelease : public ::testing::TestWithParam<ReleaseCase> {};

TEST_P(SkillRelease, LettingGoThrowsTowardTheLastAim) {
    const ReleaseCase& c = GetParam();
    WitchRig rig;
    rig.start = {0.0f, 3.0f};
    rig.floor = nullptr;
    rig.ctrlFields = {{"G", 0}}; // she hangs still in the air
    rig.build();
    rig.frames(1);
    if (c.coolingDown) rig.gun().MobileSkill();
    const int before = rig.activeCopies("/PoolBoom");

    rig.input().setStick(Stick::Skill, c.aim);
    rig.frames(c.heldFrames);
    EXPECT_EQ(rig.activeCopies("/PoolBoom"), before) << "holding only aims";
    rig.input().setStick(Stick::Skill, {0.0f, 0.0f});
    rig.frames(1);
    EXPECT_EQ(rig.activeCopies("/PoolBoom") - before, c.throws);
    rig.frames(1);
    EXPECT_EQ(rig.activeCopies("/PoolBoom") - before, c.throws) << "one release, one throw";

    if (c.throws == 1 && !c.coolingDown) {
        const glm::vec2 v = thrownBomb(rig)->GetComponent<Rigidbody2D>()->getVelocity();
        const glm::vec2 aim = c.aim / std::sqrt(c.aim.x * c.aim.x + c.aim.y * c.aim.y);
        EXPECT_NEAR(v.x / 3.0f, aim.x, 1e-3f) << "impulse 6 on a bomb of mass 2 along the aim";
        EXPECT_NEAR(v.y / 3.0f, aim.y, 1e-3f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SkillRelease,
    ::testing::Values(ReleaseCase{"ReleasedAfterAimingRight", {1.0f, 0.0f}, 10, false, 1},
                      ReleaseCase{"ReleasedAfterAimingUpLeft", {-0.6f, 0.8f}, 3, false, 1},
                      ReleaseCase{"ReleasedAfterOneFrame", {0.0f, 1.0f}, 1, false, 1},
                      ReleaseCase{"ReleasedDuringTheCooldown", {1.0f, 0.0f}, 5, true, 0}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(SkillRelease, AStickThatWasNeverPushedThrowsNothing) {
    WitchRig rig;
    rig.floor = nullptr;
    rig.build();
    rig.input().setStick(Stick::Skill, {0.0f, 0.0f});
    rig.frames(5);
    EXPECT_EQ(rig.activeCopies("/PoolBoom"), 0);
}

} // namespace
} // namespace hex::test
