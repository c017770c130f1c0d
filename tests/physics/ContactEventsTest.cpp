// Contact callbacks at the component level: which pairs raise them, who hears them, and the
// ends that deactivation and destruction bring.
#include <algorithm>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/physics/PhysicsScene.h"

namespace hex::test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

// How an object takes part: a Rigidbody2D of some type, or none (a static body of its own).
enum class Kind { Dynamic, Kinematic, Static, None };

// There is no default label, so a compiler that checks switches can point out a kind added later.
// None leaves the switch and takes the return below it. The words end up in test names, so they
// must stay letters, digits or underscores.
const char* nameOf(Kind k) {
    switch (k) {
    case Kind::Dynamic:
        return "dynamic";
    case Kind::Kinematic:
        return "kinematic";
    case Kind::Static:
        return "static";
    case Kind::None:
        break;
    }
    return "none";
}

// The second object is the one that may become a trigger; the first is solid in every case. The
// order of the two kinds therefore matters for which side carries the flag.
struct PairCase {
    Kind first;
    Kind second;
    bool touches; // Box2D makes contacts only where one body is dynamic
};

// Each of the nine pairs runs once solid and once as a trigger, eighteen tests in all, because the
// flag must change the kind of event but not whether one is raised.
class BodyTypePairs : public ::testing::TestWithParam<std::tuple<PairCase, bool>> {};

TEST_P(BodyTypePairs, RaiseEventsOnlyWhereOneBodyIsDynamic) {
    const auto& [c, trigger] = GetParam();
    PhysicsScene t({0.0f, 0.0f});
    // Body, box and log are all in place before the object is awakened, so it starts complete. For
    // None no body is added, and the box has to stand on its own.
    auto make = [&](const char* name, Kind kind, glm::vec2 at, bool isTrigger) {
        GameObject& o = t.object(name, at);
        if (kind != Kind::None)
            t.body(o, kind == Kind::Dynamic     ? BodyType2D::Dynamic
                      : kind == Kind::Kinematic ? BodyType2D::Kinematic
                                                : BodyType2D::Static);
        t.box(o, {1.0f, 1.0f}, isTrigger);
        t.log(o, name);
        t.awaken(o);
    };
    make("a", c.first, {0.0f, 0.0f}, false);
    // Unit boxes half a unit apart overlap from x = 0 to x = 0.5, so a pair that raises nothing is
    // silent because of its body types, not because of a gap.
    make("b", c.second, {0.5f, 0.0f}, trigger);
    t.steps(1);
    const std::string enter = trigger ? "TriggerEnter" : "CollisionEnter";
    // The vectors are compared in order, so this also pins that a, made first, hears first, and
    // that nothing else is logged.
    const std::vector<std::string> expected =
        c.touches ? std::vector<std::string>{"a." + enter + "(b)", "b." + enter + "(a)"}
                  : std::vector<std::string>{};
    EXPECT_EQ(ContactLog::take(), expected);
    // The log was emptied above, so what it holds now comes from the second step alone.
    t.steps(1);
    const std::string stay = trigger ? "TriggerStay" : "CollisionStay";
    if (c.touches) {
        EXPECT_THAT(ContactLog::take(), Contains("b." + stay + "(a)"));
    }
}

INSTANTIATE_TEST_SUITE_P(Pairs, BodyTypePairs,
                         ::testing::Combine(::testing::Values(PairCase{Kind::Dynamic, Kind::Dynamic, true},
                                                              PairCase{Kind::Dynamic, Kind::Kinematic, true},
                                                              PairCase{Kind::Dynamic, Kind::Static, true},
                                                              PairCase{Kind::Dynamic, Kind::None, true},
                                                              PairCase{Kind::Kinematic, Kind::Kinematic,
                                                                       false},
                                                              PairCase{Kind::Kinematic, Kind::Static, false},
                                                              PairCase{Kind::Kinematic, Kind::None, false},
                                                              PairCase{Kind::Static, Kind::None, false},
                                                              PairCase{Kind::None, Kind::None, false}),
                                            ::testing::Bool()),
                         [](const auto& test) {
                             // Dynamic with None as a trigger gives "dynamic_none_trigger". The
                             // suffix keeps the two runs of a pair apart, since test names must be
                             // unique within the suite.
                             const PairCase& c = std::get<0>(test.param);
                             return std::string(nameOf(c.first)) + "_" + nameOf(c.second) +
                                    (std::get<1>(test.param) ? "_trigger" : "_solid");
                         });

// A dynamic box resting in a trigger zone that has no body of its own.
struct BoxInZone : ::testing::Test {
    // Members are initialised in the order they are declared, so the scene has to stay above the
    // two references taken from it. Without gravity the box stays where it starts.
    PhysicsScene t{{0.0f, 0.0f}};
    GameObject& zone = t.object("zone");
    GameObject& box = t.object("box");
    void SetUp() override {
        t.box(zone, {4.0f, 4.0f}, true);
        t.log(zone, "zone");
        // The zone is awakened before the box, which makes it the first of the pair; the expected
        // orders in the tests below rest on that.
        t.awaken(zone);
        t.body(box, BodyType2D::Dynamic);
        t.box(box);
        t.log(box, "box");
        t.awaken(box);
        t.steps(1);
        // Taking the entries here leaves each test an empty log with the contact already begun. A
        // failed ASSERT in SetUp also keeps the test body from running on a contact that never
        // started.
        ASSERT_THAT(ContactLog::take(), ElementsAre("zone.TriggerEnter(box)", "box.TriggerEnter(zone)"));
    }
};

TEST_F(BoxInZone, DeactivationEndsTheContactForTheLivingSideAndActivationBeginsItAtTheNextStep) {
    box.SetActive(false);
    EXPECT_THAT(ContactLog::take(), IsEmpty()) << "the end comes with the next step";
    t.steps(1);
    // Only the zone is listed: the box is inactive by the time the end is reported, so it hears
    // nothing of its own exit.
    EXPECT_THAT(ContactLog::take(), ElementsAre("zone.TriggerExit(box)"));
    t.steps(1);
    EXPECT_THAT(ContactLog::take(), IsEmpty());

    box.SetActive(true);
    EXPECT_THAT(ContactLog::take(), IsEmpty());
    t.steps(1);
    EXPECT_THAT(ContactLog::take(), ElementsAre("zone.TriggerEnter(box)", "box.TriggerEnter(zone)"));
}

TEST_F(BoxInZone, DestroyEndsTheContactOnceWhileTheDestroyedColliderCanStillBeRead) {
    // The log shows only that an exit came. This component reads the other collider's object and
    // type inside the callback, which works only if both still exist at that moment.
    struct Reader : Behaviour {
        static const ComponentType& type() {
            static const DescribedType d = Describe<Reader>("Reader").done();
            return d.type;
        }
        std::string seen;
        void OnTriggerExit2D(Collider2D& other) {
            seen = other.gameObject().name() + "@" + other.componentType().name;
        }
    };
    auto* reader = zone.AddComponent<Reader>();
    t.scene.destroy(box);
    t.steps(1); // the step still sees the box; the destroy comes at the end of the frame
    // The two Stay entries come from the step, which runs before the destroy takes effect; the
    // single Exit comes from the destroy itself, so it arrives in the same frame and not a step
    // later.
    EXPECT_THAT(ContactLog::take(),
                ElementsAre("zone.TriggerStay(box)", "box.TriggerStay(zone)", "zone.TriggerExit(box)"));
    EXPECT_EQ(reader->seen, "box@BoxCollider2D");
    t.steps(2);
    EXPECT_THAT(ContactLog::take(), IsEmpty()) << "no second end from the world";
}

// The same end seen from the other side: here the collider without a body goes, and the one on the
// dynamic body is left to hear of it.
TEST_F(BoxInZone, DestroyingTheZoneEndsTheContactForTheBox) {
    t.scene.destroy(zone);
    t.steps(1);
    EXPECT_THAT(ContactLog::take(),
                ElementsAre("zone.TriggerStay(box)", "box.TriggerStay(zone)", "box.TriggerExit(zone)"));
    t.steps(1);
    EXPECT_THAT(ContactLog::take(), IsEmpty());
}

TEST_F(BoxInZone, ATriggerFlagChangedByCodeEndsTheTriggerPairAndBeginsASolidOne) {
    // Nothing but the flag is written; the next step has to notice the change. Both objects stay
    // active, so both hear the exit, and the overlap that remains begins the solid pair within
    // that same step.
    zone.GetComponent<BoxCollider2D>()->isTrigger = false;
    t.steps(1);
    // The zone joins again under a new id, so the box is the first of the new pair.
    EXPECT_THAT(ContactLog::take(), ElementsAre("zone.TriggerExit(box)", "box.TriggerExit(zone)",
                                                "box.CollisionEnter(zone)", "zone.CollisionEnter(box)"));
}

TEST(ContactEnds, EveryWayOfLeavingEndsThePairOnceForTheLivingSide) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing; all they act on
        // comes in through the parameters.
        void (*leave)(Scene&, GameObject& ship, GameObject& hull);
        bool shipHears; // the body's object hears of its collider's end while it is active itself
    };
    const Case cases[] = {
        {"the collider's object deactivated",
         [](Scene&, GameObject&, GameObject& hull) { hull.SetActive(false); }, true},
        {"the body's object deactivated",
         [](Scene&, GameObject& ship, GameObject&) { ship.SetActive(false); }, false},
        {"the collider's object destroyed", [](Scene& s, GameObject&, GameObject& hull) { s.destroy(hull); },
         true},
        {"the body's object destroyed", [](Scene& s, GameObject& ship, GameObject&) { s.destroy(ship); },
         false},
        {"deactivated, then destroyed before the next step",
         [](Scene& s, GameObject& ship, GameObject&) {
             // Two reasons to end the same contact fall before one step. The zone must still count
             // one exit, not one for each.
             ship.SetActive(false);
             s.destroy(ship);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsScene t({0.0f, 0.0f});
        GameObject& zone = t.object("zone");
        t.box(zone, {4.0f, 4.0f}, true);
        t.log(zone, "zone");
        t.awaken(zone);
        GameObject& ship = t.object("ship");
        t.body(ship, BodyType2D::Dynamic);
        t.log(ship, "ship");
        // The hull carries the collider and its parent the body, so either object can leave
        // without the other being the one acted on.
        GameObject& hull = t.object("hull", {0.0f, 0.0f}, &ship.transform());
        t.box(hull);
        t.awaken(ship);
        t.steps(1);
        // Drops the entries of the beginning, so the counts below cover only what follows the
        // leaving.
        ContactLog::take();

        c.leave(t.scene, ship, hull);
        t.scene.frame(0.0f); // a frame without a step: destroys happen, no world events yet
        // One step would be enough for the end to arrive; the further ones would bring out a
        // second exit or a late stay.
        t.steps(3);
        const std::vector<std::string> log = ContactLog::take();
        EXPECT_EQ(std::count(log.begin(), log.end(), "zone.TriggerExit(hull)"), 1);
        EXPECT_EQ(std::count(log.begin(), log.end(), "ship.TriggerExit(zone)"), c.shipHears ? 1 : 0);
        // The frame above has already carried out the destroys, so no step sees the hull again. In
        // the BoxInZone tests a step runs first, which is why a Stay is expected there.
        EXPECT_EQ(std::count(log.begin(), log.end(), "zone.TriggerStay(hull)"), 0);
    }
}

TEST(ContactReceivers, TheCollidersObjectAndTheBodysObjectBothHear) {
    PhysicsScene t({0.0f, 0.0f});
    GameObject& ship = t.object("ship");
    t.body(ship, BodyType2D::Dynamic, 0.0f);
    t.log(ship, "ship");
    GameObject& hull = t.object("hull", {0.0f, 0.0f}, &ship.transform());
    t.box(hull);
    t.log(hull, "hull");
    GameObject& wing = t.object("wing", {5.0f, 0.0f}, &ship.transform());
    t.box(wing);
    t.awaken(ship);
    GameObject& nearHull = t.object("nearHull", {0.5f, 0.0f});
    t.box(nearHull, {1.0f, 1.0f}, true);
    // The label given to the log comes before the dot and the object's own name stands in the
    // brackets, so this object speaks as "zone" but is heard of as "nearHull".
    t.log(nearHull, "zone");
    t.awaken(nearHull);
    GameObject& nearWing = t.object("nearWing", {5.5f, 0.0f});
    t.box(nearWing, {1.0f, 1.0f}, true);
    t.awaken(nearWing);

    t.steps(1);
    EXPECT_THAT(ContactLog::take(),
                UnorderedElementsAre("hull.TriggerEnter(nearHull)", "ship.TriggerEnter(nearHull)",
                                     "zone.TriggerEnter(hull)", "ship.TriggerEnter(nearWing)"));
}

TEST(ContactReceivers, NoOneElseHears) {
    PhysicsScene t({0.0f, 0.0f});
    GameObject& ship = t.object("ship");
    t.body(ship, BodyType2D::Dynamic, 0.0f);
    t.log(ship, "ship");
    GameObject& hull = t.object("hull", {0.0f, 0.0f}, &ship.transform());
    t.box(hull);
    // The listener has no collider of its own and hangs below the hull, so an event sent down the
    // hierarchy would show up in its log.
    GameObject& listener = t.object("listener", {0.0f, 0.0f}, &hull.transform());
    t.log(listener, "listener");
    t.awaken(ship);
    GameObject& zone = t.object("zone");
    t.box(zone, {1.0f, 1.0f}, true);
    t.awaken(zone);
    t.steps(1);
    EXPECT_THAT(ContactLog::take(), ElementsAre("ship.TriggerEnter(zone)"))
        << "only the collider's object and the body's object hear, not the collider's children";
}

TEST(Collision2D, CarriesTheOtherSidePointsAndNormalsFromTheOtherTowardThisOne) {
    PhysicsScene t;
    GameObject& floor = t.object("floor", {0.0f, -0.5f});
    t.box(floor, {10.0f, 1.0f});
    auto& floorLog = t.log(floor, "floor");
    t.awaken(floor);
    // The floor's top is at -0.5 + 0.5 = 0 and the box's underside at 0.6 - 0.5 = 0.1, so the box
    // has to fall a tenth of a unit before it touches, well within the ten steps.
    GameObject& box = t.object("box", {0.0f, 0.6f});
    Rigidbody2D& body = t.body(box, BodyType2D::Dynamic);
    t.box(box);
    auto& boxLog = t.log(box, "box");
    t.awaken(box);
    t.steps(10);
    ASSERT_THAT(ContactLog::entries(), Contains("box.CollisionEnter(floor)"));

    const Collision2D& seenByBox = boxLog.lastCollision;
    EXPECT_EQ(seenByBox.gameObject, &floor);
    EXPECT_EQ(seenByBox.collider, floor.GetComponent<Collider2D>());
    // From the box's view, collider is the floor's and otherCollider is the box's own.
    EXPECT_EQ(seenByBox.otherCollider, box.GetComponent<Collider2D>());
    EXPECT_EQ(seenByBox.rigidbody, nullptr) << "the floor has no Rigidbody2D";
    // A flat side resting on the floor touches at two points. This is an ASSERT because the loop
    // below reads both entries.
    ASSERT_EQ(seenByBox.contactCount, 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_NEAR(seenByBox.contacts[i].normal.x, 0.0f, 1e-4f);
        EXPECT_NEAR(seenByBox.contacts[i].normal.y, 1.0f, 1e-4f) << "from the floor up into the box";
        EXPECT_NEAR(seenByBox.contacts[i].point.y, 0.0f, 0.05f);
    }
    // The same contact from the other side: the rigidbody is now the box's, and the normal is
    // turned round to point from the box down into the floor.
    const Collision2D& seenByFloor = floorLog.lastCollision;
    EXPECT_EQ(seenByFloor.rigidbody, &body);
    EXPECT_NEAR(seenByFloor.contacts[0].normal.y, -1.0f, 1e-4f);
}

TEST(Collision2D, RelativeVelocityIsTheOtherBodysMinusThisOnes) {
    PhysicsScene t({0.0f, 0.0f});
    GameObject& a = t.object("a", {0.0f, 0.0f});
    t.body(a, BodyType2D::Dynamic).velocity = {2.0f, 0.0f};
    t.box(a);
    auto& log = t.log(a, "a");
    t.awaken(a);
    // Box a ends at x = 0.5 and the wall begins at 0.53. They close at 2 + 1 = 3 units a second,
    // or 0.06 in a step of 0.02 s, so the gap is crossed within the two steps.
    GameObject& wall = t.object("wall", {0.5f + 0.5f + 0.03f, 0.0f});
    t.body(wall, BodyType2D::Kinematic).velocity = {-1.0f, 0.0f};
    t.box(wall, {1.0f, 4.0f});
    t.awaken(wall);
    t.steps(2);
    ASSERT_THAT(ContactLog::entries(), Contains("a.CollisionEnter(wall)"));
    // The wall is kinematic and keeps its -1 through the hit, while a's velocity is changed by it.
    // So a's is read back after the steps: still at 2 it would give -3, slowed to -1 it would give
    // 0.
    EXPECT_NEAR(log.lastCollision.relativeVelocity.x, -1.0f - a.GetComponent<Rigidbody2D>()->velocity.x,
                1e-4f);
}

} // namespace
} // namespace hex::test
