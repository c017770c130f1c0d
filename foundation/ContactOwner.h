#pragma once
// Whose behaviour a contact reached. A collider that hurts or is hurt often sits on a part
// (a boss segment, a contact-damage child, a picture) rather than on the object that carries
// the behaviour: look on the collider's own object first, then on the object holding its
// rigid body, then up through the parents. nullptr when none carries one: the contact is
// then skipped, never dereferenced.
#include "platform/core/GameObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace hex {

template <class T> T* contactOwner(const Collider2D& collider) {
    if (T* own = collider.gameObject().GetComponent<T>()) return own;
    if (const Rigidbody2D* body = collider.attachedRigidbody())
        if (T* onBody = body->gameObject().GetComponent<T>()) return onBody;
    return collider.gameObject().GetComponentInParent<T>();
}

} // namespace hex
