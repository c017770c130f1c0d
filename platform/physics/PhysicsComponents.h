#pragma once
// The physics component types scene files may name: Rigidbody2D, BoxCollider2D, CircleCollider2D.
namespace hex {

class TypeRegistry;

void registerPhysicsTypes(TypeRegistry& registry);

} // namespace hex
