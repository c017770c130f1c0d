/*
 * Answers questions about the world without changing it: which collider holds a point, what a ray
 * meets first, which colliders a circle touches and which point of a collider lies nearest. For
 * the first three, Box2D proposes candidates by bounding box and a shape test on each decides.
 * Outlines with a solid test are also looked up in the area index, because their edges alone
 * cannot tell that a point is inside. Ties go to the smaller id and overlap lists are sorted, so
 * the order in which candidates arrive does not show in the result.
 */
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/core/ExactMath.h"
#include "platform/physics/FixtureTag.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/ShapeGeometry.h"
#include "platform/physics/WorldState.h"

namespace hex {

namespace {

// Below this distance (b2TestOverlap's own tolerance) a circle counts as touching a shape.
constexpr float kTouching = 10.0f * b2_epsilon;

ColliderId idOf(b2Fixture* fixture) {
    return colliderIdOf(fixture);
}

// One shared bit is enough: category 4 passes mask 5, category 2 does not.
bool onMask(const b2Fixture* fixture, LayerMask mask) {
    return (fixture->GetFilterData().categoryBits & mask) != 0;
}

b2AABB boxAround(glm::vec2 center, float halfSize) {
    b2AABB box;
    box.lowerBound = {center.x - halfSize, center.y - halfSize};
    box.upperBound = {center.x + halfSize, center.y + halfSize};
    return box;
}

// Box2D reports ray hits in no particular order: keep the nearest, the smaller id on a tie. Cast
// through the broad phase rather than b2World::RayCast, which runs every shape's ray test before
// its callback may refuse the shape: in a crowd most shapes along a ray are on layers the ray
// does not look for.
struct ClosestHit {
    const b2BroadPhase& broadPhase;
    LayerMask mask;
    std::optional<RayHit> best;

    // The returned fraction sets how far the cast goes on: handing back input.maxFraction ignores
    // this shape, while handing back the hit's fraction shortens the ray so that farther shapes
    // drop out.
    float RayCastCallback(const b2RayCastInput& input, int32 proxyId) {
        const auto* proxy = static_cast<const b2FixtureProxy*>(broadPhase.GetUserData(proxyId));
        b2Fixture* fixture = proxy->fixture;
        b2RayCastOutput output;
        if (!onMask(fixture, mask) || !rayCastTwoSided(*fixture, output, input, proxy->childIndex))
            return input.maxFraction;
        const float fraction = output.fraction;
        const ColliderId id = idOf(fixture);
        if (!best || fraction < best->fraction || (fraction == best->fraction && id < best->collider)) {
            const b2Vec2 point = (1.0f - fraction) * input.p1 + fraction * input.p2;
            // The distance stays 0 here because only the fraction is known; rayCast fills it in
            // from the ray's length.
            best = RayHit{id, toGlm(point), toGlm(output.normal), fraction, 0.0f};
        }
        return fraction;
    }
};

} // namespace

// The area index offers candidates by box alone, so enabled state and layer are checked here,
// before the solid test is called. The collider must have a solid test.
bool PhysicsWorld::Impl::holdsSolid(const Collider& c, glm::vec2 point, LayerMask mask) const {
    return c.def.enabled && bodies.at(c.body).body->IsEnabled() && (layerBit(c.def.layer) & mask) != 0 &&
           c.solidAt(point);
}

std::optional<ColliderId> PhysicsWorld::Impl::colliderAt(glm::vec2 point, LayerMask mask) const {
    struct Holder final : b2QueryCallback {
        b2Vec2 point;
        LayerMask mask;
        std::optional<ColliderId> best;
        bool ReportFixture(b2Fixture* fixture) override {
            if (onMask(fixture, mask) && fixture->TestPoint(point)) {
                const ColliderId id = idOf(fixture);
                if (!best || id < *best) best = id;
            }
            // Keeps the query going after a hit, since a smaller id may still come.
            return true;
        }
    } holder;
    holder.point = toB2(point);
    holder.mask = mask;
    world.QueryAABB(&holder, boxAround(point, 0.0f));
    // Comparing ids first spares needless solid tests: with 4 already found, 9 is passed over
    // untested.
    areas.forEachAt(point, [&](ColliderId id) {
        if ((!holder.best || id < *holder.best) && holdsSolid(colliders.at(id), point, mask))
            holder.best = id;
    });
    return holder.best;
}

// Nothing lies beyond the world's extent; a longer ray only loses precision.
constexpr float kMaxRayLength = 4.0f * kWorldExtent;

std::optional<RayHit> PhysicsWorld::rayCast(glm::vec2 origin, glm::vec2 direction, float distance,
                                            LayerMask mask) const {
    const CallSite where{"rayCast"};
    requireInWorld(origin, where, "origin");
    requireFinite(direction, where, "direction");
    requireFinite(distance, where, "distance");
    const float length = exact::hypot(direction.x, direction.y);
    if (length == 0.0f) reject(where, "direction is zero");
    if (distance < 0.0f) reject(where, "distance " + std::to_string(distance) + " is negative");
    // Any non-zero length will do: (3, 4) becomes (0.6, 0.8), so distance is in world units
    // whatever the direction's length.
    const glm::vec2 unit = direction / length;

    const Impl& w = *impl_;
    // Box2D does not report a shape that holds the origin.
    if (std::optional<ColliderId> inside = w.colliderAt(origin, mask))
        return RayHit{*inside, origin, -unit, 0.0f, 0.0f};
    // A ray of no length can only hit what holds its origin, which was settled just above.
    if (distance == 0.0f) return std::nullopt;

    const b2BroadPhase& broadPhase = w.world.GetContactManager().m_broadPhase;
    ClosestHit closest{broadPhase, mask, std::nullopt};
    b2RayCastInput input;
    input.p1 = toB2(origin);
    input.p2 = toB2(origin + unit * std::min(distance, kMaxRayLength));
    // Far from the centre a short ray may end where it starts; Box2D asserts on such a ray.
    if (input.p1 == input.p2) return std::nullopt;
    input.maxFraction = 1.0f;
    broadPhase.RayCast(&closest, input);
    // Uses the same capped length the fraction was measured over: a ray of 10 hit at 0.25 gives
    // 2.5. The uncapped distance would overstate a hit on a longer ray.
    if (closest.best) closest.best->distance = closest.best->fraction * std::min(distance, kMaxRayLength);
    return closest.best;
}

void PhysicsWorld::overlapCircle(glm::vec2 center, float radius, LayerMask mask,
                                 std::vector<ColliderId>& out) const {
    const CallSite where{"overlapCircle"};
    requireInWorld(center, where, "center");
    requireFinite(radius, where, "radius");
    if (radius <= 0.0f) reject(where, "radius " + std::to_string(radius) + " is not > 0");
    // Cleared only once the arguments have passed, so a rejected call leaves the caller's list as
    // it was.
    out.clear();

    const Impl& w = *impl_;
    const b2BroadPhase& broadPhase = w.world.GetContactManager().m_broadPhase;
    // The broad phase, unlike b2World::QueryAABB, says which child of a chain a proxy is.
    struct Overlap {
        const b2BroadPhase& broadPhase;
        glm::vec2 center;
        float radius;
        LayerMask mask;
        std::vector<ColliderId>& out;
        bool QueryCallback(int32 proxyId) {
            const auto* proxy = static_cast<const b2FixtureProxy*>(broadPhase.GetUserData(proxyId));
            b2Fixture* fixture = proxy->fixture;
            if (onMask(fixture, mask) &&
                circleDistance(center, radius, *fixture->GetShape(), proxy->childIndex,
                               fixture->GetBody()->GetTransform()) <= kTouching)
                out.push_back(idOf(fixture));
            return true;
        }
    } overlap{broadPhase, center, radius, mask, out};
    broadPhase.Query(&overlap, boxAround(center, radius));
    // Finds an outline whose solid area holds the centre while its edges are all out of the
    // circle's reach.
    w.areas.forEachAt(center, [&](ColliderId id) {
        if (w.holdsSolid(w.colliders.at(id), center, mask)) out.push_back(id);
    });
    // A collider is pushed once per touching piece, and perhaps again by the area index. Sorting
    // puts repeats side by side, as unique needs: 5, 2, 5 ends as 2, 5.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
}

// Measures the collider's own pieces under the body's transform rather than asking the broad
// phase, so neither a layer nor the enabled flag is consulted. A point inside is its own answer.
glm::vec2 PhysicsWorld::closestPoint(ColliderId id, glm::vec2 point) const {
    const Impl& w = *impl_;
    const Impl::Collider& c = w.collider(id, "closestPoint");
    const CallSite where{"closestPoint", "collider", id};
    requireInWorld(point, where, "point");
    if (c.pieces().empty()) reject(where, "the outline has no loops yet");
    if (c.solidAt && c.solidAt(point)) return point;
    const b2Transform& xf = w.bodies.at(c.body).body->GetTransform();
    glm::vec2 best = point;
    float bestDistance = INFINITY;
    for (const Impl::Piece& piece : c.pieces()) {
        if (piece.shape().TestPoint(xf, toB2(point))) return point;
        const glm::vec2 nearest = nearestOutlinePoint(piece.shape(), xf, point);
        const float distance = exact::hypot(nearest.x - point.x, nearest.y - point.y);
        // Strictly nearer, so the earlier piece keeps a tie.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = nearest;
        }
    }
    return best;
}

} // namespace hex
