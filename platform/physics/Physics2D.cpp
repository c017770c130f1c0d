// The system's set-up, queries, and how bodies and colliders join and leave the world.
#include "platform/physics/Physics2D.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/BodyFrame.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace hex {
namespace {

BodyType worldType(BodyType2D type) {
    switch (type) {
    case BodyType2D::Kinematic:
        return BodyType::Kinematic;
    case BodyType2D::Static:
        return BodyType::Static;
    // Dynamic shares the final return with any value outside the enum, so each path yields a type.
    case BodyType2D::Dynamic:
        break;
    }
    return BodyType::Dynamic;
}

BodyConstraints constraintsOf(const Rigidbody2D& body) {
    return {body.freezeRotation, body.freezePositionX, body.freezePositionY};
}

} // namespace

Physics2D::Physics2D(const SceneSettings& settings) : world_(settings.gravity) {
    // Room for what a busy frame brings into the world at once (a wave out of its pools).
    constexpr std::size_t kUsualJoins = 256;
    pendingBodies_.reserve(kUsualJoins);
    pendingColliders_.reserve(kUsualJoins);
    joining_.reserve(kUsualJoins);
    pulls_.reserve(kUsualJoins); // and for the bodies a step moves, read back after it
    takeOverStack_.reserve(kUsualJoins);
    // Room for the joined crowd, so that a pooled copy joining for the first time in play
    // finds it (the lists grow, as the ids do, only past what a level and its pools reach).
    bodies_.reserve(kUsualIds);
    colliders_.reserve(kUsualIds);
    if (settings.layers.size() > static_cast<std::size_t>(kMaxLayers))
        throw std::invalid_argument("Physics2D: " + std::to_string(settings.layers.size()) +
                                    " layers, at most " + std::to_string(kMaxLayers));
    // A layer's number is its position in the settings list. The names must be in place before the
    // loop below, which looks up its pairs by name.
    for (std::size_t i = 0; i < settings.layers.size(); ++i)
        world_.setLayerName(static_cast<int>(i), settings.layers[i]);
    for (const auto& [a, b] : settings.ignore)
        world_.setLayersCollide(world_.layerIndex(a), world_.layerIndex(b), false);
}

// Throws instead of returning null, so the queries can use the result without a check.
Physics2D& Physics2D::of(const Scene& scene) {
    if (Physics2D* physics = scene.system<Physics2D>()) return *physics;
    throw std::logic_error("the scene has no Physics2D system: bodies, colliders and queries need one");
}

// Reads the names from the scene's settings, not from the world, so it works even for a scene
// without a Physics2D system. An empty list gives a mask of 0.
LayerMask Physics2D::GetMask(const Scene& scene, std::initializer_list<std::string_view> layers) {
    LayerMask mask = 0;
    for (std::string_view name : layers) {
        const std::optional<int> index = scene.settings().layerIndex(name);
        if (!index)
            throw std::invalid_argument("Physics2D::GetMask: unknown layer \"" + std::string(name) +
                                        "\" (not in the scene's settings.layers)");
        mask |= layerBit(*index);
    }
    return mask;
}

RaycastHit2D Physics2D::Raycast(Scene& scene, glm::vec2 origin, glm::vec2 direction, float distance,
                                LayerMask mask) {
    Physics2D& physics = of(scene);
    // Without this, a collider enabled since the last join would not be in the world yet and the
    // ray would miss it.
    physics.sync();
    const std::optional<RayHit> hit = physics.world_.rayCast(origin, direction, distance, mask);
    if (!hit) return {};
    Collider2D* owner = physics.owners_.find(hit->collider);
    // An id without an owner has no component to report, so the hit counts as a miss.
    if (!owner) return {};
    return {owner, hit->point, hit->normal, hit->distance, hit->fraction};
}

void Physics2D::OverlapCircleAll(Scene& scene, glm::vec2 center, float radius, LayerMask mask,
                                 std::vector<Collider2D*>& out) {
    Physics2D& physics = of(scene);
    physics.sync();
    // found_ is a member so that its memory serves one query after another; the ids in it are
    // turned into components below, and those without an owner are left out.
    physics.world_.overlapCircle(center, radius, mask, physics.found_);
    out.clear();
    for (ColliderId id : physics.found_)
        if (Collider2D* owner = physics.owners_.find(id)) out.push_back(owner);
}

void Physics2D::sync() {
    // Joining comes first because addToWorld puts colliders with a live shape on liveShapes_, and
    // the refresh below then covers the newcomers too. Everything on that list has joined, so id_
    // is valid there.
    joinPending();
    for (Collider2D* collider : liveShapes_)
        collider->refresh(world_, collider->id_);
}

// --- lifecycle -------------------------------------------------------------------------------

void Physics2D::bodyEnabled(Rigidbody2D& body) {
    // The world body is made on the first join and survives being disabled. A later enable
    // therefore switches the same body on again and lets follow() compare the Transform with the
    // poses last seen.
    if (!body.body_) {
        pend(body);
        return;
    }
    world_.setEnabled(body.body_, true);
    follow(body.body_, body.transform(), body.bodySeen_, body.transformSeen_, body.transformVersion_);
}

void Physics2D::bodyDisabled(Rigidbody2D& body) {
    // A body still waiting to join needs nothing here: joinBody looks at isActiveAndEnabled when
    // its turn comes.
    if (body.body_) world_.setEnabled(body.body_, false);
}

void Physics2D::bodyDestroyed(Rigidbody2D& body) {
    // This stands before the early return because a body can die while still queued, and
    // joinPending would then use a dead pointer.
    std::erase(pendingBodies_, &body);
    if (!body.body_) return;
    // Colliders dying with the body keep their ids until their own OnDestroy, which ends their
    // pairs; one that lives on (moved out from under the body) looks for another body.
    for (Collider2D* collider : std::vector<Collider2D*>(body.colliders_)) {
        // The loop walks a copy because removeFromWorld erases from body.colliders_. A dying
        // collider only leaves the per-step lists here; its shape goes with the world body below,
        // which is why colliderDestroyed asks hasCollider first.
        if (collider->gameObject().isDestroyed()) {
            std::erase_if(colliders_, [&](const ColliderEntry& e) { return e.collider == collider; });
            std::erase(liveShapes_, collider);
            continue;
        }
        removeFromWorld(*collider);
        if (collider->isActiveAndEnabled()) pend(*collider);
    }
    std::erase_if(bodies_, [&](const BodyEntry& e) { return e.body == &body; });
    // moved_ says whether the body is on pulls_, which saves searching the list for a body at
    // rest.
    if (std::exchange(body.moved_, false)) std::erase(pulls_, &body);
    bodyOwners_.erase(body.body_);
    world_.destroyBody(body.body_);
    body.body_ = 0;
}

void Physics2D::colliderEnabled(Collider2D& collider) {
    if (!collider.id_) {
        pend(collider);
        return;
    }
    world_.setColliderEnabled(collider.id_, true);
    // A collider without a Rigidbody2D sits on a static body of its own, and nothing else would
    // bring that body to the collider's Transform.
    if (collider.ownBody_)
        follow(collider.ownBody_, collider.transform(), collider.ownBodySeen_, collider.ownTransformSeen_,
               collider.ownVersion_);
}

void Physics2D::colliderDisabled(Collider2D& collider) {
    if (collider.id_) world_.setColliderEnabled(collider.id_, false);
}

void Physics2D::colliderDestroyed(Collider2D& collider) {
    // Each pair ends now, while this collider can still be looked at: the other side hears of
    // it, and so does this collider's body object if it lives on. The End events the world
    // raises for these pairs find no owner and are dropped.
    const std::vector<Collider2D::Touch> touches = std::move(collider.touching_);
    // The touches were moved to a local list, so whatever deliver() sets off cannot disturb the
    // loop over them.
    collider.touching_.clear();
    for (const Collider2D::Touch& touch : touches) {
        Collider2D* owner = owners_.find(touch.other);
        if (!owner) continue;
        Collider2D& other = *owner;
        // The other side holds the same pair mirrored: a touch with mine 7 and other 12 here is
        // the one with mine 12 and other 7 there. Removing it first keeps the pair from ending
        // twice for that side.
        std::erase_if(other.touching_, [&](const Collider2D::Touch& t) {
            return t.mine == touch.other && t.other == touch.mine;
        });
        ContactEvent end;
        end.kind = ContactKind::End;
        end.trigger = touch.trigger;
        deliver(other, collider, end, false);
        deliver(collider, other, end, true); // its own object is inactive now; a living body object hears
    }
    owners_.erase(collider.id_);
    // Ids from earlier joins still lead to this collider, since removeFromWorld leaves them in
    // owners_. They have to go now, as does each retired_ entry, or they would point at a
    // destroyed component.
    for (ColliderId id : collider.retired_)
        owners_.erase(id);
    std::erase_if(retired_, [&](const Retired& r) { return r.owner == &collider; });
    collider.retired_.clear();
    std::erase(pendingColliders_, &collider);
    std::erase_if(colliders_, [&](const ColliderEntry& e) { return e.collider == &collider; });
    std::erase(liveShapes_, &collider);
    // The shape may already be gone, destroyed together with its body in bodyDestroyed.
    if (collider.id_ && world_.hasCollider(collider.id_)) world_.destroyCollider(collider.id_);
    collider.id_ = kNoCollider;
    if (collider.ownBody_) world_.destroyBody(collider.ownBody_);
    collider.ownBody_ = 0;
    if (collider.rigidbody_) std::erase(collider.rigidbody_->colliders_, &collider);
    collider.rigidbody_ = nullptr;
}

void Physics2D::joinBody(Rigidbody2D& body) {
    // Does nothing for a body that has joined, so both the body queue and a joining collider may
    // call it.
    if (!body.body_ && body.isActiveAndEnabled()) createBody(body);
}

void Physics2D::rebuildBody(Rigidbody2D& body) {
    if (!body.body_) return;
    // A copy, because removeFromWorld takes each collider off the body's own list, and the same
    // colliders are queued again at the end.
    const std::vector<Collider2D*> shapes = body.colliders_;
    for (Collider2D* collider : shapes)
        removeFromWorld(*collider);
    // Read before the old world body is destroyed; createBody passes it on, so the new body
    // carries on at the same speed.
    body.velocity = world_.velocity(body.body_);
    std::erase_if(bodies_, [&](const BodyEntry& e) { return e.body == &body; });
    bodyOwners_.erase(body.body_);
    world_.destroyBody(body.body_);
    body.body_ = 0;
    // All shapes have left and will be counted again as they rejoin. With mass 6 and a single
    // shape of area 2 the density is 3; keeping the old area would make it 6 / 4 = 1.5.
    body.joinedArea_ = 0.0f;
    createBody(body);
    // The component may be disabled while its body is rebuilt, and the new world body has to
    // match.
    if (!body.isActiveAndEnabled()) world_.setEnabled(body.body_, false);
    // Inactive colliders are not queued: they have lost their id, so colliderEnabled queues them
    // when they come back.
    for (Collider2D* collider : shapes)
        if (collider->isActiveAndEnabled()) pend(*collider);
    joinPending();
}

// --- joining ---------------------------------------------------------------------------------

void Physics2D::pend(Rigidbody2D& body) {
    // The flag keeps a body from being queued twice. joinPending clears it on reaching the entry,
    // after which the body may be queued again.
    if (std::exchange(body.pending_, true)) return;
    pendingBodies_.push_back(&body);
}

void Physics2D::pend(Collider2D& collider) {
    if (std::exchange(collider.pending_, true)) return;
    pendingColliders_.push_back(&collider);
}

void Physics2D::joinPending() {
    if (pendingBodies_.empty() && pendingColliders_.empty()) return;
    // Bodies first, so that the colliders joining with them find them.
    for (std::size_t i = 0; i < pendingBodies_.size(); ++i) {
        Rigidbody2D& body = *pendingBodies_[i];
        body.pending_ = false;
        joinBody(body);
    }
    pendingBodies_.clear();
    // A body's mass is spread over all the colliders that join it together.
    // Joining a body takes over colliders below it, which then join too: walk by index.
    std::vector<Collider2D*>& joining = joining_;
    joining.clear();
    for (std::size_t i = 0; i < pendingColliders_.size(); ++i) {
        Collider2D* collider = pendingColliders_[i];
        collider->pending_ = false;
        // The state may have changed since queueing: a collider disabled meanwhile is dropped here
        // and queued afresh when enabled.
        if (collider->id_ || !collider->isActiveAndEnabled()) continue;
        collider->rigidbody_ = bodyFor(*collider);
        if (Rigidbody2D* body = collider->rigidbody_) {
            // addToWorld needs the body's world id, so the body must exist before the second pass.
            joinBody(*body);
            if (!collider->reportOnly)
                body->joiningArea_ += collider->areaIn(bodyFrame(collider->transform(), body->transform()));
        }
        joining.push_back(collider);
    }
    pendingColliders_.clear();
    // A separate pass, so that the areas are summed before any density is worked out. With mass 6
    // and areas 1 and 2, both shapes get density 2 and weigh 2 and 4; in a single pass the first
    // would get 6 / 1.
    for (Collider2D* collider : joining)
        addToWorld(*collider);
    for (Collider2D* collider : joining)
        if (Rigidbody2D* body = collider->rigidbody_) {
            // The first collider of a body moves the whole sum over and zeroes it, so further
            // colliders of that body add nothing.
            body->joinedArea_ += body->joiningArea_;
            body->joiningArea_ = 0.0f;
        }
}

void Physics2D::createBody(Rigidbody2D& body) {
    const Pose2D pose = poseOf(body.transform());
    BodyDef def;
    def.type = worldType(body.bodyType);
    def.position = pose.position;
    def.angle = pose.angle;
    def.velocity = body.velocity;
    def.gravityScale = body.gravityScale;
    def.constraints = constraintsOf(body);
    body.body_ = world_.createBody(def);
    bodyOwners_.set(body.body_, &body);
    // Both poses start out equal, and the applied values below record what the world was given, so
    // component and world body begin in agreement.
    body.bodySeen_ = body.transformSeen_ = pose;
    body.transformVersion_ = body.transform().version();
    body.appliedType_ = body.bodyType;
    body.appliedGravityScale_ = body.gravityScale;
    body.appliedConstraints_ = def.constraints;
    body.appliedVelocity_ = body.velocity;
    bodies_.push_back({&body, &body.gameObject()});
    // This only queues the colliders it takes over. They join when joinPending reaches them, so a
    // caller has to be inside joinPending or run it afterwards.
    takeOverColliders(body);
}

Rigidbody2D* Physics2D::bodyFor(const Collider2D& collider) const {
    if (collider.needsOwnBody()) return nullptr;
    Rigidbody2D* body = collider.gameObject().GetComponentInParent<Rigidbody2D>();
    // If the body found is inactive the search goes no further up, and the collider gets a static
    // body of its own.
    return body && body->isActiveAndEnabled() ? body : nullptr;
}

void Physics2D::addToWorld(Collider2D& collider) {
    Rigidbody2D* body = collider.rigidbody_;
    BodyId bodyId = 0;
    if (body) {
        bodyId = body->body_;
    } else {
        const Pose2D pose = poseOf(collider.transform());
        BodyDef def;
        def.type = BodyType::Static;
        def.position = pose.position;
        def.angle = pose.angle;
        collider.ownBody_ = bodyId = world_.createBody(def);
        collider.ownBodySeen_ = collider.ownTransformSeen_ = pose;
        collider.ownVersion_ = collider.transform().version();
    }
    // The shape is expressed relative to the object that carries the body. Without a Rigidbody2D
    // that is the collider's own object, so its Transform is measured against itself.
    const Affine2 frame = bodyFrame(collider.transform(), bodyObjectOf(collider).transform());
    ColliderDef def;
    def.layer = collider.gameObject().layer();
    def.isTrigger = collider.isTrigger;
    def.friction = collider.friction;
    def.restitution = collider.bounciness;
    def.reportOnly = collider.reportOnly;
    collider.componentsSeen_ = 0;
    listenForStays(collider);
    def.stayEvents = collider.hearsStays_;
    if (body && body->bodyType == BodyType2D::Dynamic) {
        // A probe pushes nothing and weighs nothing: the body's mass, and its centre, are its
        // other parts'.
        const float area = body->joinedArea_ + body->joiningArea_;
        if (collider.reportOnly)
            def.density = 0.0f;
        else if (area > 0.0f)
            def.density = body->mass / area;
    }
    collider.id_ = world_.addCollider(bodyId, collider.shapeIn(frame), def);
    // The key, version, fields and material describe exactly the shape and settings just handed to
    // the world, so they must be taken together with it.
    collider.key_ = collider.shapeKey(frame);
    collider.shapeVersion_ = collider.transform().version();
    collider.fields_ = collider.fieldKey();
    collider.material_ = {def.layer, def.isTrigger, def.friction, def.restitution, def.reportOnly};
    owners_.set(collider.id_, &collider);
    ++joins_;
    GameObject* bodyObject = body ? &body->gameObject() : nullptr;
    // The third member is set only when the body sits on a different object, so null means either
    // no Rigidbody2D or one on the collider's own object.
    colliders_.push_back(
        {&collider, &collider.gameObject(), bodyObject == &collider.gameObject() ? nullptr : bodyObject});
    if (collider.hasLiveShape()) liveShapes_.push_back(&collider);
    if (body) body->colliders_.push_back(&collider);
    collider.shapeReplaced(world_, collider.id_, frame);
}

void Physics2D::removeFromWorld(Collider2D& collider) {
    if (collider.id_) {
        world_.destroyCollider(collider.id_);
        // The component lives on, but End events for the destroyed shape may still arrive under
        // the old id. Its entry in owners_ therefore stays, and the step count records when it was
        // retired.
        retired_.push_back({collider.id_, &collider, steps_});
        // The collider's own list lets colliderDestroyed clear these ids without a search.
        collider.retired_.push_back(collider.id_);
        collider.id_ = kNoCollider;
    }
    if (collider.ownBody_) world_.destroyBody(collider.ownBody_);
    collider.ownBody_ = 0;
    if (collider.rigidbody_) std::erase(collider.rigidbody_->colliders_, &collider);
    collider.rigidbody_ = nullptr;
    std::erase_if(colliders_, [&](const ColliderEntry& e) { return e.collider == &collider; });
    std::erase(liveShapes_, &collider);
}

void Physics2D::takeOverColliders(Rigidbody2D& body) {
    std::vector<Transform*>& stack = takeOverStack_;
    stack.assign(1, &body.transform());
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        GameObject& object = t->gameObject();
        // An object below with its own Rigidbody2D keeps its colliders, and the walk skips its
        // whole subtree. The starting object is exempt, since the body it carries is the one
        // taking over.
        if (t != &body.transform() && object.GetComponent<Rigidbody2D>()) continue;
        for (std::size_t i = 0; i < object.components().size(); ++i) {
            Component& component = *object.components()[i];
            if (!component.componentType().isA(Collider2D::type())) continue;
            auto& collider = static_cast<Collider2D&>(component);
            // Colliders that have not joined are skipped because bodyFor will look for their body
            // when they do.
            if (!collider.id_ || collider.rigidbody_ == &body || collider.needsOwnBody()) continue;
            removeFromWorld(collider);
            if (collider.isActiveAndEnabled()) pend(collider);
        }
        for (Transform* child : t->children())
            stack.push_back(child);
    }
}

BodyId Physics2D::bodyIdOf(const Collider2D& collider) const {
    // Gives 0 for a collider that removeFromWorld has taken out, as both links are cleared there.
    return collider.rigidbody_ ? collider.rigidbody_->body_ : collider.ownBody_;
}

const GameObject& Physics2D::bodyObjectOf(const Collider2D& collider) const {
    return collider.rigidbody_ ? collider.rigidbody_->gameObject() : collider.gameObject();
}

} // namespace hex
