// Contact events from the world to the behaviours: who hears of a pair, and what they get.
#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace hex {
namespace {

using TriggerCallback = void (*ComponentType::*)(Component&, Collider2D&);
using CollisionCallback = void (*ComponentType::*)(Component&, const Collision2D&);

// Yields a pointer to a slot of ComponentType, not a function: tell() applies it to the type of
// each component, so one choice per event serves behaviours of different types. Exit is the
// fallthrough result, which gives every path a return.
TriggerCallback triggerCallback(ContactKind kind) {
    switch (kind) {
    case ContactKind::Begin:
        return &ComponentType::triggerEnter;
    case ContactKind::Stay:
        return &ComponentType::triggerStay;
    case ContactKind::End:
        break;
    }
    return &ComponentType::triggerExit;
}

CollisionCallback collisionCallback(ContactKind kind) {
    switch (kind) {
    case ContactKind::Begin:
        return &ComponentType::collisionEnter;
    case ContactKind::Stay:
        return &ComponentType::collisionStay;
    case ContactKind::End:
        break;
    }
    return &ComponentType::collisionExit;
}

// A cheap test before deliver() does any work. It doesn't look at the kind of event, so a
// behaviour with only an enter callback also passes for Stay; tell() then finds its slot null and
// skips it.
bool hears(const GameObject& object) {
    for (const auto& component : object.components())
        if (component->componentType().hasContactCallbacks() && component->isActiveAndEnabled()) return true;
    return false;
}

bool hasStayCallback(const GameObject& object) {
    for (const auto& component : object.components()) {
        const ComponentType& type = component->componentType();
        if (type.triggerStay || type.collisionStay) return true;
    }
    return false;
}

// Callbacks may add components to the object: walk by index.
template <class Callback, class Arg> void tell(GameObject& object, Callback callback, Arg& arg) {
    // The size is read again each round, so a component added by a callback still gets this same
    // event if it is active by then.
    for (std::size_t i = 0; i < object.components().size(); ++i) {
        Component& component = *object.components()[i];
        const auto fn = component.componentType().*callback;
        // Activity is checked just before each call: a callback that disables a later component of
        // the object silences it for this event.
        if (fn && component.isActiveAndEnabled()) fn(component, arg);
    }
}

} // namespace

void Physics2D::dispatchContacts(Scene&) {
    for (const ContactEvent& event : world_.events()) {
        Collider2D* a = owners_.find(event.colliderA);
        Collider2D* b = owners_.find(event.colliderB);
        // Retired ids still resolve to their owner; an id with no owner left drops the event for
        // both sides.
        if (!a || !b) continue;
        Collider2D& colliderA = *a;
        Collider2D& colliderB = *b;
        // Comes before the callbacks, so they run with the touching_ lists already up to date.
        track(event, colliderA, colliderB);
        deliver(colliderA, colliderB, event, true);
        deliver(colliderB, colliderA, event, false);
    }
    expireRetired();
}

void Physics2D::listenForStays(Collider2D& collider) {
    const GameObject& object = collider.gameObject();
    const GameObject* bodyObject = collider.rigidbody_ ? &collider.rigidbody_->gameObject() : nullptr;
    if (bodyObject == &object) bodyObject = nullptr;
    const std::size_t components =
        object.components().size() + (bodyObject ? bodyObject->components().size() : 0);
    if (components == collider.componentsSeen_) return;
    collider.componentsSeen_ = components;
    // Whether the behaviour is active is asked when an event is delivered.
    const bool hears = hasStayCallback(object) || (bodyObject && hasStayCallback(*bodyObject));
    if (hears == collider.hearsStays_) return;
    collider.hearsStays_ = hears;
    // Without an id there is no collider in the world to set; the answer stays in hearsStays_.
    if (collider.id_) world_.setStayEvents(collider.id_, hears);
}

// Each collider records the pair from its own side, its own id first. Stay changes nothing.
void Physics2D::track(const ContactEvent& event, Collider2D& a, Collider2D& b) {
    if (event.kind == ContactKind::Begin) {
        a.touching_.push_back({event.colliderA, event.colliderB, event.trigger});
        b.touching_.push_back({event.colliderB, event.colliderA, event.trigger});
    } else if (event.kind == ContactKind::End) {
        auto pair = [](ColliderId mine, ColliderId other) {
            // Both ids must match, because a collider that leaves and rejoins gets a new id. If 7
            // came back as 9 while touching 4, the End of 7 and 4 must leave the entry for 9 and
            // 4.
            return [=](const Collider2D::Touch& t) { return t.mine == mine && t.other == other; };
        };
        std::erase_if(a.touching_, pair(event.colliderA, event.colliderB));
        std::erase_if(b.touching_, pair(event.colliderB, event.colliderA));
    }
}

void Physics2D::deliver(Collider2D& self, Collider2D& other, const ContactEvent& event, bool selfIsA) {
    GameObject& object = self.gameObject();
    GameObject* bodyObject = self.rigidbody_ ? &self.rigidbody_->gameObject() : nullptr;
    if (bodyObject == &object) bodyObject = nullptr;
    if (!hears(object) && !(bodyObject && hears(*bodyObject))) return;

    if (event.trigger) {
        const TriggerCallback callback = triggerCallback(event.kind);
        tell(object, callback, other);
        if (bodyObject) tell(*bodyObject, callback, other);
        return;
    }
    Collision2D collision;
    collision.collider = &other;
    collision.otherCollider = &self;
    collision.rigidbody = other.rigidbody_;
    collision.gameObject = &other.gameObject();
    collision.contactCount = event.pointCount;
    // The two sides get opposite normals: for an event normal of (0, 1), collider A is told (0,
    // -1) and collider B (0, 1).
    const glm::vec2 normal = selfIsA ? -event.normal : event.normal;
    for (int i = 0; i < event.pointCount; ++i)
        collision.contacts[static_cast<std::size_t>(i)] = {event.points[static_cast<std::size_t>(i)], normal};
    // Other minus self, so the sign flips between the two deliveries: with other at (3, 0) and
    // self at (1, 0) it is (2, 0), and the other side gets (-2, 0).
    collision.relativeVelocity = velocityOf(other) - velocityOf(self);
    const CollisionCallback callback = collisionCallback(event.kind);
    const Collision2D& view = collision;
    tell(object, callback, view);
    if (bodyObject) tell(*bodyObject, callback, view);
}

glm::vec2 Physics2D::velocityOf(const Collider2D& collider) const {
    const BodyId id = bodyIdOf(collider);
    // The body may have left the world by the time its event is delivered; it then counts as at
    // rest.
    return id && world_.hasBody(id) ? world_.velocity(id) : glm::vec2(0.0f);
}

void Physics2D::expireRetired() {
    // Ids retired before the step just dispatched have had their End events.
    std::erase_if(retired_, [&](const Retired& r) {
        // simulate() raises steps_ just before stepping the world. An id retired at count 5 has
        // its End in step 6 and goes after that dispatch, while one retired by a callback during
        // that dispatch carries 6 and stays for the next.
        if (r.step >= steps_) return false;
        owners_.erase(r.id);
        std::erase(r.owner->retired_, r.id);
        return true;
    });
}

} // namespace hex
