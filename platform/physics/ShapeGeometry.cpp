/*
 * Turns collider descriptions into Box2D shapes and measures distances to them. The builders check
 * first and create the shape afterwards, so a bad description ends in an exception with nothing
 * half made. buildChain() leans on checkChain(), while loopEdge() checks nothing and expects a
 * loop that has passed it. circleDistance() and nearestOutlinePoint() both measure through
 * discDistance(), the latter once per child. No state is kept between calls.
 */
#include "platform/physics/ShapeGeometry.h"

#include <box2d/b2_distance.h>

#include <cmath>
#include <stdexcept>
#include <vector>

namespace hex {
namespace {

bool finite(glm::vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

bool inWorld(glm::vec2 v) {
    return finite(v) && std::abs(v.x) <= kWorldExtent && std::abs(v.y) <= kWorldExtent;
}

[[noreturn]] void reject(const CallSite& where, const std::string& what) {
    throw std::invalid_argument(where.text() + ": " + what);
}

std::string str(glm::vec2 v) {
    return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ")";
}

} // namespace

b2PolygonShape buildBox(const BoxShape& box, const CallSite& where) {
    if (!finite(box.size) || !finite(box.offset) || !std::isfinite(box.angle))
        reject(where, "box has a non-finite size, offset or angle");
    if (!inWorld(box.size) || !inWorld(box.offset))
        reject(where,
               "box size " + str(box.size) + " or offset " + str(box.offset) + " is outside the world");
    // A negative side can pass the range check above, which looks at magnitudes, and is caught
    // here.
    if (box.size.x < b2_linearSlop || box.size.y < b2_linearSlop)
        reject(where,
               "box size " + str(box.size) + " has a side shorter than " + std::to_string(b2_linearSlop));
    b2PolygonShape shape;
    // SetAsBox takes half extents: a 2 by 1 box is passed as 1 and 0.5.
    shape.SetAsBox(0.5f * box.size.x, 0.5f * box.size.y, toB2(box.offset), box.angle);
    return shape;
}

b2CircleShape buildCircle(const CircleShape& circle, const CallSite& where) {
    if (!std::isfinite(circle.radius) || !finite(circle.offset))
        reject(where, "circle has a non-finite radius or offset");
    if (circle.radius > kWorldExtent || !inWorld(circle.offset))
        reject(where, "circle radius " + std::to_string(circle.radius) + " or offset " + str(circle.offset) +
                          " is outside the world");
    if (circle.radius <= 0.0f)
        reject(where, "circle radius " + std::to_string(circle.radius) + " is not > 0");
    b2CircleShape shape;
    shape.m_radius = circle.radius;
    shape.m_p = toB2(circle.offset);
    return shape;
}

void checkChain(std::span<const glm::vec2> vertices, bool loop, const CallSite& where) {
    const std::size_t count = vertices.size();
    const std::size_t least = loop ? 3 : 2;
    if (count < least)
        reject(where, std::string(loop ? "chain loop" : "open chain") + " has " + std::to_string(count) +
                          " vertices, needs at least " + std::to_string(least));
    for (std::size_t i = 0; i < count; ++i)
        if (!inWorld(vertices[i]))
            reject(where, "chain vertex " + std::to_string(i) + " " + str(vertices[i]) +
                              " is not finite or outside the world");
    // A loop has one more edge, from its last vertex back to the first: with 4 vertices, i = 3
    // gives j = 0. A loop that repeats its first vertex fails on that closing edge, whose length
    // is 0.
    const std::size_t edges = loop ? count : count - 1;
    for (std::size_t i = 0; i < edges; ++i) {
        const std::size_t j = (i + 1) % count;
        if (b2DistanceSquared(toB2(vertices[i]), toB2(vertices[j])) <= b2_linearSlop * b2_linearSlop)
            reject(where, "chain vertices " + std::to_string(i) + " and " + std::to_string(j) + " at " +
                              str(vertices[i]) + " are closer than " + std::to_string(b2_linearSlop));
    }
}

std::unique_ptr<b2ChainShape> buildChain(std::span<const glm::vec2> vertices, bool loop,
                                         const CallSite& where) {
    checkChain(vertices, loop, where);
    const std::size_t count = vertices.size();
    std::vector<b2Vec2> points;
    points.reserve(count);
    for (const glm::vec2& v : vertices)
        points.push_back(toB2(v));
    auto shape = std::make_unique<b2ChainShape>();
    if (loop) {
        shape->CreateLoop(points.data(), static_cast<int32>(count));
    } else {
        // An open chain has no neighbours at its ends, so each ghost vertex mirrors the second
        // vertex through the end one. Points (0, 0) and (1, 0) give (-1, 0) and (2, 0), which
        // continues the end edges straight.
        const b2Vec2 before = 2.0f * points[0] - points[1];
        const b2Vec2 after = 2.0f * points[count - 1] - points[count - 2];
        shape->CreateChain(points.data(), static_cast<int32>(count), before, after);
    }
    return shape;
}

// The vertices wrap round the loop: with n = 4, edge 0 takes 3, 0, 1, 2 and edge 3 takes 2, 3, 0,
// 1. Adding n before subtracting 1 keeps the unsigned index from underflowing at edge 0.
b2EdgeShape loopEdge(std::span<const glm::vec2> loop, std::size_t edge) {
    const std::size_t n = loop.size();
    b2EdgeShape shape;
    shape.SetOneSided(toB2(loop[(edge + n - 1) % n]), toB2(loop[edge]), toB2(loop[(edge + 1) % n]),
                      toB2(loop[(edge + 2) % n]));
    return shape;
}

bool rayCastTwoSided(const b2Fixture& fixture, b2RayCastOutput& output, const b2RayCastInput& input,
                     int32 child) {
    const b2Shape& shape = *fixture.GetShape();
    if (shape.GetType() != b2Shape::e_edge) return fixture.RayCast(&output, input, child);
    // The fixture's own shape must stay one-sided for its contacts, so the flag is cleared on a
    // copy. An edge has a single child, hence the 0 below.
    b2EdgeShape twoSided = static_cast<const b2EdgeShape&>(shape);
    twoSided.m_oneSided = false;
    return twoSided.RayCast(&output, input, fixture.GetBody()->GetTransform(), 0);
}

namespace {

// Distance from a disc (a point when radius is 0) to one child of a shape. Box2D's distance
// proxies carry the skin of polygons and edges; the true outline has none, so it is left out.
b2DistanceOutput discDistance(const b2Vec2& center, float radius, const b2Shape& shape, int child,
                              const b2Transform& xf) {
    b2DistanceInput input;
    input.proxyA.Set(&center, 1, radius);
    input.proxyB.Set(&shape, child);
    if (shape.GetType() != b2Shape::e_circle) input.proxyB.m_radius = 0.0f;
    input.transformA.SetIdentity();
    input.transformB = xf;
    // With radii counted, the result runs from surface to surface and stops at 0: a disc of radius
    // 0.5 whose centre is 2 from a box side gives 1.5.
    input.useRadii = true;
    b2SimplexCache cache;
    // b2Distance reads the cache first; a zero count says there is no earlier simplex to start
    // from.
    cache.count = 0;
    b2DistanceOutput output;
    b2Distance(&output, &cache, &input);
    return output;
}

} // namespace

float circleDistance(glm::vec2 center, float radius, const b2Shape& shape, int child, const b2Transform& xf) {
    return discDistance(toB2(center), radius, shape, child, xf).distance;
}

glm::vec2 nearestOutlinePoint(const b2Shape& shape, const b2Transform& xf, glm::vec2 point) {
    glm::vec2 best = point;
    float bestDistance = INFINITY;
    for (int32 child = 0; child < shape.GetChildCount(); ++child) {
        const b2DistanceOutput output = discDistance(toB2(point), 0.0f, shape, child, xf);
        // The strict comparison keeps the first child on a tie. A shape without children would
        // leave best at the point itself.
        if (output.distance < bestDistance) {
            bestDistance = output.distance;
            best = toGlm(output.pointB);
        }
    }
    return best;
}

} // namespace hex
