// Where bodies are drawn between physics steps: the rules step at 50 Hz, the screen shows 60, and
// every frame must show a body at constant speed a constant distance further on; a body placed
// by code is shown where it was placed, never on the way there.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "tests/physics/PhysicsScene.h"

namespace hex::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kSpeed = 3.0f; // units per second, along x

// A box gliding right at kSpeed with nothing in its way.
struct Glider {
    Glider() : t({0.0f, 0.0f}) {
        GameObject& o = t.object("box");
        body = &t.body(o, BodyType2D::Dynamic, 0.0f);
        t.box(o);
        body->velocity = {kSpeed, 0.0f};
        t.awaken(o);
        t.steps(2); // joined and moving
    }
    float drawnX() const { return body->drawnPose(t.scene.stepProgress()).position.x; }

    PhysicsScene t;
    Rigidbody2D* body = nullptr;
};

TEST(DrawnPose, ABodyAtConstantSpeedIsDrawnEvenlySpacedAtSixtyFrames) {
    Glider g;
    std::vector<float> drawn;
    for (int i = 0; i < 30; ++i) {
        g.t.scene.frame(kFrame);
        drawn.push_back(g.drawnX());
    }
    for (std::size_t i = 1; i < drawn.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(drawn[i] - drawn[i - 1], kSpeed * kFrame, 1e-3f);
    }
    // One step behind the rules, never ahead of them.
    EXPECT_LE(g.drawnX(), g.t.at(g.body->gameObject()).x);
    EXPECT_GE(g.drawnX(), g.t.at(g.body->gameObject()).x - kSpeed * 0.02f - 1e-4f);
}

TEST(DrawnPose, ABodyPlacedByCodeIsDrawnWhereItWasPutAndGlidesOnFromThere) {
    Glider g;
    g.t.scene.frame(kFrame);
    g.t.scene.frame(kFrame);
    GameObject& box = g.body->gameObject();
    box.transform().setPosition({40.0f, 0.0f, 0.0f}); // a pooled object put back in play
    EXPECT_EQ(g.drawnX(), 40.0f) << "until the next step: exactly where it was put";
    float last = 40.0f;
    for (int i = 0; i < 6; ++i) {
        g.t.scene.frame(kFrame);
        SCOPED_TRACE(i);
        EXPECT_GE(g.drawnX(), last) << "never drawn back toward where it came from";
        EXPECT_LE(g.drawnX() - last, kSpeed * 0.02f + 1e-4f);
        last = g.drawnX();
    }
}

TEST(DrawnPose, ABodyBackInPlayWhereItLeftIsNotDrawnAlongItsLastStep) {
    Glider g;
    g.t.scene.frame(0.01f); // half way between two steps
    GameObject& box = g.body->gameObject();
    box.SetActive(false);
    box.SetActive(true); // a pool takes it back out where it was
    EXPECT_EQ(g.drawnX(), g.t.at(box).x);
}

TEST(DrawnPose, ATurningBodyTurnsTheShortWayPastAHalfTurn) {
    PhysicsScene t({0.0f, 0.0f});
    GameObject& o = t.object("wheel");
    Rigidbody2D& body = t.body(o, BodyType2D::Dynamic, 0.0f);
    t.circle(o, 0.5f);
    t.awaken(o);
    t.steps(1);
    body.setAngularVelocity(900.0f); // 18 degrees a step
    t.steps(1);                      // the step drawn from already turns
    float lastTurn = 0.0f;
    bool first = true;
    for (int i = 0; i < 40; ++i) { // past several half turns
        t.scene.frame(kFrame);
        const float angle = body.drawnPose(t.scene.stepProgress()).angle;
        if (!first) {
            SCOPED_TRACE(i);
            const float turn = std::remainder(angle - lastTurn, 2.0f * 3.14159265f);
            EXPECT_NEAR(turn, 15.0f * 3.14159265f / 180.0f, 1e-2f) << "15 degrees a frame at 60";
        }
        first = false;
        lastTurn = angle;
    }
}

TEST(DrawnPose, AStaticBodyMovedByCodeIsDrawnWhereItIs) {
    PhysicsScene t({0.0f, 0.0f});
    GameObject& o = t.object("gate");
    Rigidbody2D& body = t.body(o, BodyType2D::Static);
    t.box(o);
    t.awaken(o);
    t.steps(1);
    o.transform().setPosition({2.0f, 5.0f, 0.0f});
    t.scene.frame(kFrame);
    t.scene.frame(kFrame);
    EXPECT_EQ(body.drawnPose(t.scene.stepProgress()).position, glm::vec2(2.0f, 5.0f));
}

} // namespace
} // namespace hex::test
