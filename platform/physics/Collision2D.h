#pragma once
// What contact callbacks receive. For trigger contacts the callback gets the other Collider2D;
// for solid contacts a Collision2D, whose `collider` is the other object's collider. Both are
// valid for the length of the callback only: keep a Ref or ObjectRef, never the pointer.
#include <array>

#include <glm/vec2.hpp>

namespace hex {

class Collider2D;
class GameObject;
class Rigidbody2D;

struct ContactPoint2D {
    glm::vec2 point{0.0f};  // world
    glm::vec2 normal{0.0f}; // unit, from the other collider toward this one
};

struct Collision2D {
    Collider2D* collider = nullptr;      // the other object's collider
    Collider2D* otherCollider = nullptr; // this object's collider in the contact
    Rigidbody2D* rigidbody = nullptr;    // the other collider's Rigidbody2D, if it has one
    GameObject* gameObject = nullptr;    // the other collider's object
    std::array<ContactPoint2D, 2> contacts{};
    int contactCount = 0; // 1 or 2; 0 for exit events
    // The other body's velocity minus this one's, after the step (a static body counts as still).
    glm::vec2 relativeVelocity{0.0f};
};

struct RaycastHit2D {
    Collider2D* collider = nullptr; // nullptr: nothing was hit
    glm::vec2 point{0.0f};
    glm::vec2 normal{0.0f}; // surface normal; minus the ray direction when the origin is inside
    float distance = 0.0f;
    float fraction = 0.0f; // of the cast distance
    explicit operator bool() const { return collider != nullptr; }
};

} // namespace hex
