// One physics step: what code changed goes into the world, the world steps, the bodies' poses
// come back into the transforms.
#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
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

// The fields as they stand against those last seen, element by element: compared as one array
// through memory, the values just returned in registers wait on their own stores.
bool sameFields(const std::array<float, 4>& a, const std::array<float, 4>& b) {
    const int same = static_cast<int>(a[0] == b[0]) & static_cast<int>(a[1] == b[1]) &
                     static_cast<int>(a[2] == b[2]) & static_cast<int>(a[3] == b[3]);
    return same != 0;
}

} // namespace

inline void Physics2D::pushBody(Rigidbody2D& body, const Transform& transform, float stepSeconds) {
    follow(body.body_, transform, body.bodySeen_, body.transformSeen_, body.transformVersion_);
    // A body the step does not move (static, or asleep) is drawn where it stands.
    body.stepFrom_ = body.stepTo_ = body.transformSeen_;
    const BodyConstraints constraints{body.freezeRotation, body.freezePositionX, body.freezePositionY};
    if (body.gravityScale != body.appliedGravityScale_ || constraints != body.appliedConstraints_ ||
        body.velocity != body.appliedVelocity_ || body.linearDamping > 0.0f)
        pushBodyFields(body, stepSeconds);
}

void Physics2D::pushBodyFields(Rigidbody2D& body, float stepSeconds) {
    const BodyId id = body.body_;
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
        pullAfterStep(body); // the velocity read back may differ (a frozen axis) even if it stays asleep
    }
    if (body.linearDamping > 0.0f && body.appliedType_ == BodyType2D::Dynamic)
        world_.setVelocity(id, world_.velocity(id) / (1.0f + stepSeconds * body.linearDamping));
}

inline void Physics2D::pushCollider(Collider2D& collider, const Transform& transform) {
    if (collider.ownBody_)
        follow(collider.ownBody_, transform, collider.ownBodySeen_, collider.ownTransformSeen_,
               collider.ownVersion_);
    // The shape follows the transforms from the collider up to its body (whose versions the
    // collider's own one follows) and the collider's fields.
    if (transform.version() != collider.shapeVersion_ || !sameFields(collider.fieldKey(), collider.fields_))
        reshape(collider, transform);
}

void Physics2D::reshape(Collider2D& collider, const Transform& transform) {
    collider.shapeVersion_ = transform.version();
    collider.fields_ = collider.fieldKey();
    const Affine2 frame = bodyFrame(transform, bodyObjectOf(collider).transform());
    const Collider2D::ShapeKey key = collider.shapeKey(frame);
    if (sameShape(key, collider.key_)) return;
    world_.setColliderShape(collider.id_, collider.shapeIn(frame));
    collider.key_ = key;
    collider.shapeReplaced(world_, collider.id_, frame);
}

void Physics2D::simulate(Scene& scene, float stepSeconds) {
    joinPending();
    // Joined bodies and colliders are read through flat lists in join order. One whose object is
    // inactive is passed over on the object's flag; the rest cost a version compare and a compare
    // of the fields code may write.
    retyped_.clear();
    for (const BodyEntry& entry : bodies_) {
        if (!entry.object->activeInHierarchy()) continue;
        Rigidbody2D& body = *entry.body;
        // A new body type rebuilds the body, which reorders the list: those wait for the pass to end.
        if (body.bodyType != body.appliedType_) {
            retyped_.push_back(&body);
            continue;
        }
        pushBody(body, entry.object->transform(), stepSeconds);
    }
    for (Rigidbody2D* body : retyped_) {
        rebuildBody(*body);
        pushBody(*body, body->transform(), stepSeconds);
    }

    // A Stay callback can only come with a new component, so the colliders' objects are looked
    // over only after components were made.
    const bool componentsAdded = scene.componentsMade() != componentsMadeSeen_;
    componentsMadeSeen_ = scene.componentsMade();
    rejoin_.clear();
    for (const ColliderEntry& entry : colliders_) {
        const GameObject& object = *entry.object;
        if (!object.activeInHierarchy()) continue;
        Collider2D& collider = *entry.collider;
        const Collider2D::Material now{object.layer(), collider.isTrigger, collider.friction,
                                       collider.bounciness, collider.reportOnly};
        if (now != collider.material_) {
            rejoin_.push_back(&collider);
            continue;
        }
        pushCollider(collider, object.transform());
        if (componentsAdded) listenForStays(collider);
    }
    for (Collider2D* collider : rejoin_) {
        removeFromWorld(*collider);
        pend(*collider);
    }
    joinPending();
    for (Collider2D* collider : liveShapes_)
        collider->refresh(world_, collider->id_);

    ++steps_;
    world_.step(stepSeconds);

    // Only what the step may have moved comes back: a sleeping crowd costs nothing here. The
    // world lists them by id, which is the bodies' join order; those marked between the steps
    // are merged in, so that a body below another body is always read back after it.
    const bool marked = !pulls_.empty();
    for (const BodyId id : world_.movedBodies())
        if (Rigidbody2D* owner = bodyOwners_.find(id)) {
            Rigidbody2D& body = *owner;
            if (!std::exchange(body.moved_, true)) pulls_.push_back(&body);
        }
    if (marked)
        std::sort(pulls_.begin(), pulls_.end(),
                  [](const Rigidbody2D* a, const Rigidbody2D* b) { return a->body_ < b->body_; });
    for (Rigidbody2D* body : pulls_) {
        body->moved_ = false;
        if (body->appliedType_ != BodyType2D::Static && body->gameObject().activeInHierarchy())
            pullBody(*body);
    }
    pulls_.clear();
}

void Physics2D::pullAfterStep(Rigidbody2D& body) {
    if (!std::exchange(body.moved_, true)) pulls_.push_back(&body);
}

void Physics2D::teleport(BodyId body, const Transform& transform, std::uint64_t version, Pose2D& bodySeen,
                         Pose2D& transformSeen, std::uint64_t& versionSeen) {
    versionSeen = version;
    const Pose2D now = poseOf(transform);
    if (now == transformSeen) return;
    world_.setTransform(body, now.position, now.angle);
    bodySeen = transformSeen = now;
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
