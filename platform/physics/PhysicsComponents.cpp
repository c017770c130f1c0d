/*
 * Hands the registry the types of the rigidbody, the box collider and the circle collider, in that
 * order.
 */
#include "platform/physics/PhysicsComponents.h"

#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/serial/TypeRegistry.h"

namespace hex {

void registerPhysicsTypes(TypeRegistry& registry) {
    registry.add(Rigidbody2D::type());
    registry.add(BoxCollider2D::type());
    registry.add(CircleCollider2D::type());
}

} // namespace hex
