// One physics step: what code changed goes into the world, the world steps, the bodies' poses
// come back into the transforms.
#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/GameObject.h"
#include "platform/physics/BodyFrame.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace hex {
namespace {

// A shape counts as changed when a number moves by more than float rounding of the transforms
// it comes from; anything a game does on purpose is far larger.
bool sameShape(const std::array<float, 6>& a, const std::array<float, 6>& b) {
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::abs(a[i] - b[i]) > 1e-5f * std::max({1.0f, std::abs(a[i]), std::abs(b[i])})) return false;
    return true;
}

// isActiveAndEnabled() for what has joined the world: a joined component's object is alive, and a
// destroyed one has left the lists. Inlined: the step asks it of every body and collider.
bool inPlay(const Component& component) {
    return component.gameObject().activeInHierarchy();
}

} // namespace

void Physics2D::simulate(Scene&, float stepSeconds) {
    joinPending();
    // A new body type rebuilds the body, which reorders the list: do those first.
    std::vector<Rigidbody2D*> retyped;
    for (Rigidbody2D* body : bodies_)
        if (body->bodyType != body->appliedType_ && body->isActiveAndEnabled()) retyped.push_back(body);
    for (Rigidbody2D* body : retyped)
        rebuildBody(*body);

    for (Rigidbody2D* body : bodies_)
        if (inPlay(*body)) pushBody(*body, stepSeconds);

    std::vector<Collider2D*> rejoin;
    for (Collider2D* collider : colliders_) {
        if (!inPlay(*collider)) continue;
        const Collider2D::Material now{collider->gameObject().layer(), collider->isTrigger,
                                       collider->friction, collider->bounciness, collider->reportOnly};
        if (now != collider->material_) {
            rejoin.push_back(collider);
            continue;
        }
        pushCollider(*collider);
        listenForStays(*collider);
    }
    for (Collider2D* collider : rejoin) {
        removeFromWorld(*collider);
        pend(*collider);
    }
    joinPending();
    for (Collider2D* collider : liveShapes_)
        collider->refresh(world_, collider->id_);

    ++steps_;
    world_.step(stepSeconds);

    // Only what the step may have moved comes back: a sleeping crowd costs a flag each.
    for (const BodyId id : world_.movedBodies())
        if (const auto owner = bodyOwners_.find(id); owner != bodyOwners_.end()) owner->second->moved_ = true;
    for (Rigidbody2D* body : bodies_)
        if (std::exchange(body->moved_, false) && body->appliedType_ != BodyType2D::Static && inPlay(*body))
            pullBody(*body);
}

void Physics2D::follow(BodyId body, const Transform& transform, Pose2D& bodySeen, Pose2D& transformSeen,
                       std::uint64_t& versionSeen) {
    if (transform.version() == versionSeen) return;
    versionSeen = transform.version();
    const Pose2D now = poseOf(transform);
    if (now == transformSeen) return;
    world_.setTransform(body, now.position, now.angle);
    bodySeen = transformSeen = now;
}

void Physics2D::pushBody(Rigidbody2D& body, float stepSeconds) {
    const BodyId id = body.body_;
    follow(id, body.transform(), body.bodySeen_, body.transformSeen_, body.transformVersion_);
    // A body the step does not move (static, or asleep) is drawn where it stands.
    body.stepFrom_ = body.stepTo_ = body.transformSeen_;
    if (body.gravityScale != body.appliedGravityScale_) {
        world_.setGravityScale(id, body.gravityScale);
        body.appliedGravityScale_ = body.gravityScale;
    }
    const BodyConstraints constraints{body.freezeRotation, body.freezePositionX, body.freezePositionY};
    if (constraints != body.appliedConstraints_) {
        world_.setConstraints(id, constraints);
        body.appliedConstraints_ = constraints;
    }
    if (body.velocity != body.appliedVelocity_) {
        world_.setVelocity(id, body.velocity);
        body.appliedVelocity_ = body.velocity;
        body.moved_ = true; // the velocity read back may differ (a frozen axis) even if it stays asleep
    }
    if (body.linearDamping > 0.0f && body.appliedType_ == BodyType2D::Dynamic)
        world_.setVelocity(id, world_.velocity(id) / (1.0f + stepSeconds * body.linearDamping));
}

void Physics2D::pushCollider(Collider2D& collider) {
    const Transform& transform = collider.transform();
    if (collider.ownBody_)
        follow(collider.ownBody_, transform, collider.ownBodySeen_, collider.ownTransformSeen_,
               collider.ownVersion_);
    // The shape follows the transforms from the collider up to its body (whose versions the
    // collider's own one follows) and the collider's fields.
    const Collider2D::FieldKey fields = collider.fieldKey();
    if (transform.version() == collider.shapeVersion_ && fields == collider.fields_) return;
    collider.shapeVersion_ = transform.version();
    collider.fields_ = fields;
    const Affine2 frame = bodyFrame(transform, bodyObjectOf(collider).transform());
    const Collider2D::ShapeKey key = collider.shapeKey(frame);
    if (sameShape(key, collider.key_)) return;
    world_.setColliderShape(collider.id_, collider.shapeIn(frame));
    collider.key_ = key;
    collider.shapeReplaced(world_, collider.id_, frame);
}

void Physics2D::pullBody(Rigidbody2D& body) {
    const BodyId id = body.body_;
    const Pose2D now{world_.position(id), world_.angle(id)};
    body.velocity = body.appliedVelocity_ = world_.velocity(id);
    if (now == body.bodySeen_) return;
    Transform& t = body.transform();
    if (now.position != body.bodySeen_.position) setPlanePosition(t, now.position);
    if (now.angle != body.bodySeen_.angle) turnAboutZ(t, now.angle - body.transformSeen_.angle);
    body.bodySeen_ = now;
    body.transformSeen_ = body.stepTo_ = poseOf(t);
    body.transformVersion_ = t.version();
}

} // namespace hex
