// The jointed boss: the head's steering (flung toward 40 above the witch only while more than 40
// below its height line, its own downward force otherwise) and its facing along its flight, up at
// rest; a segment's follow fraction (speed × frame time, held to 1 on long frames) and its facing
// toward its target; the bite of 30 through the PlayerHealth of whatever "Player" collider it
// touches, skipped when there is none.
#include <cmath>
#include <string>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "bosses/Boss01.h"
#include "bosses/Bossjoint.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "player/PlayerHealth.h"
#include "tests/player/WitchRig.h"

namespace hex::test {
namespace {

// The head under a root, as the boss template has it; its height line is the marker `Point`.
json headAt(glm::vec2 at, const json& fields, glm::vec2 velocity = glm::vec2(0.0f)) {
    json head = {{"type", "Boss01"}, {"point", "/Point"}, {"ggg", 0}, {"speed", 0}};
    head.merge_patch(fields);
    return {{"name", "Boss"},
            {"children",
             {{{"name", "Head"},
               {"tag", "Boss"},
               {"position", {at.x, at.y}},
               {"components",
                {{{"type", "Rigidbody2D"},
                  {"bodyType", "dynamic"},
                  {"gravityScale", 0},
                  {"mass", 1},
                  {"freezeRotation", true},
                  {"velocity", {velocity.x, velocity.y}}},
                 {{"type", "CircleCollider2D"}, {"radius", 0.5}, {"isTrigger", true}},
                 head}}}}}};
}

json marker(const std::string& name, glm::vec2 at) {
    return {{"name", name}, {"position", {at.x, at.y}}};
}

struct BossRig : WitchRig {
    BossRig() {
        floor = nullptr;
        moreLayers = json::array({"EnemyAttack"});
    }
    GameObject& head() { return object("/Boss/Head"); }
    glm::vec2 headVelocity() { return head().GetComponent<Rigidbody2D>()->getVelocity(); }
    PlayerHealth& health() { return *player().GetComponent<PlayerHealth>(); }
};

glm::vec2 up(GameObject& o) {
    const glm::vec3 u = o.transform().up();
    return {u.x, u.y};
}
float zDegrees(GameObject& o) {
    return toEulerDegrees(o.transform().rotation()).z;
}

// --- steering ----------------------------------------------------------------------------------

TEST(BossSteering, TenBelowTheLineOnlyItsOwnForceActs) {
    BossRig rig;
    rig.extraObjects = {marker("Point", {0, 10}), headAt({30, 0}, {{"ggg", 4}, {"speed", 12}})};
    rig.build();
    rig.frames(26); // 25 steps of force after the first frame's
    const glm::vec2 v = rig.headVelocity();
    EXPECT_EQ(v.x, 0.0f);
    EXPECT_NEAR(v.y, -4.0f * 0.02f * 25.0f, 1e-4f) << "the force of 4 on a mass of 1, step by step";
}

TEST(BossSteering, FiftyBelowTheLineItIsFlungTowardFortyAboveTheWitch) {
    BossRig rig;
    rig.start = {0.0f, 2.0f};
    rig.extraObjects = {marker("Point", {0, 50}), headAt({30, 0}, {{"ggg", 4}, {"speed", 12}})};
    rig.build();
    for (int frame = 0; frame < 3; ++frame) {
        rig.frames(1);
        const glm::vec3 from = rig.head().transform().position();
        const glm::vec3 to = rig.player().transform().position() + glm::vec3(0, 40, 0);
        const glm::vec3 d = glm::normalize(to - from);
        const glm::vec2 v = rig.headVelocity();
        EXPECT_NEAR(v.x, 12.0f * d.x, 1e-4f) << "frame " << frame;
        EXPECT_NEAR(v.y, 12.0f * d.y, 1e-4f) << "frame " << frame;
    }
}

TEST(BossSteering, OnTheSpotAboveTheWitchItStopsRatherThanGoingNowhereAtNaN) {
    BossRig rig;
    rig.start = {0.0f, 2.0f};
    rig.extraObjects = {marker("Point", {0, 100}), headAt({0, 42}, {{"speed", 12}})};
    rig.build();
    rig.frames(1);
    EXPECT_EQ(rig.headVelocity(), glm::vec2(0.0f));
    EXPECT_EQ(rig.head().transform().position(), glm::vec3(0, 42, 0));
}

// --- facing ------------------------------------------------------------------------------------

struct FacingCase {
    const char* name;
    glm::vec2 velocity;
    float degrees; // about z
};

class HeadFacing : public ::testing::TestWithParam<FacingCase> {};

TEST_P(HeadFacing, ItsUpAxisLiesAlongItsFlight) {
    const FacingCase& c = GetParam();
    BossRig rig;
    rig.extraObjects = {marker("Point", {0, -100}), headAt({30, 0}, json::object(), c.velocity)};
    rig.build();
    rig.frames(1);
    EXPECT_NEAR(std::remainder(zDegrees(rig.head()) - c.degrees, 360.0f), 0.0f, 1e-3f);
    const glm::vec2 along = c.velocity == glm::vec2(0.0f) ? glm::vec2(0, 1) : glm::normalize(c.velocity);
    EXPECT_NEAR(glm::distance(up(rig.head()), along), 0.0f, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HeadFacing,
    ::testing::Values(FacingCase{"StraightUp", {0, 5}, 0}, FacingCase{"StraightDown", {0, -5}, 180},
                      FacingCase{"RightAndLevel", {5, 0}, -90}, FacingCase{"LeftAndLevel", {-5, 0}, 90},
                      FacingCase{"UpAndRight", {3, 3}, -45}, FacingCase{"DownAndLeft", {-3, -3}, 135},
                      FacingCase{"AtRestOnItsFirstFrame", {0, 0}, 0}),
    [](const auto& test) { return std::string(test.param.name); });

// --- segments ----------------------------------------------------------------------------------

json segmentAt(glm::vec2 at, const json& fields, const json& children = json::array()) {
    json joint = {{"type", "Bossjoint"}, {"old", "/Ahead"}, {"speed", 0}, {"target", "/Ahead"}};
    joint.merge_patch(fields);
    return {{"name", "Segment"},
            {"tag", "Boss"},
            {"position", {at.x, at.y}},
            {"components",
             {{{"type", "Rigidbody2D"}, {"bodyType", "kinematic"}},
              {{"type", "CircleCollider2D"}, {"radius", 0.5}, {"isTrigger", true}},
              joint}},
            {"children", children}};
}

struct FollowCase {
    const char* name;
    float speed;
    float frameTime;
    float closed; // share of the gap closed by one frame
};

class SegmentFollow : public ::testing::TestWithParam<FollowCase> {};

TEST_P(SegmentFollow, OneFrameClosesSpeedTimesFrameTimeOfTheGapAtMostAll) {
    const FollowCase& c = GetParam();
    BossRig rig;
    // A gap a physics step can close: the engine moves a body at most 2 units a step.
    rig.extraObjects = {marker("Ahead", {21.5f, 1}), segmentAt({20, 0}, {{"speed", c.speed}})};
    rig.build();
    // The first frame sets the move; the second's physics step carries it out.
    rig.scene->frame(c.frameTime);
    rig.scene->frame(c.frameTime);
    const glm::vec3 at = rig.object("/Segment").transform().position();
    EXPECT_NEAR(at.x, 20.0f + 1.5f * c.closed, 1e-4f);
    EXPECT_NEAR(at.y, 1.0f * c.closed, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SegmentFollow,
    ::testing::Values(FollowCase{"ATenthAtSpeedFiveInAStepOfTwoHundredths", 5, 0.02f, 0.1f},
                      FollowCase{"AThirdAtSpeedOneOnTheLongestFrame", 1, 1.0f / 3.0f, 1.0f / 3.0f},
                      FollowCase{"NoMoreThanTheWholeGapWhereItWouldOvershoot", 5, 1.0f / 3.0f, 1.0f},
                      FollowCase{"NoMoreThanTheWholeGapWhereItWouldFlyOff", 8, 1.0f / 3.0f, 1.0f},
                      FollowCase{"StandsStillAtSpeedZero", 0, 0.02f, 0.0f}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(SegmentFollow, AFastSegmentOnLongFramesStaysOnWhatItFollows) {
    BossRig rig;
    rig.extraObjects = {marker("Ahead", {21.5f, 1}), segmentAt({20, 0}, {{"speed", 8}})};
    rig.build();
    for (int frame = 0; frame < 10; ++frame)
        rig.scene->frame(1.0f / 3.0f);
    EXPECT_NEAR(glm::distance(rig.object("/Segment").transform().position(), glm::vec3(21.5f, 1, 0)), 0.0f,
                1e-4f)
        << "a fraction of 8/3 would fling it further off every frame";
}

class SegmentFacing : public ::testing::TestWithParam<FacingCase> {};

TEST_P(SegmentFacing, ItsUpAxisPointsAtItsTarget) {
    const FacingCase& c = GetParam(); // velocity: where the target lies from the segment
    BossRig rig;
    rig.extraObjects = {marker("Ahead", {20 + c.velocity.x, c.velocity.y}),
                        segmentAt({20, 0}, json::object())};
    rig.build();
    rig.frames(1);
    EXPECT_NEAR(std::remainder(zDegrees(rig.object("/Segment")) - c.degrees, 360.0f), 0.0f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Cases, SegmentFacing,
                         ::testing::Values(FacingCase{"TargetAbove", {0, 5}, 0},
                                           FacingCase{"TargetBelow", {0, -5}, 180},
                                           FacingCase{"TargetRight", {5, 0}, -90},
                                           FacingCase{"TargetLeft", {-5, 0}, 90},
                                           FacingCase{"TargetOnTheSegment", {0, 0}, 0}),
                         [](const auto& test) { return std::string(test.param.name); });

// --- the bite ----------------------------------------------------------------------------------

// A segment off to the side whose bite (a trigger child on "EnemyAttack") is moved onto `onto`
// once the witch's cooldown from the start of the run is over.
struct BiteCase {
    const char* name;
    const char* onto;
    int taken;
};

class SegmentBite : public ::testing::TestWithParam<BiteCase> {};

TEST_P(SegmentBite, TakesThirtyThroughTheHealthOfWhatItTouches) {
    const BiteCase& c = GetParam();
    BossRig rig;
    const json bite = {{"name", "Bite"},
                       {"layer", "EnemyAttack"},
                       {"components", {{{"type", "BoxCollider2D"}, {"size", {1, 1}}, {"isTrigger", true}}}}};
    // A part of the witch tagged "Player" on her layer, and a stranger tagged "Player" with no
    // health anywhere; both far from everything else.
    rig.extraObjects = {marker("Ahead", {20, 0}),
                        segmentAt({20, 0}, json::object(), json::array({bite})),
                        {{"name", "Stranger"},
                         {"tag", "Player"},
                         {"layer", "Player"},
                         {"position", {-20, 5}},
                         {"components",
                          {{{"type", "Rigidbody2D"}, {"bodyType", "dynamic"}, {"gravityScale", 0}},
                           {{"type", "BoxCollider2D"}, {"size", {1, 1}}}}}}};
    rig.build();
    GameObject& part = rig.scene->createObject("Charm", &rig.player().transform());
    part.setTag("Player");
    part.setLayer(*rig.scene->settings().layerIndex("Player"));
    part.transform().setLocalPosition(glm::vec3(0, 10, 0));
    part.AddComponent<BoxCollider2D>()->size = glm::vec2(0.5f, 0.5f);
    rig.scene->awaken(part);

    rig.frames(60); // past the cooldown of 1 s the run starts in
    const int before = rig.health().health;
    const glm::vec3 to = rig.object(c.onto).transform().position();
    rig.object("/Ahead").transform().setPosition(to);
    rig.object("/Segment").transform().setPosition(to);
    rig.frames(4);
    EXPECT_EQ(before - rig.health().health, c.taken);
}

INSTANTIATE_TEST_SUITE_P(Cases, SegmentBite,
                         ::testing::Values(BiteCase{"TheWitch", "/Player", 30},
                                           BiteCase{"ATaggedPartOfTheWitch", "/Player/Charm", 30},
                                           BiteCase{"ATaggedStrangerWithoutHealthIsSkipped", "/Stranger", 0}),
                         [](const auto& test) { return std::string(test.param.name); });

} // namespace
} // namespace hex::test
