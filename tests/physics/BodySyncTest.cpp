// Bodies and transforms: poses pushed before each step and pulled after it, colliders that
// follow scale, turn and mirror, fields changed by code, moves blocked by walls.
#include <cmath>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/physics/PhysicsScene.h"

namespace hex::test {
namespace {

using ::testing::ElementsAre;

// Moves its body toward +x at `speed` with MovePosition every physics step.
struct Mover : Behaviour {
    // The description is built on the first call and kept in a static, so the returned reference
    // stays valid for the rest of the run.
    static const ComponentType& type() {
        static const DescribedType d = Describe<Mover>("Mover").done();
        return d.type;
    }
    float speed = 5.0f;
    // The target is measured from the body's own position, so a step cut short by a wall is
    // followed by another push from where the body really stopped. At 5 units per second and 0.02
    // s a step, each move asks for 0.1 units.
    void FixedUpdate() {
        auto* body = GetComponent<Rigidbody2D>();
        body->MovePosition(body->position() + glm::vec2(speed * fixedDeltaTime(), 0.0f));
    }
};

// Casts up to 50 units against all layers. A miss gives -1, which no expected distance comes near,
// so a lost collider fails the check instead of passing as a hit at 0.
float hitDistance(Scene& scene, glm::vec2 origin, glm::vec2 direction) {
    const RaycastHit2D hit = Physics2D::Raycast(scene, origin, direction, 50.0f, kAllLayers);
    return hit ? hit.distance : -1.0f;
}

TEST(BodySync, MovePositionIsStoppedByAWall) {
    PhysicsScene t({0.0f, 0.0f});
    GameObject& wall = t.object("wall", {3.0f, 0.0f});
    // The wall is 1 wide and centred at x = 3, so its left face is at 2.5. The box reaches 0.5 to
    // its right and must stop with its centre at 2.0.
    t.box(wall, {1.0f, 4.0f});
    t.awaken(wall);
    GameObject& box = t.object("box");
    t.body(box, BodyType2D::Dynamic, 0.0f);
    t.box(box);
    box.AddComponent<Mover>();
    t.awaken(box);
    t.steps(60); // 6 units at 5 per second: far past the wall if nothing stopped it
    EXPECT_NEAR(t.at(box).x, 2.0f, 0.03f) << "resting against the wall's left face at 2.5";
    EXPECT_NEAR(box.GetComponent<Rigidbody2D>()->velocity.x, 0.0f, 1e-4f)
        << "a move leaves no coasting velocity";
}

TEST(BodySync, AnObjectPlacedByCodeIsTeleportedAwakeAndMeetsWhatIsThere) {
    struct Case {
        const char* name;
        void (*place)(GameObject&, glm::vec3);
    };
    const Case cases[] = {
        {"moved while active", [](GameObject& o, glm::vec3 p) { o.transform().setPosition(p); }},
        {"put back in play by a pool",
         [](GameObject& o, glm::vec3 p) {
             // The position is written while the object is inactive, so the new pose has to reach
             // the body when the object comes back, not through a move seen during play.
             o.SetActive(false);
             o.transform().setPosition(p);
             o.SetActive(true);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsScene t({0.0f, 0.0f});
        GameObject& zone = t.object("zone", {10.0f, 5.0f});
        t.box(zone, {1.0f, 1.0f}, true);
        t.log(zone, "zone");
        t.awaken(zone);
        GameObject& bullet = t.object("bullet");
        t.body(bullet, BodyType2D::Dynamic, 0.0f);
        t.circle(bullet, 0.1f);
        t.awaken(bullet);
        // 100 steps are 2 seconds, against the half second Box2D needs before it puts a resting
        // body to sleep.
        t.steps(100); // long enough for an idle body to fall asleep

        c.place(bullet, {10.0f, 5.0f, 0.0f});
        // One step has to push the new pose, find the overlap and read the pose back. With no
        // gravity and no velocity nothing may shift, so both positions are compared exactly.
        t.steps(1);
        EXPECT_EQ(t.at(bullet), glm::vec2(10.0f, 5.0f));
        EXPECT_EQ(bullet.GetComponent<Rigidbody2D>()->position(), glm::vec2(10.0f, 5.0f));
        EXPECT_THAT(ContactLog::take(), ElementsAre("zone.TriggerEnter(bullet)"));
    }
}

// A 2D body knows only x, y and an angle about z. Reading its pose back must therefore change
// those parts and keep the depth and the half turn about y that the transform already had.
TEST(BodySync, PullingAPoseKeepsZAndTheMirror) {
    PhysicsScene t;
    GameObject& box = t.object("box", {0.0f, 0.0f});
    box.transform().setLocalPosition({0.0f, 0.0f, 2.0f});
    box.transform().setLocalRotation(eulerDegrees(0.0f, 180.0f, 0.0f));
    t.body(box, BodyType2D::Dynamic);
    t.box(box);
    t.awaken(box);
    t.steps(10);
    const glm::vec3 p = box.transform().position();
    EXPECT_LT(p.y, -0.1f);
    // Compared exactly, because z has to be carried over, not computed again.
    EXPECT_EQ(p.z, 2.0f);
    EXPECT_NEAR(box.transform().right().x, -1.0f, 1e-5f) << "still mirrored";
}

// Read back in the wrong order, the parent's pose would carry the child off its own body. The
// child's velocity is set first, so it waits first among the bodies marked for reading back.
TEST(BodySync, ABodyBelowAMovingBodyEndsWhereItsOwnBodyIs) {
    PhysicsScene t({0.0f, 0.0f});
    GameObject& carrier = t.object("carrier");
    carrier.setLayer(3); // Enemy: carrier and rider do not collide
    Rigidbody2D& carrierBody = t.body(carrier, BodyType2D::Dynamic, 0.0f);
    t.box(carrier);
    GameObject& rider = t.object("rider", {0.0f, 2.0f}, &carrier.transform());
    rider.setLayer(3);
    Rigidbody2D& riderBody = t.body(rider, BodyType2D::Dynamic, 0.0f);
    t.box(rider);
    t.awaken(carrier);
    // A step at rest comes first, so the two velocities below are what marks the bodies, in the
    // order they are written.
    t.steps(1);
    riderBody.setVelocity({0.0f, 1.0f});
    carrierBody.setVelocity({2.0f, 0.0f});
    t.steps(5);
    // Five steps last 0.1 s: the carrier covers 2 * 0.1 = 0.2 across, the rider 1 * 0.1 up from 2
    // to 2.1. A rider dragged along by its parent's transform would show x = 0.2 instead of 0.
    EXPECT_NEAR(t.at(carrier).x, 0.2f, 1e-4f);
    EXPECT_NEAR(t.at(rider).x, 0.0f, 1e-5f) << "the rider's own body does not move across";
    EXPECT_NEAR(t.at(rider).y, 2.1f, 1e-4f);
    EXPECT_NEAR(riderBody.position().x, 0.0f, 1e-5f);
}

TEST(BodySync, ATurningBodyTurnsItsTransformAboutZ) {
    PhysicsScene t({0.0f, 0.0f});
    GameObject& wheel = t.object("wheel");
    Rigidbody2D& body = t.body(wheel, BodyType2D::Dynamic);
    t.circle(wheel, 0.5f);
    t.awaken(wheel);
    body.setAngularVelocity(90.0f);
    // 50 steps make one second, so 90 degrees per second gives a quarter turn.
    t.steps(50);
    EXPECT_NEAR(toEulerDegrees(wheel.transform().rotation()).z, 90.0f, 0.01f);
    EXPECT_NEAR(body.getAngularVelocity(), 90.0f, 1e-3f);
}

TEST(BodySync, CollidersFollowTheObjectsScaleTurnAndMirror) {
    struct Case {
        const char* name;
        glm::vec3 euler;
        glm::vec3 scale;
        glm::vec2 offset;
        glm::vec2 origin;
        glm::vec2 direction;
        // Expected distance from the ray's origin to the first face. Scaled by 3 in y, the box is
        // 1.5 high above its centre, so 5 - 1.5 = 3.5. Offset by 2, its left face lies at x = 1, 6
        // from the ray's start at -5; mirrored, the offset becomes -2, the face lies at -3 and the
        // distance is 2.
        float distance;
    };
    // A 2 x 1 box on an object at the origin, met by a ray from 5 units away.
    const Case cases[] = {
        {"plain", {0, 0, 0}, {1, 1, 1}, {0, 0}, {-5, 0}, {1, 0}, 4.0f},
        {"scaled", {0, 0, 0}, {2, 3, 1}, {0, 0}, {0, 5}, {0, -1}, 3.5f},
        {"turned a quarter about z", {0, 0, 90}, {1, 1, 1}, {0, 0}, {0, 5}, {0, -1}, 4.0f},
        {"offset", {0, 0, 0}, {1, 1, 1}, {2, 0}, {-5, 0}, {1, 0}, 6.0f},
        {"mirrored: the offset goes left", {0, 180, 0}, {1, 1, 1}, {2, 0}, {-5, 0}, {1, 0}, 2.0f},
        {"mirrored and turned", {0, 180, 90}, {1, 1, 1}, {0, 0}, {0, 5}, {0, -1}, 4.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case runs with and without a Rigidbody2D, since the shape has to come out the same
        // whichever body carries it.
        for (bool body : {false, true}) {
            SCOPED_TRACE(body ? "on a dynamic body" : "on a static body of its own");
            PhysicsScene t({0.0f, 0.0f});
            GameObject& o = t.object("o");
            o.transform().setLocalRotation(eulerDegrees(c.euler));
            o.transform().setLocalScale(c.scale);
            if (body) t.body(o, BodyType2D::Dynamic, 0.0f);
            BoxCollider2D& box = t.box(o, {2.0f, 1.0f});
            box.offset = c.offset;
            t.awaken(o);
            // Measured before any step, so waking the object must already have built the shape;
            // the second cast shows that pushing and pulling the pose leaves it unchanged.
            EXPECT_NEAR(hitDistance(t.scene, c.origin, c.direction), c.distance, 1e-4f);
            t.steps(2);
            EXPECT_NEAR(hitDistance(t.scene, c.origin, c.direction), c.distance, 1e-4f) << "after steps";
        }
    }
}

TEST(BodySync, ScaleAndPlaceChangedByCodeReshapeBeforeTheNextStep) {
    PhysicsScene t({0.0f, 0.0f});
    GameObject& ship = t.object("ship");
    t.body(ship, BodyType2D::Dynamic, 0.0f);
    // The collider sits on a child of the body's object, so its shape depends on the parent's
    // scale as well as on its own local position.
    GameObject& hull = t.object("hull", {0.0f, 0.0f}, &ship.transform());
    t.box(hull);
    t.awaken(ship);
    t.steps(1);
    ASSERT_NEAR(hitDistance(t.scene, {-5, 0}, {1, 0}), 4.5f, 1e-4f);

    // The half width grows from 0.5 to 1.5, which brings the left face from 4.5 to 3.5 units from
    // the ray's start.
    ship.transform().setLocalScale({3.0f, 3.0f, 1.0f});
    t.steps(1);
    EXPECT_NEAR(hitDistance(t.scene, {-5, 0}, {1, 0}), 3.5f, 1e-4f);

    // The hull's centre is now at x = 3 and its left face at 1.5, so the ray travels 5 + 1.5 =
    // 6.5.
    hull.transform().setLocalPosition({1.0f, 0.0f, 0.0f}); // 3 world units right, at this scale
    t.steps(1);
    EXPECT_NEAR(hitDistance(t.scene, {-5, 0}, {1, 0}), 6.5f, 1e-4f);
}

TEST(BodySync, ResizingAColliderKeepsItsContacts) {
    PhysicsScene t;
    GameObject& floor = t.object("floor", {0.0f, -0.5f});
    t.box(floor, {20.0f, 1.0f});
    t.awaken(floor);
    GameObject& box = t.object("box", {0.0f, 0.5f});
    t.body(box, BodyType2D::Dynamic);
    t.box(box);
    t.log(box, "box");
    t.awaken(box);
    t.steps(20);
    // Drops the events of the landing, so the next take holds those of a single step.
    ContactLog::take();
    // Widens the floor from 20 to 22 under a resting box. If the shape's contacts were dropped and
    // found again, an Exit or Enter would join the list, and ElementsAre accepts nothing beyond
    // the one Stay.
    floor.transform().setLocalScale({1.1f, 1.0f, 1.0f});
    t.steps(1);
    EXPECT_THAT(ContactLog::take(), ElementsAre("box.CollisionStay(floor)"));
}

TEST(BodySync, FieldsWrittenByCodeReachTheBodyAtTheNextStep) {
    PhysicsScene t;
    GameObject& o = t.object("o");
    Rigidbody2D& body = t.body(o, BodyType2D::Dynamic);
    t.box(o);
    t.awaken(o);
    t.steps(1);
    EXPECT_LT(body.velocity.y, 0.0f) << "falling";

    body.gravityScale = 0.0f;
    body.velocity = {3.0f, 0.0f};
    body.freezePositionY = true;
    // Read after the first step's fall, as the freeze must hold the height the body has now, not
    // the one it started at.
    const float y = t.at(o).y;
    t.steps(5);
    EXPECT_NEAR(body.velocity.x, 3.0f, 1e-5f);
    EXPECT_EQ(body.velocity.y, 0.0f);
    EXPECT_EQ(t.at(o).y, y);
    EXPECT_NEAR(t.at(o).x, 0.3f, 1e-4f);

    // The velocity of 3 was never cleared: a body still moving would be at about 0.42 after these
    // two steps.
    body.bodyType = BodyType2D::Static;
    t.steps(2);
    EXPECT_NEAR(t.at(o).x, 0.3f, 1e-4f) << "a static body stays";
}

TEST(BodySync, MassIsSpreadOverTheBodysColliders) {
    for (int colliders : {1, 2}) {
        SCOPED_TRACE(colliders);
        PhysicsScene t({0.0f, 0.0f});
        GameObject& o = t.object("o");
        Rigidbody2D& body = t.body(o, BodyType2D::Dynamic);
        body.mass = 2.0f;
        t.box(o);
        if (colliders == 2) t.circle(o, 1.0f).offset = {3.0f, 0.0f};
        t.awaken(o);
        // An impulse of 4 on a mass of 2 gives a velocity of 2. Were the mass given to each
        // collider in full, the second case would weigh 4 and reach only 1. The velocity is read
        // without a step in between.
        body.AddImpulse({4.0f, 0.0f});
        EXPECT_NEAR(body.getVelocity().x, 2.0f, 1e-4f);
    }
}

TEST(BodySync, ABodyAddedLaterTakesOverTheCollidersBelowIt) {
    PhysicsScene t;
    GameObject& crate = t.object("crate");
    GameObject& lid = t.object("lid", {0.0f, 0.0f}, &crate.transform());
    t.box(lid);
    t.awaken(crate);
    t.steps(5);
    EXPECT_EQ(t.at(lid).y, 0.0f) << "on a static body of its own";

    // The body joins an object already awake, so the lid's collider has to leave its static body
    // and attach to this one.
    t.body(crate, BodyType2D::Dynamic);
    t.steps(5);
    EXPECT_LT(t.at(lid).y, -0.01f) << "now falling with the crate's body";
    EXPECT_EQ(lid.GetComponent<Collider2D>()->attachedRigidbody(), crate.GetComponent<Rigidbody2D>());
}

TEST(BodySync, ALayerChangeIsPickedUpAtTheNextStep) {
    PhysicsScene t({0.0f, 0.0f});
    GameObject& o = t.object("o", {2.0f, 0.0f});
    t.box(o);
    t.awaken(o);
    EXPECT_TRUE(Physics2D::Raycast(t.scene, {0, 0}, {1, 0}, 5, layerBit(0)));
    o.setLayer(3);
    t.steps(1);
    // Both masks are cast: the miss on layer 0 alone would also pass if the collider had vanished,
    // and the hit on layer 3 rules that out.
    EXPECT_FALSE(Physics2D::Raycast(t.scene, {0, 0}, {1, 0}, 5, layerBit(0)));
    EXPECT_TRUE(Physics2D::Raycast(t.scene, {0, 0}, {1, 0}, 5, layerBit(3)));
}

} // namespace
} // namespace hex::test
