/*
 * Creates, changes and destroys bodies, checking the arguments before altering anything. Each body
 * is a Box2D body plus a record of its constraints, the coordinates its frozen axes keep and the
 * requests waiting for the next step. Teleports, velocities and impulses act at once, while forces
 * and moves are only recorded and queued for the step. The lists movers (bodies that are not
 * static) and frozen (bodies with a fixed axis) must follow creation, destruction and constraint
 * changes, because the step relies on them.
 */
#include <algorithm>

#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/ShapeGeometry.h"
#include "platform/physics/WorldState.h"

namespace hex {

namespace {

b2BodyType b2TypeOf(BodyType type) {
    switch (type) {
    case BodyType::Static:
        return b2_staticBody;
    case BodyType::Kinematic:
        return b2_kinematicBody;
    case BodyType::Dynamic:
        break;
    }
    return b2_dynamicBody;
}

bool freezesAnAxis(BodyConstraints c) {
    return c.freezePositionX || c.freezePositionY;
}

} // namespace

// A rejected definition uses up no id. Ids are handed out in rising order, which keeps movers
// sorted by id for step.
BodyId PhysicsWorld::createBody(const BodyDef& def) {
    const CallSite where{"createBody"};
    requireInWorld(def.position, where, "position");
    requireFinite(def.angle, where, "angle");
    requireFinite(def.velocity, where, "velocity");
    requireFinite(def.angularVelocity, where, "angular velocity");
    requireFinite(def.gravityScale, where, "gravity scale");

    Impl& w = *impl_;
    const BodyId id = w.nextBody++;
    b2BodyDef bd;
    bd.type = b2TypeOf(def.type);
    bd.position = toB2(def.position);
    bd.angle = def.angle;
    bd.angularVelocity = def.constraints.freezeRotation ? 0.0f : def.angularVelocity;
    bd.gravityScale = def.gravityScale;
    bd.fixedRotation = def.constraints.freezeRotation;
    bd.enabled = def.enabled;
    // step reads the id back from here to fill the moved list.
    bd.userData.pointer = id;

    Impl::Body record;
    record.constraints = def.constraints;
    record.held = def.position;
    // masked reads the record's constraints, so they have to be set before this.
    bd.linearVelocity = toB2(w.masked(record, def.velocity));
    record.body = w.world.CreateBody(&bd);
    if (bd.type != b2_staticBody) {
        w.movers.push_back(record.body);
        // The step lists a part of the movers twice: they grow here, with the movers, not in a step.
        w.awakeBefore.reserve(w.movers.capacity());
        w.moved.reserve(w.movers.capacity());
    }
    w.bodies.emplace(id, std::move(record));
    if (freezesAnAxis(def.constraints)) w.frozen.push_back(id);
    ++w.bodyCount;
    w.stepQueue.reserve(w.bodyCount); // each body is queued at most once a step
    return id;
}

// Pointers to the body leave the step's lists before Box2D frees it, and the record goes last
// because b refers into it. The id may stay in stepQueue: prepareStep and finishStep pass over ids
// they cannot find, and ids are not reused.
void PhysicsWorld::destroyBody(BodyId id) {
    Impl& w = *impl_;
    Impl::Body& b = w.body(id, "destroyBody");
    for (ColliderId c = b.firstCollider; c != kNoCollider;) {
        Impl::Collider& collider = w.colliders.at(c);
        if (collider.areaProxy >= 0) w.areas.remove(collider.areaProxy);
        w.contacts.releaseHeld(c);
        // Read before the erase, which destroys the link.
        const ColliderId next = collider.nextOnBody;
        w.colliders.erase(c);
        c = next;
    }
    std::erase(w.movers, b.body);
    std::erase(w.awakeBefore, b.body);
    std::erase(w.moved, id);
    w.world.DestroyBody(b.body); // ends the touching contacts through the queue
    std::erase(w.frozen, id);
    w.bodies.erase(id);
    --w.bodyCount;
}

bool PhysicsWorld::hasBody(BodyId id) const {
    return impl_->bodies.contains(id);
}

BodyType PhysicsWorld::bodyType(BodyId id) const {
    switch (impl_->body(id, "bodyType").body->GetType()) {
    case b2_staticBody:
        return BodyType::Static;
    case b2_kinematicBody:
        return BodyType::Kinematic;
    case b2_dynamicBody:
        break;
    }
    return BodyType::Dynamic;
}

// Enabling comes before wakeAround, which ignores disabled bodies. A disabled body keeps its
// fixtures, so the pieces' pointers to them stay valid.
void PhysicsWorld::setEnabled(BodyId id, bool enabled) {
    Impl& w = *impl_;
    b2Body* body = w.body(id, "setEnabled").body;
    if (body->IsEnabled() == enabled) return;
    if (enabled) {
        body->SetEnabled(true);
        w.wakeAround(w.bodies.at(id));
        return;
    }
    body->SetEnabled(false);
    for (ColliderId c = w.bodies.at(id).firstCollider; c != kNoCollider; c = w.colliders.at(c).nextOnBody)
        w.contacts.releaseHeld(c);
}

bool PhysicsWorld::isEnabled(BodyId id) const {
    return impl_->body(id, "isEnabled").body->IsEnabled();
}

// Neighbours are woken on both sides of the move: first those in contact at the old place, so that
// a box asleep on a static platform falls when the platform is taken away, then, for a static
// body, those it reaches at the new one. A queued move survives the teleport and starts from the
// new position.
void PhysicsWorld::setTransform(BodyId id, glm::vec2 position, float angle) {
    Impl& w = *impl_;
    Impl::Body& b = w.body(id, "setTransform");
    const CallSite where{"setTransform", "body", id};
    requireInWorld(position, where, "position");
    requireFinite(angle, where, "angle");
    w.wakeContacts(b.body);
    b.body->SetTransform(toB2(position), angle);
    // Without this, finishStep would pull frozen axes back to their old coordinates.
    b.held = position;
    w.wakeAround(b);
    // Only outlines on static bodies have solid areas; the crowd teleported by the game (enemies
    // and bullets moved by their transforms) is dynamic and skips the lookups.
    if (b.body->GetType() != b2_staticBody) return;
    for (ColliderId c = b.firstCollider; c != kNoCollider;) {
        Impl::Collider& collider = w.colliders.at(c);
        if (collider.areaProxy >= 0) w.refreshArea(collider);
        c = collider.nextOnBody;
    }
}

glm::vec2 PhysicsWorld::position(BodyId id) const {
    return toGlm(impl_->body(id, "position").body->GetPosition());
}
float PhysicsWorld::angle(BodyId id) const {
    return impl_->body(id, "angle").body->GetAngle();
}

// If a move is queued, the coming step saves this velocity and restores it afterwards.
void PhysicsWorld::setVelocity(BodyId id, glm::vec2 velocity) {
    Impl::Body& b = impl_->body(id, "setVelocity");
    requireFinite(velocity, CallSite{"setVelocity", "body", id}, "velocity");
    b.body->SetLinearVelocity(toB2(impl_->masked(b, velocity)));
}

glm::vec2 PhysicsWorld::velocity(BodyId id) const {
    return toGlm(impl_->body(id, "velocity").body->GetLinearVelocity());
}

void PhysicsWorld::setAngularVelocity(BodyId id, float radiansPerSecond) {
    Impl::Body& b = impl_->body(id, "setAngularVelocity");
    requireFinite(radiansPerSecond, CallSite{"setAngularVelocity", "body", id}, "angular velocity");
    // Box2D still integrates the angular velocity of a body with fixed rotation.
    if (!b.constraints.freezeRotation) b.body->SetAngularVelocity(radiansPerSecond);
}

float PhysicsWorld::angularVelocity(BodyId id) const {
    return impl_->body(id, "angularVelocity").body->GetAngularVelocity();
}

void PhysicsWorld::setGravityScale(BodyId id, float scale) {
    Impl::Body& b = impl_->body(id, "setGravityScale");
    requireFinite(scale, CallSite{"setGravityScale", "body", id}, "gravity scale");
    b.body->SetGravityScale(scale);
}

float PhysicsWorld::gravityScale(BodyId id) const {
    return impl_->body(id, "gravityScale").body->GetGravityScale();
}

// The frozen list holds a body at most once: going from a frozen x to a frozen y leaves the list
// alone. The kept coordinates are taken afresh from the present position on each call.
void PhysicsWorld::setConstraints(BodyId id, BodyConstraints constraints) {
    Impl& w = *impl_;
    Impl::Body& b = w.body(id, "setConstraints");
    const bool wasFrozen = freezesAnAxis(b.constraints);
    b.constraints = constraints;
    b.body->SetFixedRotation(constraints.freezeRotation);
    b.held = toGlm(b.body->GetPosition());
    b.body->SetLinearVelocity(toB2(w.masked(b, toGlm(b.body->GetLinearVelocity()))));
    if (freezesAnAxis(constraints) && !wasFrozen) w.frozen.push_back(id);
    if (!freezesAnAxis(constraints) && wasFrozen) std::erase(w.frozen, id);
}

BodyConstraints PhysicsWorld::constraints(BodyId id) const {
    return impl_->body(id, "constraints").constraints;
}

// Forces add up until the step: (3, 0) and (0, 4) act as (3, 4). The queued flag, shared with
// movePosition, keeps the id from entering stepQueue twice.
void PhysicsWorld::addForce(BodyId id, glm::vec2 force) {
    Impl& w = *impl_;
    Impl::Body& b = w.body(id, "addForce");
    requireFinite(force, CallSite{"addForce", "body", id}, "force");
    if (b.body->GetType() != b2_dynamicBody) return;
    b.force += force;
    if (!b.queued) w.stepQueue.push_back(id);
    b.queued = true;
}

// The impulse is applied whole and frozen axes are cleared afterwards: a body of mass 2 at rest
// with y frozen takes (4, 6) and ends with velocity (2, 0).
void PhysicsWorld::addImpulse(BodyId id, glm::vec2 impulse) {
    Impl::Body& b = impl_->body(id, "addImpulse");
    requireFinite(impulse, CallSite{"addImpulse", "body", id}, "impulse");
    if (b.body->GetType() != b2_dynamicBody) return;
    b.body->ApplyLinearImpulseToCenter(toB2(impulse), true);
    b.body->SetLinearVelocity(toB2(impl_->masked(b, toGlm(b.body->GetLinearVelocity()))));
}

// Only records the target; prepareStep works out the velocity from wherever the body is by then.
void PhysicsWorld::movePosition(BodyId id, glm::vec2 target) {
    Impl& w = *impl_;
    Impl::Body& b = w.body(id, "movePosition");
    requireInWorld(target, CallSite{"movePosition", "body", id}, "target");
    if (b.body->GetType() == b2_staticBody) return;
    b.hasMove = true;
    b.moveTarget = target;
    if (!b.queued) w.stepQueue.push_back(id);
    b.queued = true;
}

} // namespace hex
