#pragma once
// The 2D rigid-body world: bodies, their colliders, layers, contact events and queries, over
// Box2D (which no other part of the game sees). It knows nothing of scene objects; the engine's
// components hold BodyId and ColliderId values and sit on top of it.
//
// Calls are allowed at any time on the game thread except from inside a SolidTest (queries run
// those). Box2D's own callbacks never reach the caller: contacts are queued and read after the
// step through events(). Unknown ids throw std::out_of_range naming the call and the id; bad
// arguments throw std::invalid_argument naming the call, the id and the value.
//
// Determinism: the same sequence of calls gives the same bodies, events and query answers.
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/physics/PhysicsTypes.h"

namespace hex {

class PhysicsWorld {
public:
    explicit PhysicsWorld(glm::vec2 gravity);
    ~PhysicsWorld();
    PhysicsWorld(PhysicsWorld&&) noexcept;
    PhysicsWorld& operator=(PhysicsWorld&&) noexcept;

    // --- Layers. All pairs collide until told otherwise; changing the matrix refilters every
    // collider, and pairs that stop colliding end at the next step.
    void setLayerName(int layer, std::string name);
    const std::string& layerName(int layer) const;
    int layerIndex(std::string_view name) const; // throws std::invalid_argument for an unknown name
    LayerMask layerMask(std::initializer_list<std::string_view> names) const;
    void setLayersCollide(int a, int b, bool collide);
    bool layersCollide(int a, int b) const;

    // --- Bodies. Destroying a body destroys its colliders; their contacts end (events at the
    // next step). A disabled body keeps its colliders but leaves the simulation and the queries:
    // its contacts end, and begin again at the step after it is enabled.
    BodyId createBody(const BodyDef& def);
    void destroyBody(BodyId body);
    bool hasBody(BodyId body) const;
    BodyType bodyType(BodyId body) const;
    void setEnabled(BodyId body, bool enabled);
    bool isEnabled(BodyId body) const;

    // Teleport: not swept, so it can pass through walls. The body is woken (and, for a static
    // body, whatever it lands on) so contacts at the new place begin at the next step. Frozen
    // axes take the new position as the one they keep.
    void setTransform(BodyId body, glm::vec2 position, float angle);
    glm::vec2 position(BodyId body) const;
    float angle(BodyId body) const;

    // Velocities act on dynamic and kinematic bodies; a frozen axis keeps velocity 0.
    void setVelocity(BodyId body, glm::vec2 velocity);
    glm::vec2 velocity(BodyId body) const;
    void setAngularVelocity(BodyId body, float radiansPerSecond);
    float angularVelocity(BodyId body) const;
    void setGravityScale(BodyId body, float scale);
    float gravityScale(BodyId body) const;

    // Box2D cannot freeze one axis: after each step a frozen coordinate is put back and its
    // velocity component zeroed, so contacts can push a frozen body inside a step but it never
    // stays moved. Freezing an axis keeps the body's current coordinate.
    void setConstraints(BodyId body, BodyConstraints constraints);
    BodyConstraints constraints(BodyId body) const;

    // Only dynamic bodies respond; on other bodies these do nothing. A force acts during the next
    // step only (in newtons; the mass follows from the colliders' density and area); an impulse
    // changes the velocity at once.
    void addForce(BodyId body, glm::vec2 force);
    void addImpulse(BodyId body, glm::vec2 impulse);

    // At the next step the body travels to `target` with the velocity (target - position) / dt,
    // so colliders in the way still stop it. Gravity and added forces do not act on that step.
    // After the step the velocity the body had before it is restored: a move does not leave
    // the body coasting. The last target set before a step wins. Dynamic and kinematic bodies
    // only; a static body ignores it (teleport it with setTransform). Rotation is untouched.
    void movePosition(BodyId body, glm::vec2 target);

    // --- Colliders. def.id picks the id (std::invalid_argument when taken); kNoCollider lets the
    // world pick one it has never used. Pick all ids yourself or let the world pick them all.
    // An id may be used again only after the step that follows its collider's destruction, so
    // that step's End events are not mistaken for the new collider's.
    ColliderId addCollider(BodyId body, const ColliderShape& shape, const ColliderDef& def);
    void destroyCollider(ColliderId collider);
    bool hasCollider(ColliderId collider) const;
    BodyId colliderBody(ColliderId collider) const;
    // Leaving ends its contacts (End events at the next step); rejoining begins them at the
    // next step.
    void setColliderEnabled(ColliderId collider, bool enabled);
    bool isColliderEnabled(ColliderId collider) const;
    // See ColliderDef::stayEvents; pairs already touching follow from the next step.
    void setStayEvents(ColliderId collider, bool stayEvents);
    // Replaces the shape (a resize when the object's scale changes); an outline loses all its
    // parts. Pairs that still touch after the next step carry on with Stay events: no End and Begin.
    void setColliderShape(ColliderId collider, const ColliderShape& shape);
    // Replaces the loops of one part of an outline collider (a tile chunk's outline after an
    // edit); no loops removes the part. Carries touching pairs on as setColliderShape does.
    // Loops are in the body's frame; each is checked as a ChainShape loop.
    void setOutlinePart(ColliderId collider, std::uint32_t part, const OutlineLoops& loops);
    // Several parts at once, as setOutlinePart for each in turn (a whole map outlined on load):
    // the cost grows with the loops, not with the parts times the loops already there.
    void setOutlineParts(ColliderId collider, std::span<const std::pair<std::uint32_t, OutlineLoops>> parts);

    // --- Stepping. dt > 0, in seconds; velocity and position iterations 8 and 3. Allocates
    // nothing once the bodies and their contacts have settled into a steady state.
    void step(float dt);
    // Milliseconds spent inside Box2D's own step, summed over every step so far (Box2D's timer):
    // what the benchmarks set the rest of a frame's work against.
    double box2dStepMillis() const;

    // The contact events of the last step, valid until the next step: first the End events of
    // contacts that were ended by calls between the steps, in call order; then the Begin and End
    // events raised during the step, in Box2D's order; then a Stay for every pair that touched
    // before the step and still touches, sorted by (colliderA, colliderB), for the pairs one of
    // whose colliders asks for them (ColliderDef::stayEvents). A pair that begins gets its first
    // Stay at the following step; pairs of bodies asleep on each other keep their Stay events
    // (and their points, kept from when they fell asleep). Only pairs with a dynamic body take
    // part (see BodyType).
    std::span<const ContactEvent> events() const;
    // The dynamic and kinematic bodies the last step may have moved: enabled and awake when it
    // began or when it ended (a body asleep throughout stays where it was). By increasing id,
    // valid until the next step.
    std::span<const BodyId> movedBodies() const;

    // --- Queries. Disabled colliders and bodies are never found.
    // The closest hit along the ray on the mask, triggers included; when the origin lies inside a
    // collider the hit is that collider at distance 0 (the smallest id if several hold it).
    // `direction` need not be normalised but must not be zero; distance >= 0.
    std::optional<RayHit> rayCast(glm::vec2 origin, glm::vec2 direction, float distance,
                                  LayerMask mask) const;
    // Every collider on the mask whose shape overlaps or touches the circle, sorted by id, into
    // `out` (cleared first). radius > 0.
    void overlapCircle(glm::vec2 center, float radius, LayerMask mask, std::vector<ColliderId>& out) const;
    // The point of the collider nearest to `point`: the point itself when inside. Works on a
    // disabled collider too (from its shape and its body's pose); throws std::invalid_argument
    // for an outline without loops.
    glm::vec2 closestPoint(ColliderId collider, glm::vec2 point) const;

    struct Impl; // internal to platform/physics (WorldState.h)

private:
    std::unique_ptr<Impl> impl_;
};

} // namespace hex
