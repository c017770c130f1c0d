/*
 * Drives PhysicsWorld directly, with no scene around it, and checks contact events, body motion,
 * queries and rejected input against values worked out by hand. A contact test builds bodies with
 * colliders of known ids, steps the world by a fixed time and compares events(), which holds the
 * last step's events, as a short string from summary(). The base fixture has no gravity by
 * default, FallingTest adds it and QueryTest lays out a fixed set of shapes. Where a case table
 * changes the world, a fresh PhysicsWorld is usually built per case; the bad input table instead
 * shares one world and depends on its order.
 */
#include "platform/physics/PhysicsWorld.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace hex {
namespace {

// Fifty steps make one second, so a loop of 100 steps covers two seconds of motion.
constexpr float kDt = 0.02f;

// "B1-2" begin, "S" stay, "E" end, a leading "t" for a trigger pair; space separated, in order.
std::string summary(std::span<const ContactEvent> events) {
    // A separator goes in front of each entry but the first, so no events give an empty string,
    // which the tests compare against for a silent step. The ids are printed as the event holds
    // them; the expected strings have the lower id first.
    std::string out;
    for (const ContactEvent& e : events) {
        if (!out.empty()) out += ' ';
        if (e.trigger) out += 't';
        out += e.kind == ContactKind::Begin ? 'B' : e.kind == ContactKind::Stay ? 'S' : 'E';
        out += std::to_string(e.colliderA) + "-" + std::to_string(e.colliderB);
    }
    return out;
}

// The results become part of generated test names, so they must stay free of spaces and
// punctuation. Dynamic leaves the switch and returns at the end, which gives the function a return
// value on every path.
const char* typeName(BodyType type) {
    switch (type) {
    case BodyType::Static:
        return "static";
    case BodyType::Kinematic:
        return "kinematic";
    case BodyType::Dynamic:
        break;
    }
    return "dynamic";
}

class PhysicsWorldTest : public ::testing::Test {
protected:
    // Without gravity a body moves only through what a test does to it or through contacts, which
    // keeps expected positions simple.
    explicit PhysicsWorldTest(glm::vec2 gravity = {0.0f, 0.0f}) : world(gravity) {}

    BodyId body(BodyType type, glm::vec2 position) {
        BodyDef def;
        def.type = type;
        def.position = position;
        return world.createBody(def);
    }
    // Passing kNoCollider as the id lets the world pick one, so the return value matters in that
    // case. The box is centred on its body and not rotated.
    ColliderId box(BodyId b, ColliderId id, glm::vec2 size, bool trigger = false, int layer = 0) {
        ColliderDef def;
        def.id = id;
        def.isTrigger = trigger;
        def.layer = layer;
        return world.addCollider(b, BoxShape{size, {0.0f, 0.0f}, 0.0f}, def);
    }
    ColliderId circle(BodyId b, ColliderId id, float radius, int layer = 0) {
        ColliderDef def;
        def.id = id;
        def.layer = layer;
        return world.addCollider(b, CircleShape{radius, {0.0f, 0.0f}}, def);
    }
    void steps(int n) {
        for (int i = 0; i < n; ++i)
            world.step(kDt);
    }
    // Runs exactly one step and reports only that step, so calling it twice in a row shows how a
    // pair develops, for example B1-2 and then S1-2.
    std::string stepSummary() {
        world.step(kDt);
        return summary(world.events());
    }

    PhysicsWorld world;
};

class FallingTest : public PhysicsWorldTest {
protected:
    // With a gravity of 10 one step changes a falling body's velocity by 10 * 0.02 = 0.2, a figure
    // several expectations below rely on.
    FallingTest() : PhysicsWorldTest({0.0f, -10.0f}) {}
};

// A block of ground outlined counter-clockwise, top edge at y = 0 from x0 to x1, with vertices
// every `spacing` along the top.
std::vector<glm::vec2> groundLoop(float x0, float x1, float spacing = 0.0f) {
    // Starts at the bottom left and runs along the bottom to the top right corner; the top is then
    // walked from right to left to keep the winding. The first vertex is not repeated at the end,
    // because a closed loop joins its last vertex to its first and rejects a duplicate.
    std::vector<glm::vec2> loop{{x0, -4.0f}, {x1, -4.0f}, {x1, 0.0f}};
    // Stops half a spacing short of x0, so rounding in the repeated subtraction cannot put a
    // vertex next to the corner added below. For x0 = -20, x1 = -12 and spacing 1 this adds -13
    // down to -19, seven vertices.
    if (spacing > 0.0f)
        for (float x = x1 - spacing; x > x0 + 0.5f * spacing; x -= spacing)
            loop.push_back({x, 0.0f});
    loop.push_back({x0, 0.0f});
    return loop;
}

ChainShape groundChain(float x0, float x1, float spacing = 0.0f) {
    // The flag closes the chain into a loop.
    return ChainShape{groundLoop(x0, x1, spacing), true};
}

// An empty outline collider on a new static body at the origin.
ColliderId addOutline(PhysicsWorld& w, ColliderDef def, SolidTest solidAt = {}) {
    // The body is static because an outline with a solid test is refused on any other type.
    // Callers that need the body get it from colliderBody(), and the loops arrive later through
    // setOutlinePart().
    BodyDef ground;
    ground.type = BodyType::Static;
    return w.addCollider(w.createBody(ground), OutlineShape{std::move(solidAt)}, def);
}

// --- Contacts -----------------------------------------------------------------------------

struct PairCase {
    BodyType a;
    BodyType b;
    bool trigger;
};

class BodyPairTest : public PhysicsWorldTest, public ::testing::WithParamInterface<PairCase> {};

// Box2D only makes contacts where a dynamic body takes part; every other pair stays silent,
// triggers included. Pairs that do touch go Begin, Stay, End.
TEST_P(BodyPairTest, RaisesBeginStayEndOnlyWithADynamicBody) {
    const PairCase c = GetParam();
    const BodyId a = body(c.a, {0.0f, 0.0f});
    // Two boxes of width 1 with centres 0.98 apart overlap by 0.02, so a pair that can touch does
    // so from the first step.
    const BodyId b = body(c.b, {0.98f, 0.0f});
    box(a, 1, {1.0f, 1.0f});
    box(b, 2, {1.0f, 1.0f}, c.trigger);
    const bool touches = c.a == BodyType::Dynamic || c.b == BodyType::Dynamic;
    const std::string t = c.trigger ? "t" : "";

    world.step(kDt);
    EXPECT_EQ(summary(world.events()), touches ? t + "B1-2" : "");
    // Points and normal are checked for solid pairs only, since Box2D computes no contact points
    // for sensors.
    if (touches && !c.trigger) {
        const ContactEvent& begin = world.events()[0];
        EXPECT_GE(begin.pointCount, 1);
        EXPECT_NEAR(begin.normal.x, 1.0f, 1e-4f) << "normal points from collider 1 to collider 2";
    }
    EXPECT_EQ(stepSummary(), touches ? t + "S1-2" : "");
    // Moves the second body far clear of the first, whichever type it has. The next step must
    // report the End once, and the step after that nothing.
    world.setTransform(b, {10.0f, 0.0f}, 0.0f);
    EXPECT_EQ(stepSummary(), touches ? t + "E1-2" : "");
    EXPECT_EQ(stepSummary(), "");
}

// Three types for each side, solid and trigger, give 3 * 3 * 2 = 18 cases. Both orders of a mixed
// pair are included, so the result may not depend on which body was created first.
std::vector<PairCase> allPairs() {
    const BodyType types[] = {BodyType::Dynamic, BodyType::Kinematic, BodyType::Static};
    std::vector<PairCase> cases;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (bool trigger : {false, true})
                cases.push_back({types[i], types[j], trigger});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(AllTypes, BodyPairTest, ::testing::ValuesIn(allPairs()),
                         [](const ::testing::TestParamInfo<PairCase>& testCase) {
                             // GoogleTest needs each name to be unique and made of letters, digits
                             // and underscores; a case reads like dynamic_static_trigger.
                             return std::string(typeName(testCase.param.a)) + "_" +
                                    typeName(testCase.param.b) +
                                    (testCase.param.trigger ? "_trigger" : "_solid");
                         });

struct LeaveCase {
    const char* name;
    // Receives both bodies although a given case uses at most one; colliders are addressed by
    // their fixed ids, 1 on the mover and 2 on the ground.
    std::function<void(PhysicsWorld&, BodyId mover, BodyId ground)> leave;
    std::function<void(PhysicsWorld&, BodyId mover, BodyId ground)> rejoin; // empty when it cannot
};

TEST_F(PhysicsWorldTest, LeavingEndsContactsAtTheNextStepAndRejoiningBeginsThem) {
    const LeaveCase cases[] = {
        {"disable mover's collider", [](PhysicsWorld& w, BodyId, BodyId) { w.setColliderEnabled(1, false); },
         [](PhysicsWorld& w, BodyId, BodyId) { w.setColliderEnabled(1, true); }},
        {"disable ground's collider", [](PhysicsWorld& w, BodyId, BodyId) { w.setColliderEnabled(2, false); },
         [](PhysicsWorld& w, BodyId, BodyId) { w.setColliderEnabled(2, true); }},
        {"disable mover's body", [](PhysicsWorld& w, BodyId m, BodyId) { w.setEnabled(m, false); },
         [](PhysicsWorld& w, BodyId m, BodyId) { w.setEnabled(m, true); }},
        {"disable ground's body", [](PhysicsWorld& w, BodyId, BodyId g) { w.setEnabled(g, false); },
         [](PhysicsWorld& w, BodyId, BodyId g) { w.setEnabled(g, true); }},
        {"destroy ground's collider", [](PhysicsWorld& w, BodyId, BodyId) { w.destroyCollider(2); }, {}},
        {"destroy mover's body", [](PhysicsWorld& w, BodyId m, BodyId) { w.destroyBody(m); }, {}},
        {"destroy ground's body", [](PhysicsWorld& w, BodyId, BodyId g) { w.destroyBody(g); }, {}},
    };
    for (const LeaveCase& c : cases) {
        for (bool trigger : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (trigger ? ", trigger" : ", solid"));
            // Several cases destroy a body or collider, so each combination needs a world of its
            // own.
            PhysicsWorld w({0.0f, 0.0f});
            // Left at its defaults, which must mean a dynamic body at the origin, as two static
            // ones would make no contact.
            BodyDef moverDef;
            const BodyId mover = w.createBody(moverDef);
            BodyDef groundDef;
            groundDef.type = BodyType::Static;
            groundDef.position = {0.98f, 0.0f};
            const BodyId ground = w.createBody(groundDef);
            ColliderDef def;
            def.id = 1;
            w.addCollider(mover, BoxShape{}, def);
            def.id = 2;
            def.isTrigger = trigger;
            w.addCollider(ground, BoxShape{}, def);
            const std::string t = trigger ? "t" : "";
            // The first step gives Begin and the second Stay, so the pair is an established
            // contact before it is broken.
            w.step(kDt);
            w.step(kDt);
            ASSERT_EQ(summary(w.events()), t + "S1-2");

            // The event list changes in step() and not in these calls. The End must therefore
            // arrive one step later, even where the collider or body it concerns has already been
            // destroyed.
            c.leave(w, mover, ground);
            EXPECT_EQ(summary(w.events()), t + "S1-2") << "events stay those of the last step";
            w.step(kDt);
            EXPECT_EQ(summary(w.events()), t + "E1-2");
            w.step(kDt);
            EXPECT_EQ(summary(w.events()), "");
            // An empty function marks the destroying cases, where nothing is left to bring back.
            if (!c.rejoin) continue;
            c.rejoin(w, mover, ground);
            w.step(kDt);
            EXPECT_EQ(summary(w.events()), t + "B1-2");
            w.step(kDt);
            EXPECT_EQ(summary(w.events()), t + "S1-2");
        }
    }
}

// Box2D keeps a contact per chain edge, and an outline is many chains: a box sliding over the
// vertices and part seams of a tile outline must still see one Begin and then only Stay events,
// not an End and Begin at every vertex or chunk.
TEST_F(FallingTest, BoxSlidingAcrossAnOutlineKeepsOneContact) {
    ColliderDef floorDef;
    floorDef.id = 1;
    floorDef.friction = 0.0f;
    addOutline(world, floorDef);
    // Five parts of width 8 cover x from -20 to 20, with seams at -12, -4, 4 and 12 and a vertex
    // at every whole unit along the top. Adjacent parts share their corner positions, so the
    // surface has no gap.
    for (std::uint32_t part = 0; part < 5; ++part) {
        const float x0 = -20.0f + 8.0f * static_cast<float>(part);
        world.setOutlinePart(1, part, {groundLoop(x0, x0 + 8.0f, 1.0f)});
    }
    // Starts with its underside exactly on the surface at y = 0. At 6 units per second for 100
    // steps, or 2 seconds, it travels about 12 units, from -10 to about 2, which takes it over the
    // seam at -4. Both colliders have zero friction, so nothing slows it down.
    const BodyId slider = body(BodyType::Dynamic, {-10.0f, 0.5f});
    ColliderDef def;
    def.id = 2;
    def.friction = 0.0f;
    world.addCollider(slider, BoxShape{}, def);
    world.setVelocity(slider, {6.0f, 0.0f});

    // Collects one letter per event over the whole run, not per step, so an extra Begin or End
    // anywhere shows up in the string.
    std::string kinds;
    for (int i = 0; i < 100; ++i) {
        world.step(kDt);
        for (const ContactEvent& e : world.events())
            kinds += e.kind == ContactKind::Begin ? 'B' : e.kind == ContactKind::Stay ? 'S' : 'E';
    }
    EXPECT_GT(world.position(slider).x, 0.0f) << "the box crossed vertices and a part seam";
    EXPECT_EQ(kinds.substr(0, 2), "BS");
    // Searches from index 1, after the single leading B; finding nothing other than S there proves
    // the contact was never broken or begun again.
    EXPECT_EQ(kinds.find_first_not_of('S', 1), std::string::npos) << kinds;
}

// Replacing a shape (a scale change, a rebuilt tile chunk) is not leaving: a pair that still
// touches carries on with Stay.
TEST_F(FallingTest, ReplacingAShapeKeepsPairsThatStillTouch) {
    struct Case {
        const char* name;
        // Runs on a world where the box, collider 2, already rests on the outline, collider 1,
        // whose only part has index 0.
        std::function<void(PhysicsWorld&)> reshape;
        const char* next; // events of the step after the reshape
    };
    const Case cases[] = {
        {"grow the box",
         [](PhysicsWorld& w) {
             // The taller box is shifted up by 0.1, so its underside stays at 0.1 - 0.6 = -0.5
             // relative to the body, just where it was. Without the offset it would sink into the
             // floor and the case would test something else.
             w.setColliderShape(2, BoxShape{{1.2f, 1.2f}, {0.0f, 0.1f}, 0.0f});
         },
         "S1-2"},
        {"rebuild the floor's part",
         [](PhysicsWorld& w) { w.setOutlinePart(1, 0, {groundLoop(-8.0f, 8.0f)}); }, "S1-2"},
        {"add a part beside it", [](PhysicsWorld& w) { w.setOutlinePart(1, 1, {groundLoop(8.0f, 12.0f)}); },
         "S1-2"},
        {"rebuild the part with a hole under the box",
         [](PhysicsWorld& w) {
             // The two loops leave a gap from x = -2 to 2, while the box spans only -0.5 to 0.5.
             // The part is replaced as a whole, so the old surface under the box must go with it.
             w.setOutlinePart(1, 0, {groundLoop(-8.0f, -2.0f), groundLoop(2.0f, 8.0f)});
         },
         "E1-2"},
        {"remove the part", [](PhysicsWorld& w) { w.setOutlinePart(1, 0, {}); }, "E1-2"},
        {"lift the box's shape off the floor",
         [](PhysicsWorld& w) {
             // Shifts the shape and not the body: its underside is now about 3 units above the
             // floor, so the pair has to end although the body's position did not change.
             w.setColliderShape(2, BoxShape{{1.0f, 1.0f}, {0.0f, 3.0f}, 0.0f});
         },
         "E1-2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsWorld w({0.0f, -10.0f});
        ColliderDef def;
        def.id = 1;
        addOutline(w, def);
        w.setOutlinePart(1, 0, {groundLoop(-8.0f, 8.0f)});
        BodyDef boxDef;
        boxDef.position = {0.0f, 0.5f};
        const BodyId crate = w.createBody(boxDef);
        def.id = 2;
        w.addCollider(crate, BoxShape{}, def);
        // Sixty steps are 1.2 seconds, longer than Box2D's half second to sleep, so the new shape
        // also has to be noticed on a box at rest.
        for (int i = 0; i < 60; ++i)
            w.step(kDt);
        ASSERT_EQ(summary(w.events()), "S1-2");

        c.reshape(w);
        w.step(kDt);
        EXPECT_EQ(summary(w.events()), c.next);
    }
}

TEST_F(PhysicsWorldTest, LayersThatDoNotCollideMakeNoContactsAndChangingTheMatrixRefilters) {
    const BodyId mover = body(BodyType::Dynamic, {0.0f, 0.0f});
    const BodyId ground = body(BodyType::Static, {0.98f, 0.0f});
    // The layers 3 and 5 are given here by number; they need no names for the collision matrix to
    // work.
    box(mover, 1, {1.0f, 1.0f}, false, 3);
    box(ground, 2, {1.0f, 1.0f}, true, 5);
    // The pair is named as 3, 5 here and as 5, 3 further down, so the matrix has to treat both
    // orders as the same entry.
    world.setLayersCollide(3, 5, false);
    EXPECT_EQ(stepSummary(), "");
    EXPECT_EQ(stepSummary(), "");
    // Neither body moves in this test. The contact can begin only because changing the matrix
    // makes the world look again at shapes that already overlap, and the reverse change must end
    // it the same way.
    world.setLayersCollide(5, 3, true);
    EXPECT_EQ(stepSummary(), "tB1-2");
    world.setLayersCollide(3, 5, false);
    EXPECT_EQ(stepSummary(), "tE1-2");
    EXPECT_TRUE(world.layersCollide(3, 3));
    EXPECT_FALSE(world.layersCollide(5, 3));
}

// A body moved by setting its transform falls asleep, and Box2D does not update a contact
// between a sleeping body and a static one: each of these must still begin at the next step.
TEST_F(FallingTest, ContactsBeginNextToASleepingBody) {
    struct Case {
        const char* name;
        // Acts on a world with the ground as collider 1, the sleeper as 2 and a static trigger, 3,
        // waiting 20 units away. The step that has to report the Begin comes after this returns.
        std::function<void(PhysicsWorld&, BodyId sleeper)> act;
    };
    const Case cases[] = {
        {"teleport the sleeper into a static trigger",
         [](PhysicsWorld& w, BodyId sleeper) {
             // Lands on the trigger's centre; the ground reaches 40 units either way, so the box
             // is still on it there.
             w.setTransform(sleeper, {20.0f, 0.5f}, 0.0f);
         }},
        {"teleport a static trigger onto the sleeper",
         [](PhysicsWorld& w, BodyId) {
             // Here the sleeper is left alone and the other body moves, so the world must wake or
             // recheck a body that the call did not mention.
             w.setTransform(w.colliderBody(3), {0.0f, 0.5f}, 0.0f);
         }},
        {"add a trigger on a static body over the sleeper",
         [](PhysicsWorld& w, BodyId) {
             BodyDef def;
             def.type = BodyType::Static;
             def.position = {0.0f, 0.5f};
             ColliderDef trigger;
             // Has its own id because 3 is taken, which is why the check below also accepts a pair
             // of 2 and 4.
             trigger.id = 4;
             trigger.isTrigger = true;
             w.addCollider(w.createBody(def), BoxShape{}, trigger);
         }},
        {"enable a trigger collider over the sleeper",
         [](PhysicsWorld& w, BodyId) {
             // The trigger is moved and switched off before any step runs, so the move itself
             // raises no event. The step in between settles that state, and the Begin can then
             // come only from switching the collider on again.
             w.setTransform(w.colliderBody(3), {0.0f, 0.5f}, 0.0f);
             w.setColliderEnabled(3, false);
             w.step(kDt);
             w.setColliderEnabled(3, true);
         }},
        {"enable a static body with a trigger over the sleeper",
         [](PhysicsWorld& w, BodyId) {
             // Same idea for a whole body: disabled first, moved while disabled, and one step
             // taken before it is enabled.
             w.setEnabled(w.colliderBody(3), false);
             w.setTransform(w.colliderBody(3), {0.0f, 0.5f}, 0.0f);
             w.step(kDt);
             w.setEnabled(w.colliderBody(3), true);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsWorld w({0.0f, -10.0f});
        BodyDef groundDef;
        groundDef.type = BodyType::Static;
        ColliderDef def;
        def.id = 1;
        w.addCollider(w.createBody(groundDef), groundChain(-40.0f, 40.0f), def);
        BodyDef sleeperDef;
        sleeperDef.position = {0.0f, 0.5f};
        const BodyId sleeper = w.createBody(sleeperDef);
        def.id = 2;
        w.addCollider(sleeper, BoxShape{}, def);
        BodyDef triggerDef;
        triggerDef.type = BodyType::Static;
        triggerDef.position = {20.0f, 0.5f};
        def.id = 3;
        def.isTrigger = true;
        w.addCollider(w.createBody(triggerDef), BoxShape{{2.0f, 2.0f}, {0.0f, 0.0f}, 0.0f}, def);
        for (int i = 0; i < 100; ++i)
            w.step(kDt); // well past Box2D's half second to sleep

        c.act(w, sleeper);
        w.step(kDt);
        const std::string events = summary(w.events());
        // Looks for the trigger's Begin inside the string and not for an exact match, because the
        // same step can also report the box's contact with the ground, as in S1-2 tB2-3.
        EXPECT_TRUE(events.find("tB2-3") != std::string::npos || events.find("tB2-4") != std::string::npos)
            << events;
    }
}

// --- Bodies -------------------------------------------------------------------------------

TEST_F(FallingTest, BoxFallingOntoAStaticBoxComesToRestOnItsTop) {
    // The floor's top face lies at y = 0.5, so a crate of height 1 rests with its centre at 0.5 +
    // 0.5 = 1.0.
    const BodyId floor = body(BodyType::Static, {0.0f, 0.0f});
    box(floor, 1, {10.0f, 1.0f});
    const BodyId crate = body(BodyType::Dynamic, {0.3f, 5.0f});
    box(crate, 2, {1.0f, 1.0f});
    bool began = false;
    // The crate falls 4 units, which takes about 0.9 seconds at a gravity of 10; 200 steps are 4
    // seconds and leave ample time to settle.
    for (int i = 0; i < 200; ++i) {
        world.step(kDt);
        for (const ContactEvent& e : world.events()) {
            if (e.kind != ContactKind::Begin) continue;
            began = true;
            EXPECT_NEAR(e.normal.y, 1.0f, 1e-4f) << "from the floor (1) up to the box (2)";
            // A box landing flat touches along its whole lower edge, which gives two points. It is
            // an ASSERT because the next line reads the points array.
            ASSERT_EQ(e.pointCount, 2);
            EXPECT_NEAR(e.points[0].y, 0.5f, 0.05f);
        }
    }
    EXPECT_TRUE(began);
    EXPECT_NEAR(world.position(crate).y, 1.0f, 0.02f);
    EXPECT_NEAR(world.position(crate).x, 0.3f, 1e-3f);
    EXPECT_LT(std::abs(world.velocity(crate).y), 1e-3f);
    EXPECT_EQ(summary(world.events()), "S1-2");
}

TEST_F(FallingTest, OutlineFloorHoldsABoxAndItFallsTheStepAfterTheFloorGoes) {
    struct Case {
        const char* name;
        // Takes away whatever carries the crate. The crate is asleep by then, so each of these
        // calls must also lead to it waking.
        std::function<void(PhysicsWorld&, BodyId floorBody)> remove;
    };
    const Case cases[] = {
        {"destroy the chain", [](PhysicsWorld& w, BodyId) { w.destroyCollider(1); }},
        {"disable the chain", [](PhysicsWorld& w, BodyId) { w.setColliderEnabled(1, false); }},
        {"disable the floor's body", [](PhysicsWorld& w, BodyId floor) { w.setEnabled(floor, false); }},
        {"destroy the floor's body", [](PhysicsWorld& w, BodyId floor) { w.destroyBody(floor); }},
        {"teleport the floor away",
         [](PhysicsWorld& w, BodyId floor) {
             // Drops the whole floor by 50 units, so the outline still exists but is out of reach.
             w.setTransform(floor, {0.0f, -50.0f}, 0.0f);
         }},
        {"the crate's lower collider goes", [](PhysicsWorld& w, BodyId) { w.setColliderEnabled(2, false); }},
        {"the floor's part goes", [](PhysicsWorld& w, BodyId) { w.setOutlinePart(1, 7, {}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsWorld w({0.0f, -10.0f});
        ColliderDef def;
        def.id = 1;
        addOutline(w, def);
        // The part has index 7 and is the only one, so indices need not start at 0 or be
        // contiguous.
        w.setOutlinePart(1, 7, {groundLoop(-8.0f, 8.0f)});
        const BodyId floor = w.colliderBody(1);
        BodyDef crateDef;
        crateDef.position = {0.0f, 2.0f};
        const BodyId crate = w.createBody(crateDef);
        def.id = 2;
        w.addCollider(crate, BoxShape{}, def);
        // A second box one unit above the first: with the crate at rest its underside is about 1
        // unit above the floor. It never touches in these steps, which is why the only End is that
        // of 1 and 2, and why the crate falls when collider 2 alone is disabled.
        def.id = 3;
        w.addCollider(crate, BoxShape{{1.0f, 1.0f}, {0.0f, 1.0f}, 0.0f}, def);
        // Falling 1.5 units takes a little over half a second, so three seconds also cover
        // settling and going to sleep.
        for (int i = 0; i < 150; ++i)
            w.step(kDt);
        const float restY = w.position(crate).y;
        EXPECT_NEAR(restY, 0.5f, 0.02f);
        w.step(kDt);
        // Compared exactly and not with a tolerance, because a sleeping body is not moved at all
        // by a step.
        EXPECT_EQ(w.position(crate).y, restY) << "held still, asleep";

        c.remove(w, floor);
        w.step(kDt);
        EXPECT_EQ(summary(w.events()), "E1-2");
        // One step of gravity gives a velocity of about -0.2. Anything slower than -0.1 would mean
        // that the crate did not wake until later.
        EXPECT_LT(w.velocity(crate).y, -0.1f);
        EXPECT_LT(w.position(crate).y, restY);
    }
}

TEST_F(FallingTest, MovePositionReachesTheTargetWithoutGravityAndRestoresTheVelocity) {
    const BodyId mover = body(BodyType::Dynamic, {0.0f, 0.0f});
    box(mover, 1, {1.0f, 1.0f});
    // Stands for the body's ordinary velocity, which the move must neither use nor lose.
    world.setVelocity(mover, {1.0f, 2.0f});
    world.movePosition(mover, {4.0f, 4.0f});
    world.movePosition(mover, {0.5f, -0.25f}); // the last target before the step wins
    world.step(kDt);
    EXPECT_NEAR(world.position(mover).x, 0.5f, 1e-5f);
    EXPECT_NEAR(world.position(mover).y, -0.25f, 1e-5f);
    // To cover 0.5 units in one step the body needs 25 units per second. None of that may remain
    // afterwards, so the velocity must be exactly the one set before, and the gravity scale must
    // be back at 1.
    EXPECT_EQ(world.velocity(mover), glm::vec2(1.0f, 2.0f));
    EXPECT_EQ(world.gravityScale(mover), 1.0f);

    world.step(kDt); // no target: an ordinary step under gravity
    // Gravity applies again and takes 10 * 0.02 = 0.2 off the restored 2, giving 1.8.
    EXPECT_NEAR(world.velocity(mover).y, 2.0f - 10.0f * kDt, 1e-5f);
}

TEST_F(FallingTest, MovePositionIsStoppedByAStaticWall) {
    const BodyId wall = body(BodyType::Static, {2.0f, 0.0f});
    box(wall, 1, {1.0f, 4.0f});
    const BodyId mover = body(BodyType::Dynamic, {0.0f, 0.0f});
    box(mover, 2, {1.0f, 1.0f});
    // The target lies beyond the wall, which spans 1.5 to 2.5. The mover is 0.5 wide on each side
    // of its centre, so it has to stop near x = 1.0, although covering the distance in one step
    // would take 150 units per second.
    world.movePosition(mover, {3.0f, 0.0f});
    world.step(kDt);
    EXPECT_LT(world.position(mover).x, 1.01f) << "through the wall's face at 1.5";
    EXPECT_GT(world.position(mover).x, 0.9f);
    // A step of gravity would lower the body by 0.2 * 0.02 = 0.004, well outside this tolerance,
    // so a blocked move must be free of gravity as well.
    EXPECT_NEAR(world.position(mover).y, 0.0f, 1e-4f);
}

TEST_F(FallingTest, MovePositionByBodyType) {
    struct Case {
        BodyType type;
        glm::vec2 expected;
    };
    // A kinematic body reaches its target, while a static one ignores the call without an error.
    // The bodies have no colliders, so nothing can be in the way.
    for (const Case c : {Case{BodyType::Kinematic, {1.0f, 0.5f}}, Case{BodyType::Static, {0.0f, 0.0f}}}) {
        SCOPED_TRACE(typeName(c.type));
        PhysicsWorld w({0.0f, -10.0f});
        BodyDef def;
        def.type = c.type;
        const BodyId b = w.createBody(def);
        w.movePosition(b, {1.0f, 0.5f});
        w.step(kDt);
        EXPECT_NEAR(w.position(b).x, c.expected.x, 1e-5f);
        EXPECT_NEAR(w.position(b).y, c.expected.y, 1e-5f);
        // A kinematic body must not keep drifting with the velocity that carried it to the target.
        EXPECT_EQ(w.velocity(b), glm::vec2(0.0f));
    }
}

TEST_F(PhysicsWorldTest, OnlyDynamicBodiesRespondToForcesAndImpulses) {
    for (BodyType type : {BodyType::Dynamic, BodyType::Kinematic, BodyType::Static}) {
        SCOPED_TRACE(typeName(type));
        const bool responds = type == BodyType::Dynamic;
        PhysicsWorld w({0.0f, 0.0f});
        BodyDef def;
        def.type = type;
        const BodyId b = w.createBody(def);
        // The mass decides the results below; another size or density would change each expected
        // velocity.
        w.addCollider(b, BoxShape{}, ColliderDef{}); // 1 x 1 at density 1: mass 1

        w.addImpulse(b, {2.0f, 0.0f});
        EXPECT_EQ(w.velocity(b).x, responds ? 2.0f : 0.0f) << "an impulse acts at once";
        // The forces add up to 15 until the step uses them: 15 * 0.02 / 1 gives a velocity of 0.3.
        w.addForce(b, {0.0f, 10.0f});
        w.addForce(b, {0.0f, 5.0f});
        w.step(kDt);
        EXPECT_NEAR(w.velocity(b).y, responds ? 15.0f * kDt : 0.0f, 1e-5f);
        // With no force given since, the velocity must stay at 0.3; a force that was kept would
        // double it to 0.6.
        w.step(kDt);
        EXPECT_NEAR(w.velocity(b).y, responds ? 15.0f * kDt : 0.0f, 1e-5f) << "a force lasts one step";
    }
}

TEST_F(PhysicsWorldTest, FrozenAxesKeepTheirCoordinateUnderVelocityImpulsesAndPushes) {
    struct Case {
        const char* name;
        // The braces in the table fill the rotation flag first, then x, then y, as the case names
        // show.
        BodyConstraints constraints;
    };
    const Case cases[] = {
        {"x", {false, true, false}},
        {"y", {false, false, true}},
        {"x and y", {false, true, true}},
        {"rotation", {true, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsWorld w({0.0f, -10.0f});
        BodyDef def;
        def.position = {0.0f, 0.0f};
        def.constraints = c.constraints;
        const BodyId held = w.createBody(def);
        w.addCollider(held, BoxShape{}, ColliderDef{});
        // The def is reused for the pusher, so the constraints have to be cleared or the pusher
        // would be frozen too.
        def.constraints = {};
        // The pusher flies level without gravity, and its offset of 0.2 makes it hit off centre,
        // which also tries to turn the held body. Against a body frozen in both axes it has a gap
        // of 2 units to cross at 12 per second, so it arrives in about 9 of the 40 steps.
        def.position = {-3.0f, 0.2f};
        def.velocity = {12.0f, 0.0f};
        def.gravityScale = 0.0f;
        const BodyId pusher = w.createBody(def);
        w.addCollider(pusher, BoxShape{}, ColliderDef{});

        // With a mass of 1 the impulse adds to this velocity and gives (4, 5) before gravity acts,
        // so each axis has something to resist if it is frozen.
        w.setVelocity(held, {3.0f, 1.0f});
        w.addImpulse(held, {1.0f, 4.0f});
        w.setAngularVelocity(held, 2.0f);
        for (int i = 0; i < 40; ++i) {
            w.step(kDt);
            if (c.constraints.freezePositionX) {
                // Exact equality at each step: a frozen coordinate may not drift even by a
                // rounding error, nor be pushed away and brought back later.
                ASSERT_EQ(w.position(held).x, 0.0f) << "step " << i;
                ASSERT_EQ(w.velocity(held).x, 0.0f);
            }
            if (c.constraints.freezePositionY) {
                ASSERT_EQ(w.position(held).y, 0.0f) << "step " << i;
                ASSERT_EQ(w.velocity(held).y, 0.0f);
            }
            if (c.constraints.freezeRotation) {
                ASSERT_EQ(w.angle(held), 0.0f) << "step " << i;
            }
        }
        // The axes left free must still move, otherwise a body that ignores everything would pass.
        // At 4 units per second, 0.8 seconds would take x to about 3.2 without a push.
        if (!c.constraints.freezePositionX) {
            EXPECT_GT(w.position(held).x, 1.0f);
        }
        if (!c.constraints.freezePositionY) {
            EXPECT_NE(w.position(held).y, 0.0f);
        }
        // Holding the axes must not alter the flags the caller set.
        EXPECT_EQ(w.constraints(held), c.constraints);
    }
}

TEST_F(PhysicsWorldTest, TeleportingAFrozenBodyMovesTheCoordinateItKeeps) {
    BodyDef def;
    def.constraints.freezePositionX = true;
    def.gravityScale = 0.0f;
    const BodyId b = world.createBody(def);
    // A teleport is the one way here to change a frozen coordinate: x becomes 5 and is held there
    // from now on. The x = 7 asked for by movePosition is then ignored, while y, which is free,
    // goes from 1 to 2.
    world.setTransform(b, {5.0f, 1.0f}, 0.0f);
    world.movePosition(b, {7.0f, 2.0f});
    world.step(kDt);
    EXPECT_EQ(world.position(b).x, 5.0f);
    EXPECT_NEAR(world.position(b).y, 2.0f, 1e-5f);
}

// --- Queries ------------------------------------------------------------------------------

class QueryTest : public PhysicsWorldTest {
protected:
    static constexpr int kNear = 1;
    static constexpr int kFar = 2;

    // No test on this fixture steps the world, so queries have to see shapes, parts and disabled
    // states as soon as the calls that set them return.
    QueryTest() {
        world.setLayerName(0, "Default");
        world.setLayerName(kNear, "Near");
        world.setLayerName(kFar, "Far");
        // Collider 10 spans x from 2.5 to 3.5 and collider 20 from 5.5 to 6.5, each on its own
        // named layer so that a mask can leave one out.
        box(body(BodyType::Static, {3.0f, 0.0f}), 10, {1.0f, 1.0f}, false, kNear);
        box(body(BodyType::Static, {6.0f, 0.0f}), 20, {1.0f, 1.0f}, false, kFar);
        // The circle reaches down to y = 4, and the top face of the trigger below it lies at y =
        // -3; both are on layer 0.
        circle(body(BodyType::Dynamic, {0.0f, 5.0f}), 30, 1.0f);
        box(body(BodyType::Static, {0.0f, -4.0f}), 40, {2.0f, 2.0f}, true);
        ColliderDef def;
        def.id = 50;
        // The solid area from x = 10 to 30 is built from two parts that meet at x = 20. That seam
        // is an edge of both loops and yet lies inside the solid area, so the solid test and not
        // the nearest edge must decide there.
        addOutline(world, def,
                   [](glm::vec2 p) { return p.x > 10.0f && p.x < 30.0f && p.y > -10.0f && p.y < 10.0f; });
        world.setOutlinePart(50, 3, {{{10.0f, -10.0f}, {20.0f, -10.0f}, {20.0f, 10.0f}, {10.0f, 10.0f}}});
        world.setOutlinePart(50, 4, {{{20.0f, -10.0f}, {30.0f, -10.0f}, {30.0f, 10.0f}, {20.0f, 10.0f}}});
        ColliderDef plain;
        plain.id = 60;
        plain.layer = kFar;
        // A single closed chain with no solid test has only edges, so its interior counts as empty
        // space.
        world.addCollider(
            body(BodyType::Static, {0.0f, 0.0f}),
            ChainShape{{{-30.0f, 10.0f}, {-30.0f, -10.0f}, {-10.0f, -10.0f}, {-10.0f, 10.0f}}, true}, plain);
        // A diamond whose box reaches corners its shape does not.
        ColliderDef diamond;
        diamond.id = 70;
        world.addCollider(body(BodyType::Static, {0.0f, 20.0f}),
                          BoxShape{{2.0f, 2.0f}, {0.0f, 0.0f}, 0.785398f}, diamond);
    }
};

TEST_F(QueryTest, RayCastFindsTheClosestHitOnTheMask) {
    struct Case {
        const char* name;
        glm::vec2 origin;
        glm::vec2 direction;
        float distance;
        LayerMask mask;
        ColliderId expected; // kNoCollider: no hit
        glm::vec2 point;
        glm::vec2 normal;
        float hitDistance;
    };
    const glm::vec2 right{1.0f, 0.0f};
    // A ray that starts inside a shape hits it at once: the point is the origin, the distance is 0
    // and the normal is the reverse of the ray's direction. Distances are in world units whatever
    // the length of the direction, so (5, 0) finds the face at 2.5 just as (1, 0) does. With the
    // near box masked out, a start at x = 3.2 reaches the far box after 5.5 - 3.2 = 2.3.
    const Case cases[] = {
        {"closest of two", {0, 0}, right, 10, kAllLayers, 10, {2.5f, 0}, {-1, 0}, 2.5f},
        {"direction need not be unit", {0, 0}, {5.0f, 0.0f}, 10, kAllLayers, 10, {2.5f, 0}, {-1, 0}, 2.5f},
        {"mask leaves the near layer out",
         {0, 0},
         right,
         10,
         world.layerMask({"Default", "Far"}),
         20,
         {5.5f, 0},
         {-1, 0},
         5.5f},
        {"too short", {0, 0}, right, 2.0f, kAllLayers, kNoCollider, {}, {}, 0},
        {"triggers are hit", {0, 0}, {0.0f, -1.0f}, 10, kAllLayers, 40, {0, -3.0f}, {0, 1}, 3.0f},
        {"origin inside a box", {3.2f, 0.3f}, right, 10, kAllLayers, 10, {3.2f, 0.3f}, {-1, 0}, 0.0f},
        {"origin inside a box off the mask",
         {3.2f, 0.3f},
         right,
         10,
         layerBit(kFar),
         20,
         {5.5f, 0.3f},
         {-1, 0},
         2.3f},
        {"origin inside a circle", {0.5f, 5.5f}, right, 10, kAllLayers, 30, {0.5f, 5.5f}, {-1, 0}, 0.0f},
        {"zero distance from inside", {0.5f, 5.5f}, right, 0, kAllLayers, 30, {0.5f, 5.5f}, {-1, 0}, 0.0f},
        {"zero distance from outside", {0, 0}, right, 0, kAllLayers, kNoCollider, {}, {}, 0},
        {"chain from outside", {8, 0}, right, 10, kAllLayers, 50, {10, 0}, {-1, 0}, 2.0f},
        {"origin inside a chain with a solid test",
         {20, 0},
         right,
         10,
         kAllLayers,
         50,
         {20, 0},
         {-1, 0},
         0.0f},
        {"from inside a chain without a solid test",
         {-20, 0},
         right,
         50,
         layerBit(kFar),
         60,
         {-10, 0},
         {-1, 0},
         10.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<RayHit> hit = world.rayCast(c.origin, c.direction, c.distance, c.mask);
        if (c.expected == kNoCollider) {
            // The message reads the hit only when the check fails, and then there is one.
            EXPECT_FALSE(hit.has_value()) << "hit " << hit->collider;
            continue;
        }
        // Must stop the test, since the checks after it read through the optional.
        ASSERT_TRUE(hit.has_value());
        EXPECT_EQ(hit->collider, c.expected);
        EXPECT_NEAR(hit->point.x, c.point.x, 1e-4f);
        EXPECT_NEAR(hit->point.y, c.point.y, 1e-4f);
        EXPECT_NEAR(hit->normal.x, c.normal.x, 1e-4f);
        EXPECT_NEAR(hit->normal.y, c.normal.y, 1e-4f);
        EXPECT_NEAR(hit->distance, c.hitDistance, 1e-4f);
        // The fraction is the hit distance over the ray's length; a ray of length zero is left out
        // because the expected value would divide by zero.
        if (c.distance > 0) {
            EXPECT_NEAR(hit->fraction, c.hitDistance / c.distance, 1e-5f);
        }
    }
}

TEST_F(QueryTest, OverlapCircleReturnsEveryTouchingColliderOnTheMaskSortedById) {
    struct Case {
        const char* name;
        glm::vec2 center;
        float radius;
        LayerMask mask;
        std::vector<ColliderId> expected;
    };
    // From x = 4.5 the faces of both boxes are exactly 1.0 away, so a radius of 1.0 touches and
    // 0.99 does not. From (0, 0.5) the trigger and the circle are both 3.5 away, within 3.6. The
    // point (1.2, 21.2) lies inside the diamond's bounding box but about 0.7 from its edge, while
    // (0.8, 20.8) is about 0.13 away, within the radius of 0.3.
    const Case cases[] = {
        {"both boxes", {4.5f, 0.0f}, 1.2f, kAllLayers, {10, 20}},
        {"one layer only", {4.5f, 0.0f}, 1.2f, layerBit(kFar), {20}},
        {"just touching a face", {4.5f, 0.0f}, 1.0f, layerBit(kNear), {10}},
        {"short of a face", {4.5f, 0.0f}, 0.99f, layerBit(kNear), {}},
        {"inside a box", {3.0f, 0.0f}, 0.1f, kAllLayers, {10}},
        {"trigger and dynamic circle", {0.0f, 0.5f}, 3.6f, layerBit(0), {30, 40}},
        {"the box of a diamond but not its shape", {1.2f, 21.2f}, 0.3f, kAllLayers, {}},
        {"the diamond's edge", {0.8f, 20.8f}, 0.3f, kAllLayers, {70}},
        {"deep inside a chain with a solid test", {20.0f, 0.0f}, 0.5f, kAllLayers, {50}},
        {"across a chain's edge", {9.8f, 0.0f}, 0.5f, kAllLayers, {50}},
        {"deep inside a chain without one", {-20.0f, 0.0f}, 0.5f, kAllLayers, {}},
    };
    // One vector is passed to all the cases, so results left over from an earlier call would show
    // as extra ids.
    std::vector<ColliderId> found{999}; // cleared by the call
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world.overlapCircle(c.center, c.radius, c.mask, found);
        EXPECT_EQ(found, c.expected);
    }
}

TEST_F(QueryTest, ClosestPointIsOnTheOutlineOrThePointItselfWhenInside) {
    struct Case {
        const char* name;
        ColliderId collider;
        glm::vec2 point;
        glm::vec2 expected;
    };
    // For a filled shape a point inside is its own nearest point. The chain without a solid test
    // has no inside, so (-12, 0) goes to the edge at x = -10, only 2 units away. The point (20, 3)
    // lies on the seam between two parts and must come back unchanged.
    const Case cases[] = {
        {"outside a box face", 10, {0.0f, 0.2f}, {2.5f, 0.2f}},
        {"outside a box corner", 10, {5.0f, 2.0f}, {3.5f, 0.5f}},
        {"inside a box", 10, {3.1f, -0.2f}, {3.1f, -0.2f}},
        {"outside a circle", 30, {0.0f, 8.0f}, {0.0f, 6.0f}},
        {"inside a circle", 30, {0.3f, 5.2f}, {0.3f, 5.2f}},
        {"outside a chain", 50, {5.0f, 1.0f}, {10.0f, 1.0f}},
        {"inside a chain with a solid test", 50, {20.0f, 3.0f}, {20.0f, 3.0f}},
        {"inside a chain without one", 60, {-12.0f, 0.0f}, {-10.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const glm::vec2 p = world.closestPoint(c.collider, c.point);
        EXPECT_NEAR(p.x, c.expected.x, 1e-4f);
        EXPECT_NEAR(p.y, c.expected.y, 1e-4f);
    }
}

TEST_F(QueryTest, DisabledCollidersAndBodiesAreNotFound) {
    std::vector<ColliderId> found;
    world.setColliderEnabled(10, false);
    // With the near box disabled, the ray passes through its place and reaches the far one on the
    // same line.
    EXPECT_EQ(world.rayCast({0, 0}, {1, 0}, 10, kAllLayers)->collider, 20u);
    world.overlapCircle({3.0f, 0.0f}, 0.1f, kAllLayers, found);
    EXPECT_TRUE(found.empty());
    EXPECT_EQ(world.closestPoint(10, {0.0f, 0.0f}), glm::vec2(2.5f, 0.0f)) << "still answers from its shape";

    // Disabling the body has to silence the solid test too: the origin is deep in the solid area,
    // where a ray and a circle would otherwise report collider 50 at once.
    world.setEnabled(world.colliderBody(50), false);
    EXPECT_FALSE(world.rayCast({20, 0}, {1, 0}, 5, kAllLayers).has_value());
    world.overlapCircle({20.0f, 0.0f}, 0.5f, kAllLayers, found);
    EXPECT_TRUE(found.empty());
}

// --- Ids, determinism, bad input ----------------------------------------------------------

TEST_F(PhysicsWorldTest, PickedIdsSkipTheCallersAndAreNeverReused) {
    const BodyId b = body(BodyType::Static, {0.0f, 0.0f});
    // The caller takes 2 first. The world then picks 1, skips 2 and picks 3, and after 3 is
    // destroyed it goes on to 4 instead of handing 3 out again.
    EXPECT_EQ(box(b, 2, {1.0f, 1.0f}), 2u);
    EXPECT_EQ(box(b, kNoCollider, {1.0f, 1.0f}), 1u);
    EXPECT_EQ(box(b, kNoCollider, {1.0f, 1.0f}), 3u);
    world.destroyCollider(3);
    EXPECT_FALSE(world.hasCollider(3));
    EXPECT_EQ(box(b, kNoCollider, {1.0f, 1.0f}), 4u);
    // Takes the body's colliders with it, so their ids must be unknown afterwards, and the next
    // body must get a new id.
    world.destroyBody(b);
    EXPECT_FALSE(world.hasBody(b));
    EXPECT_FALSE(world.hasCollider(1));
    EXPECT_NE(body(BodyType::Static, {0.0f, 0.0f}), b);
}

// The records sit in a table indexed by id; an id a caller picks far past the rest must work as
// any other (contacts, queries, destruction) without a table as long as itself.
TEST_F(PhysicsWorldTest, AFarPickedIdWorksAsANearOne) {
    constexpr ColliderId kFar = 1'000'000'000u; // within what a 32-bit build's fixtures carry
    const BodyId ground = body(BodyType::Static, {0.0f, 0.0f});
    // The mover carries two colliders that both overlap the ground. They belong to one body and so
    // make no contact with each other, which leaves exactly two pairs.
    const BodyId mover = body(BodyType::Dynamic, {0.5f, 0.0f});
    EXPECT_EQ(box(ground, kFar, {1.0f, 1.0f}), kFar);
    EXPECT_EQ(box(mover, 3, {1.0f, 1.0f}), 3u);
    EXPECT_EQ(box(mover, kNoCollider, {0.5f, 0.5f}), 1u) << "the world's own picks stay small";
    world.step(kDt);
    // The order is part of the check: events are sorted by the lower id, not by when the colliders
    // were added, as 3 was added before 1.
    EXPECT_EQ(summary(world.events()), "B1-1000000000 B3-1000000000");
    std::vector<ColliderId> found;
    // The circle lies in the left part of the ground box, which neither of the mover's boxes
    // covers, so only the far id may be found.
    world.overlapCircle({-0.4f, 0.0f}, 0.05f, kAllLayers, found);
    EXPECT_EQ(found, std::vector<ColliderId>{kFar});
    world.destroyCollider(kFar);
    EXPECT_FALSE(world.hasCollider(kFar));
    // A destroyed id is treated like one that never existed, and a second destroy throws instead
    // of passing silently.
    EXPECT_THROW(world.destroyCollider(kFar), std::out_of_range);
    // Both Ends must still carry the far id, although its collider is already gone.
    world.step(kDt);
    EXPECT_EQ(summary(world.events()), "E1-1000000000 E3-1000000000");
}

// One shared scenario, run twice: every pose, velocity and event must match bit for bit.
std::vector<std::uint32_t> runScenario() {
    PhysicsWorld w({0.0f, -10.0f});
    BodyDef groundDef;
    groundDef.type = BodyType::Static;
    ColliderDef def;
    // The def keeps its default id here and for the crates, so the world's own choice of ids is
    // part of what must repeat.
    w.addCollider(w.createBody(groundDef), groundChain(-20.0f, 20.0f, 2.0f), def);
    std::vector<BodyId> crates;
    for (int i = 0; i < 30; ++i) {
        BodyDef crateDef;
        // Spreads the crates over x from -10 to 10.3 and over five heights from 2 to 7.2, each
        // turned a little further than the last, so that they fall onto one another in varied
        // ways.
        crateDef.position = {-10.0f + 0.7f * static_cast<float>(i), 2.0f + 1.3f * static_cast<float>(i % 5)};
        crateDef.angle = 0.1f * static_cast<float>(i);
        crates.push_back(w.createBody(crateDef));
        // Crates 0, 7, 14, 21 and 28 are triggers, which brings trigger pairs into the trace.
        def.isTrigger = i % 7 == 0;
        if (i % 3 == 0)
            w.addCollider(crates.back(), CircleShape{0.4f, {0.0f, 0.0f}}, def);
        else
            w.addCollider(crates.back(), BoxShape{{0.8f, 0.6f}, {0.0f, 0.0f}, 0.0f}, def);
    }
    std::vector<std::uint32_t> trace;
    auto put = [&](float f) {
        std::uint32_t bits;
        // Copies the bits instead of comparing floats, so even a difference between 0 and -0
        // counts.
        std::memcpy(&bits, &f, sizeof bits);
        trace.push_back(bits);
    };
    for (int stepIndex = 0; stepIndex < 200; ++stepIndex) {
        // Step numbers that are multiples of 10 give the indices 0, 10 and 20 only, so the crate
        // destroyed at step 50, index 4, is never asked to move. Keep that in mind when changing
        // either number.
        if (stepIndex % 10 == 0) w.movePosition(crates[stepIndex % 30], {0.0f, 6.0f});
        if (stepIndex == 50) w.destroyBody(crates[4]);
        w.step(kDt);
        for (BodyId c : crates) {
            // The destroyed crate stays in the list and would make the getters fail, so it is
            // skipped from then on.
            if (!w.hasBody(c)) continue;
            put(w.position(c).x);
            put(w.position(c).y);
            put(w.angle(c));
            put(w.velocity(c).x);
        }
        for (const ContactEvent& e : w.events()) {
            trace.push_back(static_cast<std::uint32_t>(e.kind));
            trace.push_back(e.colliderA);
            trace.push_back(e.colliderB);
            // Only the first pointCount entries are valid; reading further could compare values
            // that mean nothing.
            for (int i = 0; i < e.pointCount; ++i)
                put(e.points[i].x);
        }
    }
    return trace;
}

TEST(PhysicsWorldDeterminism, SameCallsGiveTheSameRun) {
    const std::vector<std::uint32_t> first = runScenario();
    const std::vector<std::uint32_t> second = runScenario();
    // Guards against two empty or short traces that match. The crates alone give 200 * 30 * 4
    // values less 600 for the destroyed one, which is 23400.
    ASSERT_GT(first.size(), 10000u);
    // Comparing to a bool first keeps a failure from printing both long vectors.
    EXPECT_TRUE(first == second);
}

TEST_F(PhysicsWorldTest, BadInputIsRejectedWithAMessageNamingIt) {
    const BodyId b = body(BodyType::Static, {0.0f, 0.0f});
    // Created second on purpose: one message below expects it to be called body 2.
    const BodyId dynamic = body(BodyType::Dynamic, {0.0f, 0.0f});
    box(b, 7, {1.0f, 1.0f});
    const float nan = std::nanf("");
    struct Case {
        const char* name;
        std::function<void(PhysicsWorld&)> call;
        const char* message;
        // Tells which exception type is due: true for std::out_of_range, false for
        // std::invalid_argument.
        bool outOfRange;
    };
    // All cases run in order on the fixture's world, so a case may rely on an earlier one; any new
    // case must leave colliders 7 and 8 as they are.
    const Case cases[] = {
        {"nan position",
         [&](PhysicsWorld& w) {
             BodyDef d;
             d.position.x = nan;
             w.createBody(d);
         },
         "createBody: position", false},
        {"unknown body", [](PhysicsWorld& w) { w.addCollider(99, BoxShape{}, ColliderDef{}); },
         "addCollider: no body 99", true},
        {"unknown collider",
         [](PhysicsWorld& w) {
             w.closestPoint(98, {0, 0});
         },
         "closestPoint: no collider 98", true},
        {"id in use",
         [&](PhysicsWorld& w) {
             ColliderDef d;
             d.id = 7;
             w.addCollider(b, BoxShape{}, d);
         },
         "collider id 7 is already in use", false},
        {"flat box",
         [&](PhysicsWorld& w) {
             w.addCollider(b, BoxShape{{1.0f, 0.0f}, {}, 0.0f}, ColliderDef{});
         },
         "box size", false},
        {"zero radius",
         [&](PhysicsWorld& w) {
             w.addCollider(b, CircleShape{0.0f, {}}, ColliderDef{});
         },
         "circle radius", false},
        {"loop of two",
         [&](PhysicsWorld& w) {
             w.addCollider(b, ChainShape{{{0, 0}, {1, 0}}, true}, ColliderDef{});
         },
         "needs at least 3", false},
        {"loop repeats its start",
         [&](PhysicsWorld& w) {
             // The loop closes itself, so repeating the start puts vertices 3 and 0 in the same
             // place, which would be an edge of length zero.
             w.addCollider(b, ChainShape{{{0, 0}, {1, 0}, {1, 1}, {0, 0}}, true}, ColliderDef{});
         },
         "vertices 3 and 0", false},
        {"layer 16",
         [&](PhysicsWorld& w) {
             ColliderDef d;
             d.layer = 16;
             w.addCollider(b, BoxShape{}, d);
         },
         "layer 16", true},
        {"negative friction",
         [&](PhysicsWorld& w) {
             ColliderDef d;
             d.friction = -1;
             w.addCollider(b, BoxShape{}, d);
         },
         "must not be negative", false},
        {"solid test on a dynamic body",
         [&](PhysicsWorld& w) {
             w.addCollider(dynamic, OutlineShape{[](glm::vec2) { return true; }}, ColliderDef{});
         },
         "needs a static body", false},
        {"part of a box", [](PhysicsWorld& w) { w.setOutlinePart(7, 0, {}); }, "not an outline", false},
        {"bad loop in a part",
         [](PhysicsWorld& w) {
             ColliderDef d;
             d.id = 8;
             addOutline(w, d);
             // The first loop is good and the second is not. The message must count the bad one as
             // loop 1, and the good one must not be kept, because the next case expects this
             // outline to have no loops.
             w.setOutlinePart(8, 3, {groundLoop(0, 4), {{0, 0}, {1, 0}}});
         },
         "setOutlinePart(collider 8) part 3 loop 1: chain loop has 2 vertices", false},
        {"nearest point of an empty outline",
         [](PhysicsWorld& w) {
             // Uses collider 8, which the case before has created and left empty.
             w.closestPoint(8, {0, 0});
         },
         "no loops yet", false},
        {"bad reshape",
         [](PhysicsWorld& w) {
             // Aimed at the box with id 7, which the checks after the loop inspect to see that it
             // kept its old shape.
             w.setColliderShape(7, CircleShape{-1.0f, {}});
         },
         "setColliderShape(collider 7): circle radius", false},
        {"zero ray direction",
         [](PhysicsWorld& w) {
             w.rayCast({0, 0}, {0, 0}, 1, kAllLayers);
         },
         "direction is zero", false},
        {"nan velocity",
         [&](PhysicsWorld& w) {
             w.setVelocity(dynamic, {nan, 0});
         },
         "velocity", false},
        {"zero step", [](PhysicsWorld& w) { w.step(0.0f); }, "dt", false},
        // Far out a float cannot tell a shape's corners or a ray's ends apart: Box2D would abort.
        {"box offset beyond the world",
         [&](PhysicsWorld& w) {
             w.addCollider(b, BoxShape{{1.0f, 1.0f}, {1.0e9f, 0.0f}, 0.0f}, ColliderDef{});
         },
         "outside the world", false},
        {"body far below the world",
         [&](PhysicsWorld& w) {
             BodyDef d;
             // A finite number, so a check for NaN and infinity alone would let it through; the
             // position also has to lie within the world's extent.
             d.position.y = -3.4e38f;
             w.createBody(d);
         },
         "createBody: position", false},
        {"teleport beyond the world",
         [&](PhysicsWorld& w) {
             w.setTransform(dynamic, {0.0f, 1.8e19f}, 0.0f);
         },
         "setTransform(body 2): position", false},
        {"ray from beyond the world",
         [](PhysicsWorld& w) {
             w.rayCast({0.0f, 1.8e19f}, {0, -1}, 0.1f, kAllLayers);
         },
         "rayCast: origin", false},
        {"unknown layer name", [](PhysicsWorld& w) { w.layerMask({"Nope"}); },
         "no physics layer is named \"Nope\"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Neither of the two exception types derives from the other, so each handler sees only its
        // own kind and can tell when the wrong one was thrown.
        try {
            c.call(world);
            ADD_FAILURE() << "no exception";
        } catch (const std::out_of_range& e) {
            EXPECT_TRUE(c.outOfRange) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        } catch (const std::invalid_argument& e) {
            EXPECT_FALSE(c.outOfRange) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    // The edge itself still counts as inside the world, so this is a valid call that returns no
    // hit and does not throw.
    EXPECT_EQ(world.rayCast({kWorldExtent, 0.0f}, {1, 0}, 0.01f, kAllLayers), std::nullopt)
        << "a ray too short to leave its start at the world's edge finds nothing";
    EXPECT_TRUE(world.hasCollider(7)) << "a failed reshape leaves the collider as it was";
    // The 1 by 1 box at the origin has its right face at x = 0.5, so this answer shows that the
    // original shape is still in use.
    EXPECT_EQ(world.closestPoint(7, {3.0f, 0.0f}), glm::vec2(0.5f, 0.0f));
}

} // namespace
} // namespace hex
