// What lets the physics step skip what did not change: a transform's version moves with every
// write to it or to an ancestor (and with nothing else), and a pair's Stay events come only while
// one of its colliders asks for them, with the points of a pair asleep on the floor kept exact.
#include <algorithm>
#include <functional>
#include <span>
#include <string>

#include <gtest/gtest.h>

#include "platform/core/Scene.h"
#include "platform/physics/PhysicsWorld.h"

namespace hex {
namespace {

// Seconds per step: 10 steps are 0.2 s and 200 steps are 4 s.
constexpr float kDt = 0.02f;

// --- transform versions ---------------------------------------------------------------------

struct Family {
    // Must stay the first member: members are initialised in the order they are declared, and the
    // references below are filled by calls on this scene.
    Scene scene;
    GameObject& grandparent = scene.createObject("Grandparent");
    GameObject& parent = scene.createObject("Parent", &grandparent.transform());
    GameObject& child = scene.createObject("Child", &parent.transform());
    GameObject& sibling = scene.createObject("Sibling", &grandparent.transform());
};

struct WriteCase {
    const char* name;
    std::function<void(Family&)> write;
    // Whether the write has to change the child's version. False cases matter as much as true
    // ones, since a version that moved without need would defeat the skipping.
    bool movesChild;
};

class TransformVersion : public ::testing::TestWithParam<WriteCase> {};

// Only equality with the earlier version is tested, so nothing here depends on how far a write
// advances the number.
TEST_P(TransformVersion, ChangesWithEveryWriteThatCanMoveTheObject) {
    Family f;
    const std::uint64_t before = f.child.transform().version();
    GetParam().write(f);
    EXPECT_EQ(f.child.transform().version() != before, GetParam().movesChild);
}

INSTANTIATE_TEST_SUITE_P(
    Writes, TransformVersion,
    ::testing::Values(
        WriteCase{"LocalPosition",
                  [](Family& f) {
                      f.child.transform().setLocalPosition({1, 0, 0});
                  },
                  true},
        WriteCase{"WorldPosition",
                  [](Family& f) {
                      f.child.transform().setPosition({1, 0, 0});
                  },
                  true},
        WriteCase{"LocalRotation",
                  [](Family& f) { f.child.transform().setLocalRotation(eulerDegrees(0, 0, 30)); }, true},
        WriteCase{"WorldRotation",
                  [](Family& f) { f.child.transform().setRotation(eulerDegrees(0, 180, 0)); }, true},
        WriteCase{"LocalScale",
                  [](Family& f) {
                      f.child.transform().setLocalScale({2, 2, 1});
                  },
                  true},
        WriteCase{"NewParent", [](Family& f) { f.child.transform().setParent(&f.sibling.transform()); },
                  true},
        WriteCase{"ParentMoved",
                  [](Family& f) {
                      // The child itself is not written to; its version has to show the change
                      // made above it.
                      f.parent.transform().setLocalPosition({0, 3, 0});
                  },
                  true},
        WriteCase{"GrandparentScaled",
                  [](Family& f) {
                      // The child sits at the origin and its position stays there, yet its world
                      // scale is mirrored, so the version must still change.
                      f.grandparent.transform().setLocalScale({-1, 1, 1});
                  },
                  true},
        WriteCase{"ParentMovedAfterIt",
                  [](Family& f) {
                      f.child.transform().setLocalPosition({1, 0, 0});
                      // Taken after the child's own write, which by itself already satisfies the
                      // outer check. Only this inner comparison proves that the later move of the
                      // grandparent is noticed too.
                      const std::uint64_t moved = f.child.transform().version();
                      f.grandparent.transform().setLocalPosition({0, 2, 0});
                      EXPECT_NE(f.child.transform().version(), moved);
                  },
                  true},
        WriteCase{"SiblingMoved",
                  [](Family& f) {
                      f.sibling.transform().setLocalPosition({5, 0, 0});
                  },
                  false},
        WriteCase{"ChildOfItsOwnMoved",
                  [](Family& f) {
                      // Created inside the write, after the outer version was read, so the case
                      // also shows that gaining a child leaves the version alone.
                      GameObject& below = f.scene.createObject("Below", &f.child.transform());
                      const std::uint64_t mine = f.child.transform().version();
                      below.transform().setLocalPosition({0, 1, 0});
                      EXPECT_EQ(f.child.transform().version(), mine);
                  },
                  false},
        WriteCase{"ReadsOnly",
                  [](Family& f) {
                      (void)f.child.transform().position();
                      (void)f.child.transform().rotation();
                      (void)f.child.transform().lossyScale();
                  },
                  false}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// --- Stay events on request -----------------------------------------------------------------

// A dynamic box resting on a static floor: pair 1-2.
struct RestingBox {
    PhysicsWorld world{{0.0f, -10.0f}};
    BodyId box = 0;

    // The floor is 1 high and centred at the origin, so its top is at 0.5; the box, also 1 high,
    // starts at y = 1 and touches it at once. The flags set which of the two colliders asks for
    // Stay events.
    RestingBox(bool floorStays, bool boxStays) {
        BodyDef floorDef;
        floorDef.type = BodyType::Static;
        ColliderDef floor;
        floor.id = 1;
        floor.stayEvents = floorStays;
        world.addCollider(world.createBody(floorDef), BoxShape{{20.0f, 1.0f}, {0.0f, 0.0f}, 0.0f}, floor);
        BodyDef boxDef;
        boxDef.position = {0.0f, 1.0f};
        box = world.createBody(boxDef);
        ColliderDef boxCollider;
        boxCollider.id = 2;
        boxCollider.stayEvents = boxStays;
        world.addCollider(box, BoxShape{{1.0f, 1.0f}, {0.0f, 0.0f}, 0.0f}, boxCollider);
    }
    // Counts the Stays of the latest step only, as the tests rely on events() not piling up from
    // one step to the next.
    int stays() const {
        int n = 0;
        for (const ContactEvent& e : world.events())
            n += e.kind == ContactKind::Stay ? 1 : 0;
        return n;
    }
};

struct StayCase {
    const char* name;
    bool floorStays, boxStays;
};

class StayRequest : public ::testing::TestWithParam<StayCase> {};

TEST_P(StayRequest, AStayComesWhileEitherSideAsksForIt) {
    RestingBox rest(GetParam().floorStays, GetParam().boxStays);
    for (int i = 0; i < 10; ++i)
        rest.world.step(kDt);
    // Ten steps leave a count of 1, not one per step, and two colliders asking still give a single
    // Stay for their pair.
    EXPECT_EQ(rest.stays(), GetParam().floorStays || GetParam().boxStays ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Sides, StayRequest,
                         ::testing::Values(StayCase{"Neither", false, false},
                                           StayCase{"TheFloor", true, false}, StayCase{"TheBox", false, true},
                                           StayCase{"Both", true, true}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(StayRequest, AskingMidContactStartsTheStaysAtTheNextStepAndStoppingEndsThem) {
    RestingBox rest(false, false);
    for (int i = 0; i < 10; ++i)
        rest.world.step(kDt);
    // The 2 is the box's collider id, not a body id. The request comes while the pair is already
    // touching, so no new Enter is there to start the Stays.
    rest.world.setStayEvents(2, true);
    rest.world.step(kDt);
    EXPECT_EQ(rest.stays(), 1);
    rest.world.setStayEvents(2, false);
    rest.world.step(kDt);
    EXPECT_EQ(rest.stays(), 0);
}

TEST(StayRequest, APairAsleepOnTheFloorKeepsTheStayPointsItHadWhenItFellAsleep) {
    RestingBox rest(true, true);
    ContactEvent awake;
    for (int i = 0; i < 200; ++i) { // well past Box2D's half second to sleep
        rest.world.step(kDt);
        // Each Stay overwrites the one before, so after the loop this holds the last one of the
        // 200 steps, to be compared with those that follow.
        for (const ContactEvent& e : rest.world.events())
            if (e.kind == ContactKind::Stay) awake = e;
    }
    for (int i = 0; i < 5; ++i) {
        rest.world.step(kDt);
        // Stops the test before back() could be called on an empty list.
        ASSERT_EQ(rest.stays(), 1);
        const ContactEvent& stay = rest.world.events().back();
        ASSERT_EQ(stay.pointCount, awake.pointCount);
        // Without this, two events with no points would agree and the loop below would compare
        // nothing.
        EXPECT_GT(stay.pointCount, 0);
        for (int p = 0; p < stay.pointCount; ++p)
            EXPECT_EQ(stay.points[static_cast<std::size_t>(p)], awake.points[static_cast<std::size_t>(p)]);
        EXPECT_EQ(stay.normal, awake.normal);
    }
    // Stays keep coming for the sleeping pair although no body is reported as moved, so the two
    // lists have to be filled independently.
    EXPECT_TRUE(rest.world.movedBodies().empty()) << "asleep: the step moved nothing";
}

// The scene reads the moved bodies back in this order, the order they joined in, so that a body
// below another body is read after it. The step where the resting box falls asleep lists it with
// the awake ones, not after them.
TEST(MovedBodies, ComeByIncreasingIdAlsoWhenOneFallsAsleepDuringTheStep) {
    RestingBox rest(false, false);
    BodyDef flyerDef;
    flyerDef.position = {10.0f, 5.0f};
    flyerDef.gravityScale = 0.0f;
    // Created after the resting box, so it has the higher id. A box appended behind the awake
    // bodies as it falls asleep would then break the increasing order.
    const BodyId flyer = rest.world.createBody(flyerDef);
    rest.world.addCollider(flyer, CircleShape{0.5f, {0.0f, 0.0f}}, ColliderDef{});
    bool listedTheBox = false;
    bool boxFellAsleep = false;
    for (int i = 0; i < 200 && !boxFellAsleep; ++i) {
        // The sign flips every step, so the flyer swings between y = 5 and about 5.02, far from
        // the floor, and never rests long enough to sleep.
        rest.world.setVelocity(flyer, {0.0f, i % 2 == 0 ? 1.0f : -1.0f}); // kept awake
        rest.world.step(kDt);
        const std::span<const BodyId> moved = rest.world.movedBodies();
        // Checked on each step before sleep is detected: the step where the box falls asleep still
        // lists it, and that is noticed only one step later, when it is missing.
        ASSERT_TRUE(std::is_sorted(moved.begin(), moved.end())) << "step " << i;
        const bool listsTheBox = std::find(moved.begin(), moved.end(), rest.box) != moved.end();
        // Needs a step that listed the box followed by one that does not, so a box absent from the
        // start does not count as having fallen asleep.
        boxFellAsleep = listedTheBox && !listsTheBox;
        listedTheBox = listsTheBox;
    }
    // Guards against an empty success: if the box never slept within the 200 steps, the order was
    // never tested in the case that matters.
    EXPECT_TRUE(boxFellAsleep) << "the box should have gone to sleep on the floor";
}

} // namespace
} // namespace hex
