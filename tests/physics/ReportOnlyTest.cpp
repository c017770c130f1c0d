// Report-only colliders: their solid contacts begin, stay and end like any other, with contact
// points, but neither side is pushed or stopped. A box sliding at 5 units per second meets a
// wall (a static box) or a free box (a dynamic one without gravity) with the flag on one side.
#include <algorithm>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/physics/PhysicsScene.h"

namespace hex::test {
namespace {

using ::testing::Contains;

struct ReportOnlyCase {
    const char* name;
    bool moverReportOnly;
    bool targetReportOnly;
    bool targetIsWall; // static; otherwise a dynamic box that could be pushed
    bool passes;       // the mover ends up beyond the target and the target stays where it was
};

class ReportOnly : public ::testing::TestWithParam<ReportOnlyCase> {};

TEST_P(ReportOnly, ContactsAreReportedButPushOrStopNothing) {
    const ReportOnlyCase& c = GetParam();
    PhysicsScene t({0.0f, 0.0f});
    GameObject& mover = t.object("mover", {0.0f, 0.0f});
    t.body(mover, BodyType2D::Dynamic, 0.0f).velocity = {5.0f, 0.0f};
    t.box(mover, {0.5f, 0.5f}).reportOnly = c.moverReportOnly;
    t.log(mover, "mover");
    t.awaken(mover);
    GameObject& target = t.object("target", {2.0f, 0.0f});
    t.body(target, c.targetIsWall ? BodyType2D::Static : BodyType2D::Dynamic, 0.0f);
    t.box(target, {0.5f, 0.5f}).reportOnly = c.targetReportOnly;
    t.awaken(target);

    std::vector<std::string> log;
    glm::vec2 firstPoint{0.0f};
    int points = 0;
    for (int i = 0; i < 50; ++i) { // 1 s: 5 units of travel, through the target and out
        t.steps(1);
        for (std::string& entry : ContactLog::take())
            log.push_back(std::move(entry));
        const Collision2D& hit = mover.GetComponent<ContactLog>()->lastCollision;
        if (points == 0 && hit.contactCount > 0) {
            points = hit.contactCount;
            firstPoint = hit.contacts[0].point;
        }
    }

    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "mover.CollisionEnter(target)");
    EXPECT_GE(points, 1) << "solid contacts carry their points";
    EXPECT_NEAR(firstPoint.y, 0.0f, 0.3f);
    const float x = t.at(mover).x;
    const glm::vec2 targetAt = t.at(target);
    if (c.passes) {
        EXPECT_THAT(log, Contains("mover.CollisionStay(target)"));
        EXPECT_EQ(log.back(), "mover.CollisionExit(target)");
        EXPECT_NEAR(x, 5.0f, 0.01f) << "not stopped";
        EXPECT_EQ(targetAt, glm::vec2(2.0f, 0.0f)) << "not pushed";
        EXPECT_EQ(mover.GetComponent<Rigidbody2D>()->getVelocity(), glm::vec2(5.0f, 0.0f));
    } else if (c.targetIsWall) {
        EXPECT_LT(x, 1.6f) << "an ordinary wall stops the box";
    } else {
        EXPECT_GT(targetAt.x, 2.1f) << "an ordinary box is pushed";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReportOnly,
    ::testing::Values(ReportOnlyCase{"OrdinaryWallStops", false, false, true, false},
                      ReportOnlyCase{"OrdinaryBoxIsPushed", false, false, false, false},
                      ReportOnlyCase{"ReportOnlyMoverPassesAWall", true, false, true, true},
                      ReportOnlyCase{"ReportOnlyWallLetsTheMoverThrough", false, true, true, true},
                      ReportOnlyCase{"ReportOnlyMoverLeavesABoxInPlace", true, false, false, true},
                      ReportOnlyCase{"ReportOnlyBoxIsNotPushed", false, true, false, true}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(ReportOnlyField, ASwitchAtRunTimeRejoinsTheColliderAndTakesEffect) {
    PhysicsScene t({0.0f, 0.0f});
    GameObject& mover = t.object("mover", {0.0f, 0.0f});
    t.body(mover, BodyType2D::Dynamic, 0.0f).velocity = {5.0f, 0.0f};
    BoxCollider2D& probe = t.box(mover, {0.5f, 0.5f});
    t.awaken(mover);
    GameObject& wall = t.object("wall", {2.0f, 0.0f});
    t.box(wall, {0.5f, 0.5f});
    t.awaken(wall);
    t.steps(1);
    probe.reportOnly = true;
    t.steps(50);
    EXPECT_GT(t.at(mover).x, 2.5f) << "through the wall once the flag is set";
}

// A probe pushes nothing, so it weighs nothing: a body turning about its centre of mass keeps
// its origin still when its only solid part is centred on it, however far its probe reaches. The
// centre of mass once sat between the two, and the origin swung round it.
TEST(ReportOnlyField, AProbeAddsNoMassAndDoesNotMoveTheCentreOfMass) {
    PhysicsScene t({0.0f, 0.0f});
    GameObject& spinner = t.object("spinner", {0.0f, 0.0f});
    t.body(spinner, BodyType2D::Dynamic, 0.0f);
    t.box(spinner, {0.5f, 0.5f});
    BoxCollider2D& probe = t.box(spinner, {0.5f, 0.5f});
    probe.offset = {1.0f, 0.0f};
    probe.reportOnly = true;
    t.awaken(spinner);
    spinner.GetComponent<Rigidbody2D>()->setAngularVelocity(180.0f);
    t.steps(50); // half a turn
    EXPECT_NEAR(t.at(spinner).x, 0.0f, 1e-4f);
    EXPECT_NEAR(t.at(spinner).y, 0.0f, 1e-4f);
}

} // namespace
} // namespace hex::test
