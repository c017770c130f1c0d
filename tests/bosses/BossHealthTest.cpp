// The boss's health record: the frame after `heal` reaches 0 or less the boss is destroyed,
// handles to it report null from then on, and an inactive boss is left alone until it wakes.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "bosses/BossHealth.h"
#include "tests/support/TestScene.h"

namespace hex::test {
namespace {

struct HealthCase {
    const char* name;
    std::vector<float> hits; // taken off 100 between two frames
    bool destroyed;
};

class BossRemoval : public ::testing::TestWithParam<HealthCase> {};

TEST_P(BossRemoval, TheBossGoesTheFrameAfterItsHealthReachesZeroOrLess) {
    TestScene t;
    GameObject& boss = t.scene.createObject("Boss");
    auto* health = boss.AddComponent<BossHealth>();
    health->heal = 100.0f;
    t.scene.awaken(boss);
    const ObjectRef held(&boss); // as a bullet's `boss` holds it
    t.scene.frame(0.02f);
    for (float hit : GetParam().hits)
        health->heal -= hit;
    t.scene.frame(0.02f);
    EXPECT_EQ(held.get() == nullptr, GetParam().destroyed);
    EXPECT_EQ(t.scene.findPath("/Boss") == nullptr, GetParam().destroyed);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BossRemoval,
    ::testing::Values(HealthCase{"ExactlyZero", {100.0f}, true},
                      HealthCase{"BelowZero", {60.0f, 60.0f}, true},
                      HealthCase{"JustBelowAfterUnevenHits", {33.3f, 33.3f, 33.3f, 0.2f}, true},
                      HealthCase{"HealthLeft", {60.0f}, false}, HealthCase{"Untouched", {}, false}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(BossRemoval, AnInactiveBossWaitsUntilItIsWoken) {
    TestScene t;
    GameObject& boss = t.scene.createObject("Boss");
    boss.SetActive(false);
    boss.AddComponent<BossHealth>()->heal = -1.0f;
    t.scene.awaken(boss);
    t.scene.frame(0.02f);
    ASSERT_NE(t.scene.findPath("/Boss"), nullptr);
    boss.SetActive(true);
    t.scene.frame(0.02f);
    EXPECT_EQ(t.scene.findPath("/Boss"), nullptr);
}

} // namespace
} // namespace hex::test
