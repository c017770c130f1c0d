#pragma once
// Collider shapes as Box2D sees them, and the exact geometry the queries need. Box2D pads
// polygons and edges with a skin (b2_polygonRadius) for stable contacts; the distances here
// leave it out, so a query answers about the box the game asked for.
#include <memory>
#include <span>
#include <string>

#include <box2d/box2d.h>
#include <glm/vec2.hpp>

#include "platform/physics/CallSite.h"
#include "platform/physics/PhysicsTypes.h"

namespace hex {

// Build the Box2D shape of a collider. Throw std::invalid_argument, starting with `where`'s text, for
// a shape Box2D would assert on: a non-finite number, a box side or a chain edge shorter than
// b2_linearSlop (0.005), a radius <= 0, too few chain vertices, a loop that repeats its first vertex.
// Boxes and circles come by value, so that a collider resized in play can take the new one into
// the shape it has.
b2PolygonShape buildBox(const BoxShape& box, const CallSite& where);
b2CircleShape buildCircle(const CircleShape& circle, const CallSite& where);
std::unique_ptr<b2ChainShape> buildChain(std::span<const glm::vec2> vertices, bool loop,
                                         const CallSite& where);
// The checks of buildChain alone.
void checkChain(std::span<const glm::vec2> vertices, bool loop, const CallSite& where);

// Edge `edge` of a chain loop (a checked one) as Box2D's chain hands it to its contacts: one-sided,
// from vertex `edge` to the next, with the vertices before and after as its ghosts, so that a
// body slides across the joint as on the chain. Being edges of their own, a loop's pieces join
// the world without the heap copy of its vertices that every chain fixture takes.
b2EdgeShape loopEdge(std::span<const glm::vec2> loop, std::size_t edge);

// A ray cast of one child of a fixture that sees edges from both sides, as a chain's ray cast
// does: a loop's one-sided edges would let a ray from the solid side through.
bool rayCastTwoSided(const b2Fixture& fixture, b2RayCastOutput& output, const b2RayCastInput& input,
                     int32 child);

inline b2Vec2 toB2(glm::vec2 v) {
    return {v.x, v.y};
}
inline glm::vec2 toGlm(const b2Vec2& v) {
    return {v.x, v.y};
}

// Distance between the surfaces of a circle and one child of a shape (0 when they overlap).
float circleDistance(glm::vec2 center, float radius, const b2Shape& shape, int child, const b2Transform& xf);

// The point of the shape's outline nearest to `point`, which lies outside the shape.
glm::vec2 nearestOutlinePoint(const b2Shape& shape, const b2Transform& xf, glm::vec2 point);

} // namespace hex
