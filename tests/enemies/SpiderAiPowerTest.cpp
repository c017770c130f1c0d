// The climbing push: a body inside a trigger zone tagged "Spider" gets an upward force of
// `power` each frame, from the zone's continuing contact until it leaves any "Spider" zone.
// A climber without gravity in a small scene, one 0.02 s physics step per frame, so every
// change of its velocity comes from the push.
#include <gtest/gtest.h>

#include "enemies/SpiderAiPower.h"
#include "platform/physics/Rigidbody2D.h"
#include "tests/support/GameScene.h"

namespace hex::test {
namespace {

using nlohmann::json;

constexpr float kStep = 0.02f;

json climber(float power, bool downSpider, bool triggerBody) {
    return {{"name", "Climber"},
            {"components",
             {{{"type", "Rigidbody2D"}, {"gravityScale", 0}, {"mass", 1}},
              {{"type", "BoxCollider2D"}, {"size", {0.5, 0.5}}, {"isTrigger", triggerBody}},
              {{"type", "SpiderAiPower"}, {"power", power}, {"downSpider", downSpider}}}}};
}

json zone(const char* name, const char* tag, bool trigger, float x = 0.0f) {
    return {{"name", name},
            {"tag", tag},
            {"position", {x, 0}},
            {"components", {{{"type", "BoxCollider2D"}, {"size", {6, 6}}, {"isTrigger", trigger}}}}};
}

struct Climb {
    GameScene game;

    void start(const json& objects) {
        game.start(
            {{"settings", {{"physicsStep", kStep}, {"gravity", {0, 0}}, {"tags", {"Spider", "Enemy"}}}},
             {"objects", objects}});
    }
    void frames(int count) { game.frames(count, kStep); }
    SpiderAiPower& power() { return *game.object("/Climber").GetComponent<SpiderAiPower>(); }
    float riseSpeed() { return game.object("/Climber").GetComponent<Rigidbody2D>()->velocity.y; }
};

struct PushCase {
    const char* name;
    json objects;
    bool pushed; // upSpider after a few frames
    bool rises;  // the body gains upward speed
    glm::vec3 v1;
};

class Push : public ::testing::TestWithParam<PushCase> {};

TEST_P(Push, OnlyATriggerZoneTaggedSpiderWithPowerPushes) {
    const PushCase& c = GetParam();
    Climb climb;
    climb.start(c.objects);
    climb.frames(10);
    EXPECT_EQ(climb.power().upSpider, c.pushed);
    EXPECT_EQ(climb.power().v1, c.v1);
    if (c.rises)
        EXPECT_GT(climb.riseSpeed(), 0.5f);
    else
        EXPECT_EQ(climb.riseSpeed(), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Push,
    ::testing::Values(
        PushCase{
            "InsideASpiderZone", {climber(10, false, false), zone("Wall", "Spider", true)}, true, true, {}},
        PushCase{"PowerZeroNeverPushes",
                 {climber(0, false, false), zone("Wall", "Spider", true)},
                 true,
                 false,
                 {}},
        PushCase{"DownSpiderOnlyShowsInV1", {climber(10, true, false)}, false, false, {0, -1, 0}},
        PushCase{"DownSpiderInAZoneStillPushesUp",
                 {climber(10, true, false), zone("Wall", "Spider", true)},
                 true,
                 true,
                 {0, -1, 0}},
        PushCase{"AZoneWithAnotherTag",
                 {climber(10, false, false), zone("Wall", "Enemy", true)},
                 false,
                 false,
                 {}},
        PushCase{"ASolidSpiderCollider",
                 {climber(10, false, true), zone("Wall", "Spider", false)},
                 false,
                 false,
                 {}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(Climb, LeavingOneOfTwoZonesIsMadeGoodByTheOtherOnly) {
    Climb climb;
    climb.start({climber(0, false, false), zone("A", "Spider", true), zone("B", "Spider", true, 2.0f)});
    climb.frames(3);
    ASSERT_TRUE(climb.power().upSpider);

    climb.game.object("/A").transform().setPosition({40, 0, 0});
    climb.frames(2);
    EXPECT_TRUE(climb.power().upSpider) << "zone B's continuing contact sets it again";
    climb.frames(5);
    EXPECT_TRUE(climb.power().upSpider);

    climb.game.object("/B").transform().setPosition({-40, 0, 0});
    climb.frames(1);
    EXPECT_FALSE(climb.power().upSpider);
    climb.frames(5);
    EXPECT_FALSE(climb.power().upSpider);
}

TEST(Climb, AClimberBackFromItsPoolIsNotPushedByTheZoneItLeftWhileAway) {
    Climb climb;
    climb.start({climber(10, false, false), zone("Wall", "Spider", true)});
    climb.frames(3);
    ASSERT_TRUE(climb.power().upSpider);

    GameObject& object = climb.game.object("/Climber");
    object.SetActive(false); // what a pool's ReturnObject does; a deactivated object hears no exit
    object.transform().setPosition({30, 0, 0});
    object.GetComponent<Rigidbody2D>()->velocity = {0, 0};
    object.SetActive(true);
    EXPECT_FALSE(climb.power().upSpider);
    climb.frames(2); // the force of the last frame before it went still acts once
    const float settled = climb.riseSpeed();
    climb.frames(10);
    EXPECT_FALSE(climb.power().upSpider);
    EXPECT_EQ(climb.riseSpeed(), settled) << "no push away from every zone";
}

} // namespace
} // namespace hex::test
