// A tile outline's loop is a row of one-sided edges carrying their neighbours as ghosts, which is
// what a chain loop hands its contacts child by child. Covered: the same bodies against a chain
// loop and against an outline of the same corners move, touch and report exactly alike, step by
// step, to the last bit (a ghost out of place shows as a bump at a joint, a wrong side as a body
// falling through); rays see the edges from the solid side too, as they see a chain's.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/physics/PhysicsWorld.h"

namespace hex::test {
namespace {

struct Mover {
    bool circle = false;
    glm::vec2 at{0.0f};
    glm::vec2 velocity{0.0f};
    float friction = 0.2f;
};

struct EdgeCase {
    const char* name;
    std::vector<glm::vec2> loop; // counter-clockwise round solid ground
    std::vector<Mover> movers;
};

void PrintTo(const EdgeCase& c, std::ostream* out) {
    *out << c.name;
}

// One world with the ground as a chain loop or as an outline part of the same corners.
struct Ground {
    PhysicsWorld world{{0.0f, -9.81f}};
    std::vector<BodyId> bodies;

    Ground(const EdgeCase& c, bool asOutline) {
        BodyDef ground;
        ground.type = BodyType::Static;
        const BodyId floor = world.createBody(ground);
        if (asOutline) {
            const ColliderId outline = world.addCollider(floor, OutlineShape{}, ColliderDef{});
            world.setOutlinePart(outline, 0, {c.loop});
        } else {
            world.addCollider(floor, ChainShape{c.loop, true}, ColliderDef{});
        }
        for (const Mover& m : c.movers) {
            BodyDef def;
            def.position = m.at;
            def.velocity = m.velocity;
            const BodyId body = world.createBody(def);
            ColliderDef collider;
            collider.friction = m.friction;
            if (m.circle)
                world.addCollider(body, CircleShape{0.4f, {0.0f, 0.0f}}, collider);
            else
                world.addCollider(body, BoxShape{{0.8f, 0.8f}, {0.0f, 0.0f}, 0.0f}, collider);
            bodies.push_back(body);
        }
    }
};

std::string describe(const ContactEvent& e) {
    std::string out = std::to_string(static_cast<int>(e.kind)) + ":" + std::to_string(e.colliderA) + "-" +
                      std::to_string(e.colliderB) + "/" + std::to_string(e.pointCount);
    for (int i = 0; i < e.pointCount; ++i)
        out += " " + std::to_string(e.points[static_cast<std::size_t>(i)].x) + "," +
               std::to_string(e.points[static_cast<std::size_t>(i)].y);
    return out;
}

class OutlineEdges : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(OutlineEdges, MoveAndTouchExactlyAsTheChainLoopOfTheSameCorners) {
    constexpr int kSteps = 200;
    constexpr float kStep = 0.02f;
    Ground chain(GetParam(), false);
    Ground outline(GetParam(), true);
    for (int step = 0; step < kSteps; ++step) {
        chain.world.step(kStep);
        outline.world.step(kStep);
        for (std::size_t i = 0; i < chain.bodies.size(); ++i) {
            const BodyId a = chain.bodies[i], b = outline.bodies[i];
            ASSERT_EQ(chain.world.position(a), outline.world.position(b))
                << "body " << i << ", step " << step;
            ASSERT_EQ(chain.world.angle(a), outline.world.angle(b)) << "body " << i << ", step " << step;
            ASSERT_EQ(chain.world.velocity(a), outline.world.velocity(b))
                << "body " << i << ", step " << step;
        }
        std::vector<std::string> chainEvents, outlineEvents;
        for (const ContactEvent& e : chain.world.events())
            chainEvents.push_back(describe(e));
        for (const ContactEvent& e : outline.world.events())
            outlineEvents.push_back(describe(e));
        ASSERT_EQ(chainEvents, outlineEvents) << "step " << step;
    }
}

TEST_P(OutlineEdges, RaysMeetTheEdgesFromEitherSideAsTheChainsChildren) {
    Ground chain(GetParam(), false);
    Ground outline(GetParam(), true);
    const LayerMask all = kAllLayers;
    // From inside the ground (the edges' solid side) and from above, in four directions.
    for (const glm::vec2 origin : {glm::vec2(-0.5f, -0.5f), glm::vec2(0.25f, 3.0f), glm::vec2(-3.0f, -1.5f)})
        for (const glm::vec2 direction :
             {glm::vec2(0, 1), glm::vec2(0, -1), glm::vec2(1, 0), glm::vec2(-1, 0)}) {
            const std::optional<RayHit> a = chain.world.rayCast(origin, direction, 20.0f, all);
            const std::optional<RayHit> b = outline.world.rayCast(origin, direction, 20.0f, all);
            ASSERT_EQ(a.has_value(), b.has_value())
                << origin.x << "," << origin.y << " towards " << direction.x << "," << direction.y;
            if (!a) continue;
            EXPECT_EQ(a->point, b->point);
            EXPECT_EQ(a->normal, b->normal);
            EXPECT_EQ(a->distance, b->distance);
        }
    const std::optional<RayHit> up = outline.world.rayCast({-0.5f, -0.5f}, {0, 1}, 20.0f, all);
    EXPECT_TRUE(up.has_value()) << "a ray from inside the ground meets its top from below";
}

// Ground with its top at y = 0 from -10 to 10; `top` lists the top's corners from right to left.
std::vector<glm::vec2> ground(std::vector<glm::vec2> top) {
    std::vector<glm::vec2> loop{{-10.0f, -4.0f}, {10.0f, -4.0f}};
    loop.insert(loop.end(), top.begin(), top.end());
    return loop;
}

// A flat top with a corner every unit, as tile seams would leave it unmerged.
std::vector<glm::vec2> seamedTop() {
    std::vector<glm::vec2> top;
    for (float x = 10.0f; x >= -10.0f; x -= 1.0f)
        top.push_back({x, 0.0f});
    return top;
}

const EdgeCase kCases[] = {
    {"BoxesSlidingIntoAStepUp",
     ground({{10, 1}, {2, 1}, {2, 0}, {-10, 0}}),
     {{false, {-4.0f, 0.45f}, {6.0f, 0.0f}, 0.0f}, {false, {-7.0f, 0.45f}, {9.0f, 0.0f}, 0.6f}}},
    {"ACircleRollingOffALedgeAndABoxDroppedAfterIt",
     ground({{10, -2}, {0, -2}, {0, 0}, {-10, 0}}),
     {{true, {-3.0f, 0.45f}, {5.0f, 0.0f}}, {false, {3.0f, 4.0f}, {0.0f, 0.0f}}}},
    {"ABoxTumblingOffAPeak", ground({{10, 0}, {0.3f, 2}, {-10, 0}}), {{false, {0.0f, 4.0f}, {0.5f, 0.0f}}}},
    {"FastBodiesAcrossManyJoints",
     ground(seamedTop()),
     {{false, {-9.0f, 0.45f}, {14.0f, 0.0f}, 0.0f}, {true, {-8.0f, 0.6f}, {11.0f, 0.0f}}}},
};

INSTANTIATE_TEST_SUITE_P(Grounds, OutlineEdges, ::testing::ValuesIn(kCases),
                         [](const auto& c) { return std::string(c.param.name); });

} // namespace
} // namespace hex::test
