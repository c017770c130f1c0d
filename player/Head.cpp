/*
 * Works through PlayerCtrl::speedY, from which FixedUpdate computes the movement, and not through
 * the physics body. It acts on entering a contact, so staying against the same ceiling does not
 * cut the speed again.
 */
#include "player/Head.h"

#include "platform/physics/Collider2D.h"
#include "platform/serial/Describe.h"
#include "player/PlayerCtrl.h"
#include "player/RequiredParts.h"

namespace hex {

const ComponentType& Head::type() {
    static const DescribedType d = Describe<Head>("Head").done();
    return d.type;
}

void Head::Awake() {
    requirePart(*this, PlayerCtrl::ofParent(*this) != nullptr, "a PlayerCtrl on its parent object");
}

void Head::OnTriggerEnter2D(Collider2D& other) {
    if (!other.gameObject().compareTag("Floor")) return;
    PlayerCtrl& ctrl = *PlayerCtrl::ofParent(*this);
    if (ctrl.speedY > 0.0f) ctrl.speedY = 0.0f;
}

} // namespace hex
